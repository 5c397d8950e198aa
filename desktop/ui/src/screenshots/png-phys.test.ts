import { crc32 as zlibCrc32, deflateSync, inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { crc32, pngChunk, pngChunks, physChunk, physDpi, withPhys } from "./png-phys";

const enc = (t: string) => new TextEncoder().encode(t);

// A 2×1 RGB picture made of the chunks a canvas writes.
function tinyPng(extra: Uint8Array[] = []): Uint8Array {
  const ihdr = new Uint8Array([0, 0, 0, 2, 0, 0, 0, 1, 8, 2, 0, 0, 0]);
  const scanline = new Uint8Array([0, 255, 0, 0, 0, 0, 255]);
  const parts = [
    new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]),
    pngChunk("IHDR", ihdr),
    ...extra,
    pngChunk("IDAT", new Uint8Array(deflateSync(scanline))),
    pngChunk("IEND", new Uint8Array()),
  ];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

function crcsValid(png: Uint8Array): boolean {
  return (pngChunks(png) ?? []).every((c) => {
    const body = png.subarray(c.offset + 4, c.offset + 8 + c.length);
    const stored = new DataView(png.buffer, png.byteOffset + c.offset + 8 + c.length, 4).getUint32(0);
    return zlibCrc32(body) === stored;
  });
}

describe("PNG chunks", () => {
  it("computes the standard CRC", () => {
    expect(crc32(enc("IEND"))).toBe(0xae426082);
    expect(crc32(enc("123456789"))).toBe(0xcbf43926);
    expect(Array.from(pngChunk("IEND", new Uint8Array()))).toEqual([0, 0, 0, 0, 73, 69, 78, 68, 0xae, 0x42, 0x60, 0x82]);
  });

  it("writes 72 dpi as the usual 2835 pixels per metre", () => {
    expect(Array.from(physChunk(72))).toEqual([0, 0, 0, 9, 112, 72, 89, 115, 0, 0, 11, 19, 0, 0, 11, 19, 1, 0x00, 0x9a, 0x9c, 0x18]);
  });

  it("puts pHYs right after IHDR and keeps the picture", () => {
    const before = tinyPng();
    const after = withPhys(before, 192);
    expect(pngChunks(after)?.map((c) => c.type)).toEqual(["IHDR", "pHYs", "IDAT", "IEND"]);
    expect(crcsValid(after)).toBe(true);
    expect(physDpi(after)?.x).toBeCloseTo(192, 1);
    const idat = pngChunks(after)?.find((c) => c.type === "IDAT");
    expect(Array.from(inflateSync(after.subarray((idat?.offset ?? 0) + 8, (idat?.offset ?? 0) + 8 + (idat?.length ?? 0))))).toEqual([
      0, 255, 0, 0, 0, 0, 255,
    ]);
  });

  it("replaces an existing pHYs rather than adding a second", () => {
    const after = withPhys(tinyPng([physChunk(72)]), 144);
    expect(pngChunks(after)?.map((c) => c.type)).toEqual(["IHDR", "pHYs", "IDAT", "IEND"]);
    expect(physDpi(after)?.y).toBeCloseTo(144, 1);
    expect(crcsValid(after)).toBe(true);
  });

  it("leaves bytes that are not a PNG alone", () => {
    const junk = enc("not a png at all");
    expect(withPhys(junk, 192)).toBe(junk);
    expect(physDpi(tinyPng())).toBeNull();
  });
});
