// The pairing's join address as QR modules (error correction M), drawn as one
// SVG path so the code stays sharp at any size.
import { qrEncoder } from "../printable/qr-encoder";

export interface QrShape {
  // Modules per side, quiet zone included.
  size: number;
  path: string;
}

const QUIET = 4;

export function qrShape(text: string): QrShape {
  const rows = qrEncoder(text, "M") ?? [];
  let path = "";
  rows.forEach((row, y) =>
    row.forEach((dark, x) => {
      if (dark) path += `M${x + QUIET} ${y + QUIET}h1v1h-1z`;
    }),
  );
  return { size: rows.length + QUIET * 2, path };
}
