import { BarcodeFormat, BinaryBitmap, DecodeHintType, HybridBinarizer, QRCodeReader, RGBLuminanceSource } from "@zxing/library";
import { describe, expect, it } from "vitest";
import { qrEncoder } from "./qr-encoder";

// Draws the matrix with a quiet zone at 4 px a module and reads it back.
function decode(matrix: ReadonlyArray<ReadonlyArray<boolean>>): string {
  const scale = 4;
  const quiet = 4;
  const side = (matrix.length + 2 * quiet) * scale;
  const pixels = new Uint8ClampedArray(side * side).fill(255);
  matrix.forEach((row, y) =>
    row.forEach((dark, x) => {
      if (!dark) return;
      for (let dy = 0; dy < scale; dy++)
        for (let dx = 0; dx < scale; dx++) pixels[((y + quiet) * scale + dy) * side + (x + quiet) * scale + dx] = 0;
    }),
  );
  const bitmap = new BinaryBitmap(new HybridBinarizer(new RGBLuminanceSource(pixels, side, side)));
  const hints = new Map([[DecodeHintType.POSSIBLE_FORMATS, [BarcodeFormat.QR_CODE]]]);
  return new QRCodeReader().decode(bitmap, hints).getText();
}

describe("the QR encoder", () => {
  it.each(["https://corvessa.com/r/RCT-0091", "https://shop.example.test/r/A%2FB%20%3C1%3E"])("encodes %s so it reads back", (text) => {
    const matrix = qrEncoder(text, "M")!;
    expect(matrix.every((row) => row.length === matrix.length)).toBe(true);
    expect(decode(matrix)).toBe(text);
  });

});
