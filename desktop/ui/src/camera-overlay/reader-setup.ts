// How the camera reader is set up, and the texts for a camera that will not start.
import { BarcodeFormat } from "@zxing/library";

export const FORMATS: readonly BarcodeFormat[] = [
  BarcodeFormat.EAN_13,
  BarcodeFormat.EAN_8,
  BarcodeFormat.UPC_A,
  BarcodeFormat.UPC_E,
  BarcodeFormat.CODE_128,
  BarcodeFormat.CODE_39,
  BarcodeFormat.QR_CODE,
  BarcodeFormat.DATA_MATRIX,
  BarcodeFormat.ITF,
  BarcodeFormat.PDF_417,
];

export const SCAN_DELAY_MS = 150;

export const VIDEO_CONSTRAINTS: MediaStreamConstraints = {
  video: { facingMode: "environment", width: { ideal: 1280 }, height: { ideal: 720 } },
};

function errorText(e: unknown): string {
  if (e instanceof Error) return e.message || e.name;
  return String(e);
}

// Read from the error's text (and its name, where browsers put the reason).
export function startErrorText(e: unknown): string {
  const text = errorText(e);
  const probe = `${text} ${e instanceof Error ? e.name : ""}`.toLowerCase();
  if (probe.includes("permission") || probe.includes("notallowed")) {
    return "Camera permission denied. Please allow camera access and try again.";
  }
  if (probe.includes("notfound") || probe.includes("no video")) return "No camera found on this device.";
  return `Scanner error: ${text}`;
}
