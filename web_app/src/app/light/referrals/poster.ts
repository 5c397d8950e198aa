// The printed poster and the downloadable QR picture of a referral link.
// Every text written into the poster window is escaped: the code, the address
// and the name come from the server and from the partner.
import { escapeHtml as e } from "@ui/printable/escape";
import { qrEncoder } from "@ui/printable/qr-encoder";

export type QrMatrix = ReadonlyArray<ReadonlyArray<boolean>>;

export function qrMatrix(text: string): QrMatrix {
  return qrEncoder(text, "M") ?? [];
}

const QUIET = 4;

// The dark modules as one path, with a quiet zone of four around them.
export function qrPath(m: QrMatrix): { path: string; side: number } {
  let path = "";
  m.forEach((row, y) => row.forEach((on, x) => (path += on ? `M${x + QUIET} ${y + QUIET}h1v1h-1z` : "")));
  return { path, side: m.length + 2 * QUIET };
}

// The same as SVG markup, scaled by its container.
export function qrSvgMarkup(m: QrMatrix, size: string): string {
  const { path, side } = qrPath(m);
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${side} ${side}" width="${e(size)}" height="${e(size)}" shape-rendering="crispEdges"><rect width="100%" height="100%" fill="#fff"/><path d="${path}" fill="#000"/></svg>`;
}

export const POSTER_POINTS = ["Works offline", "Mobile money and receipts", "Built for businesses in Africa"] as const;
export const POSTER_NOTE = "Print it for a counter, a flyer or a workshop slide.";

export function posterHtml(url: string, code: string, product: string): string {
  const qr = qrSvgMarkup(qrMatrix(url), "95mm");
  return (
    `<!doctype html><html><head><meta charset="utf-8"><title>${e(product)} — ${e(code)}</title><style>` +
    "@page{size:A4;margin:14mm}body{font-family:system-ui,sans-serif;color:#17211f;text-align:center;margin:0}" +
    ".eyebrow{letter-spacing:.2em;text-transform:uppercase;font-size:14pt;color:#1b6d64;margin-top:8mm}" +
    "h1{font-size:40pt;line-height:1.1;margin:4mm 0}.lead{font-size:14pt;max-width:150mm;margin:0 auto 8mm}" +
    ".qr{display:inline-block;padding:3mm;border:1px solid #ccc}.scan{font-size:20pt;font-weight:600;margin:5mm 0 2mm}" +
    ".url{font-size:11pt;word-break:break-all}.or{margin-top:6mm;font-size:12pt}.code{font:700 24pt monospace;letter-spacing:.1em}" +
    "ul{list-style:none;padding:0;display:flex;justify-content:center;gap:10mm;font-size:12pt;margin-top:8mm}" +
    "</style></head><body>" +
    `<div class="eyebrow">${e(product)}</div>` +
    "<h1>Keep your books<br>the easy way</h1>" +
    '<p class="lead">Sales, stock, invoices, bills and staff — on your phone or computer, even without internet.</p>' +
    `<div class="qr">${qr}</div>` +
    '<div class="scan">Scan to start free</div>' +
    `<div class="url">${e(url)}</div>` +
    `<div class="or">or type this code when you sign up</div><div class="code">${e(code)}</div>` +
    `<ul>${POSTER_POINTS.map((p) => `<li>${e(p)}</li>`).join("")}</ul>` +
    "</body></html>"
  );
}

export const PRINT_DELAY_MS = 250;

export interface PosterWindow {
  document: { open(): void; write(html: string): void; close(): void };
  addEventListener(type: "load", fn: () => void): void;
  print(): void;
}

// Opens the window, writes the poster, and prints 250 ms after it has loaded.
export function printPoster(html: string, open: () => PosterWindow | null): boolean {
  const w = open();
  if (!w) return false;
  w.addEventListener("load", () => setTimeout(() => w.print(), PRINT_DELAY_MS));
  w.document.open();
  w.document.write(html);
  w.document.close();
  return true;
}

export const QR_PICTURE = { width: 1024, height: 1144, qrAt: 64, qrSize: 896 } as const;
export const qrFileName = (code: string) => `vek-referral-${code}.png`;

// The QR on white with the two lines under it; false where there is no canvas.
export function drawQrPicture(canvas: HTMLCanvasElement, m: QrMatrix, code: string): boolean {
  const ctx = canvas.getContext("2d");
  if (!ctx || m.length === 0) return false;
  const { width, height, qrAt, qrSize } = QR_PICTURE;
  canvas.width = width;
  canvas.height = height;
  ctx.fillStyle = "#fff";
  ctx.fillRect(0, 0, width, height);
  const cells = m.length + 2 * QUIET;
  const cell = qrSize / cells;
  ctx.fillStyle = "#000";
  m.forEach((row, y) =>
    row.forEach((on, x) => {
      if (on) ctx.fillRect(qrAt + (x + QUIET) * cell, qrAt + (y + QUIET) * cell, Math.ceil(cell), Math.ceil(cell));
    }),
  );
  ctx.textAlign = "center";
  ctx.font = "600 44px system-ui, sans-serif";
  ctx.fillText("Scan to try Corvessa", width / 2, qrAt + qrSize + 70);
  ctx.font = "36px monospace";
  ctx.fillText(`Code ${code}`, width / 2, qrAt + qrSize + 130);
  return true;
}
