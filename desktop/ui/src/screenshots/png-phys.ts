// PNG chunks: writing one with its CRC, and recording a picture's resolution
// (the pHYs chunk) so a picture drawn at 2× opens at its real size.

const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];

let crcTable: Uint32Array | null = null;

function table(): Uint32Array {
  if (crcTable) return crcTable;
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  crcTable = t;
  return t;
}

export function crc32(bytes: Uint8Array): number {
  const t = table();
  let c = 0xffffffff;
  for (const b of bytes) c = (t[(c ^ b) & 0xff] as number) ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function put32(out: Uint8Array, at: number, v: number): void {
  out[at] = (v >>> 24) & 0xff;
  out[at + 1] = (v >>> 16) & 0xff;
  out[at + 2] = (v >>> 8) & 0xff;
  out[at + 3] = v & 0xff;
}

function get32(bytes: Uint8Array, at: number): number {
  return (((bytes[at] as number) << 24) | ((bytes[at + 1] as number) << 16) | ((bytes[at + 2] as number) << 8) | (bytes[at + 3] as number)) >>> 0;
}

// Length, type, data and the CRC over type and data.
export function pngChunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  put32(out, 0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  put32(out, 8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

// Dots per inch as the pixels per metre pHYs stores.
export function dpiToPixelsPerMetre(dpi: number): number {
  return Math.round(dpi / 0.0254);
}

export function physChunk(dpi: number): Uint8Array {
  const data = new Uint8Array(9);
  const ppm = dpiToPixelsPerMetre(dpi);
  put32(data, 0, ppm);
  put32(data, 4, ppm);
  data[8] = 1; // unit: metre
  return pngChunk("pHYs", data);
}

export interface PngChunkInfo {
  type: string;
  offset: number; // of the length field
  length: number; // of the data
}

// The chunks of a PNG, or null when the bytes are not one.
export function pngChunks(png: Uint8Array): PngChunkInfo[] | null {
  if (png.length < 8 || SIGNATURE.some((b, i) => png[i] !== b)) return null;
  const out: PngChunkInfo[] = [];
  let at = 8;
  while (at + 12 <= png.length) {
    const length = get32(png, at);
    if (at + 12 + length > png.length) return null;
    const type = String.fromCharCode(...png.subarray(at + 4, at + 8));
    out.push({ type, offset: at, length });
    at += 12 + length;
    if (type === "IEND") break;
  }
  return out;
}

// The PNG with its resolution set to `dpi`: an existing pHYs is replaced, else
// one goes right after IHDR (it must come before the image data). Bytes that
// are not a PNG come back unchanged.
export function withPhys(png: Uint8Array, dpi: number): Uint8Array {
  const chunks = pngChunks(png);
  const header = chunks?.[0];
  if (!chunks || !header || header.type !== "IHDR") return png;
  const phys = physChunk(dpi);
  const old = chunks.find((c) => c.type === "pHYs");
  const cutFrom = old ? old.offset : header.offset + 12 + header.length;
  const cutTo = old ? old.offset + 12 + old.length : cutFrom;
  const out = new Uint8Array(png.length - (cutTo - cutFrom) + phys.length);
  out.set(png.subarray(0, cutFrom), 0);
  out.set(phys, cutFrom);
  out.set(png.subarray(cutTo), cutFrom + phys.length);
  return out;
}

// The resolution a PNG records, in dots per inch, or null without one.
export function physDpi(png: Uint8Array): { x: number; y: number } | null {
  const chunks = pngChunks(png);
  const phys = chunks?.find((c) => c.type === "pHYs");
  if (!phys || phys.length !== 9 || png[phys.offset + 16] !== 1) return null;
  const x = get32(png, phys.offset + 8);
  const y = get32(png, phys.offset + 12);
  return { x: x * 0.0254, y: y * 0.0254 };
}
