// The QR encoder the printables take: the `qrcode` package's module matrix.
import QRCode from "qrcode";
import type { QrEncoder } from "@ui/printable/qr-svg";

export const qrEncoder: QrEncoder = (text, level) => {
  const { modules } = QRCode.create(text, { errorCorrectionLevel: level });
  const rows: boolean[][] = [];
  for (let y = 0; y < modules.size; y++) {
    const row: boolean[] = [];
    for (let x = 0; x < modules.size; x++) row.push(Boolean(modules.get(y, x)));
    rows.push(row);
  }
  return rows;
};
