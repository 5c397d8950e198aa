import { describe, expect, it } from "vitest";
import { qrEncoder } from "../printable/qr-encoder";
import { qrShape } from "./qr";

describe("join address QR shape", () => {
  it.each(["http://127.0.0.1:8787/join?code=ABC123", "x"])("draws each dark module of %s inside a four-module margin", (text) => {
    const rows = qrEncoder(text, "M") ?? [];
    const dark = rows.flatMap((row, y) => row.flatMap((on, x) => (on ? [`M${x + 4} ${y + 4}h1v1h-1z`] : [])));
    const shape = qrShape(text);
    expect(shape.size).toBe(rows.length + 8);
    expect(shape.path).toBe(dark.join(""));
    // The finder pattern's corner sits just inside the margin.
    expect(shape.path.startsWith("M4 4h1v1h-1z")).toBe(true);
  });
});
