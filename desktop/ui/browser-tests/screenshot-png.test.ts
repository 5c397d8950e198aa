import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { crc32 } from "node:zlib";
import { afterEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { bytesToBase64 } from "../src/platform/base64";
import { CAPTURE_BACKGROUND, IGNORE_ATTRIBUTE, pngFromDataUrl } from "../src/screenshots/capture";
import { DOM_CAPTURE_FEATURES } from "../src/screenshots/dom-rasteriser";
import { pngChunks, physDpi } from "../src/screenshots/png-phys";
import { openInterface, type OpenedInterface } from "./support/harness";

let opened: OpenedInterface | null = null;
afterEach(async () => {
  await opened?.close();
  opened = null;
});

// A picture Chromium's canvas encodes, given its resolution the way a 2×
// screenshot is filed, must still be a PNG the browser decodes at full size.
describe("screenshot resolution in Chromium", () => {
  it("adds a valid pHYs chunk to a real canvas PNG", async () => {
    opened = await openInterface();
    const dataUrl = await opened.page.evaluate(() => {
      const c = document.createElement("canvas");
      c.width = 64;
      c.height = 32;
      const g = c.getContext("2d")!;
      g.fillStyle = "#135a54";
      g.fillRect(0, 0, 64, 32);
      g.fillStyle = "#f4eee4";
      g.fillRect(8, 8, 16, 16);
      return c.toDataURL("image/png");
    });
    const png = pngFromDataUrl(dataUrl, 2);
    const chunks = pngChunks(png) ?? [];
    expect(chunks.map((c) => c.type).slice(0, 2)).toEqual(["IHDR", "pHYs"]);
    expect(chunks.filter((c) => c.type === "pHYs")).toHaveLength(1);
    for (const c of chunks) {
      const stored = new DataView(png.buffer, png.byteOffset + c.offset + 8 + c.length, 4).getUint32(0);
      expect(crc32(png.subarray(c.offset + 4, c.offset + 8 + c.length))).toBe(stored);
    }
    expect(physDpi(png)?.x).toBeCloseTo(192, 1);

    const decoded = await decodeInPage(opened.page, png, { pixel: [10, 10] });
    expect(decoded).toEqual({ w: 64, h: 32, pixel: [244, 238, 228, 255] });
  });
});

// Decodes `png` with the browser's own decoder and reads the named pixels (RGBA).
async function decodeInPage(page: Page, png: Uint8Array, points: Record<string, [number, number]>) {
  return page.evaluate(
    async ({ src, points }) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const g = c.getContext("2d")!;
      g.drawImage(img, 0, 0);
      const read: Record<string, number[]> = {};
      for (const [name, [x, y]] of Object.entries(points)) read[name] = Array.from(g.getImageData(x, y, 1, 1).data);
      return { w: img.naturalWidth, h: img.naturalHeight, ...read };
    },
    { src: `data:image/png;base64,${bytesToBase64(png)}`, points },
  );
}

// The page-to-image package as a script the page can load on its own.
const captureScript = readFileSync(join(dirname(createRequire(import.meta.url).resolve("modern-screenshot")), "index.js"), "utf8");

describe("page capture in Chromium", () => {
  it("draws the page at 2× on the cream background, scrolled areas as scrolled, leaving out marked elements", async () => {
    opened = await openInterface({ initScripts: [captureScript] });
    const page = opened.page;
    await page.setViewportSize({ width: 200, height: 100 });
    const dataUrl = await page.evaluate(
      async ({ ignore, background, features }) => {
        document.body.innerHTML = `<div style="position:fixed;left:0;top:0;width:50px;height:50px;background:#135a54"></div>
          <div ${ignore} style="position:fixed;left:100px;top:0;width:50px;height:50px;background:#ff0000"></div>
          <div id="main" style="position:fixed;left:150px;top:50px;width:50px;height:50px;overflow:auto">
            <div style="height:50px;background:#0000ff"></div><div style="height:100px;background:#00ff00"></div>
          </div>`;
        document.getElementById("main")!.scrollTop = 50;
        document.documentElement.style.background = "transparent";
        document.body.style.background = "transparent";
        const capture = (window as unknown as { modernScreenshot: { domToPng: (n: Node, o: object) => Promise<string> } }).modernScreenshot;
        return capture.domToPng(document.documentElement, {
          width: innerWidth,
          height: innerHeight,
          scale: 2,
          backgroundColor: background,
          filter: (n: Node) => !(n instanceof Element && n.hasAttribute(ignore)),
          features,
        });
      },
      { ignore: IGNORE_ATTRIBUTE, background: CAPTURE_BACKGROUND, features: DOM_CAPTURE_FEATURES },
    );
    const png = pngFromDataUrl(dataUrl, 2);
    expect(physDpi(png)?.x).toBeCloseTo(192, 1);
    const seen = await decodeInPage(opened.page, png, { kept: [40, 40], left: [240, 40], bottom: [100, 180], scrolled: [320, 120] });
    expect(seen).toEqual({
      w: 400,
      h: 200,
      kept: [19, 90, 84, 255],
      left: [244, 238, 228, 255],
      bottom: [244, 238, 228, 255],
      scrolled: [0, 255, 0, 255],
    });
  });
});
