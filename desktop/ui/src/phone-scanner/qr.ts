// The pairing's join address as QR modules (error correction M), drawn as one
// SVG path so the code stays sharp at any size.
import QRCode from "qrcode";

export interface QrShape {
  // Modules per side, quiet zone included.
  size: number;
  path: string;
}

const QUIET = 4;

export function qrShape(text: string): QrShape {
  const qr = QRCode.create(text, { errorCorrectionLevel: "M" });
  const n = qr.modules.size;
  let path = "";
  for (let y = 0; y < n; y++) {
    for (let x = 0; x < n; x++) {
      if (qr.modules.get(y, x)) path += `M${x + QUIET} ${y + QUIET}h1v1h-1z`;
    }
  }
  return { size: n + QUIET * 2, path };
}
