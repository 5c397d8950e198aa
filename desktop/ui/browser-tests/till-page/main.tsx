/// <reference types="vite/client" />
// A page for the browser tests: the till screen in the main window, or the
// customer display in a window labelled "display", over whatever bridge the
// test injected; plus the printable builders and a QR reader for the checks.
import { BarcodeFormat, BinaryBitmap, DecodeHintType, HybridBinarizer, QRCodeReader, RGBLuminanceSource } from "@zxing/library";
import { createRoot } from "react-dom/client";
import { DisplayPage } from "../../src/customer-display/display-page";
import { currentLabel } from "../../src/platform/ipc";
import { buildDocumentHtml, type PrintableDocument } from "../../src/printable/document";
import { qrEncoder } from "../../src/printable/qr-encoder";
import { buildReceiptHtml, type ReceiptBusiness, type ReceiptOptions, type ReceiptSale } from "../../src/printable/receipt";
import { SessionProvider } from "../../src/shared/session";
import "../../src/start/main.css";
import type { TillPhoneOps } from "../../src/till/phone-ops";
import { TillScreen } from "../../src/till/till-screen";

// Draws an SVG on a white canvas with a quiet zone and reads its QR code.
async function decodeQrSvg(svg: string): Promise<string> {
  const image = new Image();
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
  await image.decode();
  const errors: string[] = [];
  for (const scale of [1, 2, 4]) {
    const pad = 16 * scale;
    const w = image.width * scale;
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = w + 2 * pad;
    const ctx = canvas.getContext("2d")!;
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(image, pad, pad, w, w);
    const rgba = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const grey = new Uint8ClampedArray(canvas.width * canvas.height);
    for (let i = 0; i < grey.length; i++) grey[i] = rgba[i * 4]!;
    const bitmap = new BinaryBitmap(new HybridBinarizer(new RGBLuminanceSource(grey, canvas.width, canvas.height)));
    try {
      return new QRCodeReader().decode(bitmap, new Map([[DecodeHintType.POSSIBLE_FORMATS, [BarcodeFormat.QR_CODE]]])).getText();
    } catch (e) {
      errors.push(`${scale}: ${String(e)}`);
    }
  }
  return `unreadable (${errors.join("; ")})`;
}

declare global {
  interface Window {
    __printables?: {
      receipt(sale: ReceiptSale, business: ReceiptBusiness, options: ReceiptOptions, siteOrigin: string): string;
      document(doc: PrintableDocument): string;
      decodeQrSvg(svg: string): Promise<string>;
    };
    // What the till lends to phones while it is on screen, for tests that play a phone.
    __phones?: TillPhoneOps;
  }
}

const lendToPhones = (ops: TillPhoneOps) => {
  window.__phones = ops;
  return () => {
    if (window.__phones === ops) delete window.__phones;
  };
};

window.__printables = {
  receipt: (sale, business, options, siteOrigin) => buildReceiptHtml(sale, business, options, { siteOrigin, qr: qrEncoder }),
  document: (doc) => buildDocumentHtml(doc),
  decodeQrSvg,
};

createRoot(document.getElementById("root")!).render(
  currentLabel() === "display" ? (
    <DisplayPage />
  ) : (
    <div style={{ height: "100vh" }}>
      <SessionProvider>
        <TillScreen lendToPhones={lendToPhones} />
      </SessionProvider>
    </div>
  ),
);
