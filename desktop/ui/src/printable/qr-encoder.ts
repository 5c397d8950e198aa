// The QR generator behind the printables: the `qrcode` package's module matrix
// at the requested error-correction level, the version chosen for the text.
import { create } from "qrcode";
import type { QrEncoder } from "./qr-svg";

export const qrEncoder: QrEncoder = (text, level) => {
  const { modules } = create(text, { errorCorrectionLevel: level });
  const n = modules.size;
  const rows: boolean[][] = [];
  for (let y = 0; y < n; y++) {
    const row: boolean[] = [];
    for (let x = 0; x < n; x++) row.push(!!modules.get(y, x));
    rows.push(row);
  }
  return rows;
};
