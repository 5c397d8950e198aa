// Placing a QR code in a printable: the encoder is passed in and only gives
// the module matrix, so the SVG here is built from numbers alone.

// An ISO/IEC 18004 encoder at error-correction level "M" with automatic version:
// the square module matrix (true = dark), or null when the text cannot be
// encoded. A throw counts as failure too.
export type QrEncoder = (text: string, level: "M") => ReadonlyArray<ReadonlyArray<boolean>> | null;

export const QR_MODULE_PX = 3;
export const QR_MAX_PX = 90;

// 3 px modules without a quiet-zone margin, shown at most 90 × 90 px; null when
// the encoder fails.
export function qrSvg(encode: QrEncoder, text: string): string | null {
  let matrix: ReadonlyArray<ReadonlyArray<boolean>> | null;
  try {
    matrix = encode(text, "M");
  } catch {
    return null;
  }
  const n = matrix?.length ?? 0;
  if (!matrix || n === 0 || matrix.some((row) => row.length !== n)) return null;
  const size = n * QR_MODULE_PX;
  const shown = Math.min(size, QR_MAX_PX);
  let path = "";
  matrix.forEach((row, y) =>
    row.forEach((dark, x) => {
      if (dark) path += `M${x * QR_MODULE_PX} ${y * QR_MODULE_PX}h${QR_MODULE_PX}v${QR_MODULE_PX}h-${QR_MODULE_PX}z`;
    }),
  );
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}" width="${shown}" height="${shown}" ` +
    `shape-rendering="crispEdges"><rect width="${size}" height="${size}" fill="#fff"/><path d="${path}" fill="#000"/></svg>`
  );
}
