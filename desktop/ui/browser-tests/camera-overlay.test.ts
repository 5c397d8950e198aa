// The camera overlay in Chromium with a fake camera showing one EAN-13 code.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import type { Browser } from "playwright-core";
import { createServer, type ViteDevServer } from "vite";
import { afterAll, beforeAll, expect, it } from "vitest";

import { ean13CheckDigit, writeEan13Y4m } from "./support/ean13-video";
import { launchChromium } from "./support/harness";

const CODE = `590123412345${ean13CheckDigit("590123412345")}`;

let dir: string;
let video: string;
let vite: ViteDevServer;

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), "vek-camera-"));
  video = join(dir, "ean13.y4m");
  writeEan13Y4m(video, CODE);
  vite = await createServer({
    root: fileURLToPath(new URL("..", import.meta.url)),
    configFile: fileURLToPath(new URL("../vite.config.ts", import.meta.url)),
    server: { port: 0, strictPort: false, host: "127.0.0.1" },
    logLevel: "error",
  });
  await vite.listen();
});

afterAll(async () => {
  await vite?.close();
  rmSync(dir, { recursive: true, force: true });
});

// The browser is launched by each attempt: a Chromium that crashed under the first
// attempt must not leave the retry without one.
async function withCameraBrowser(run: (browser: Browser) => Promise<void>): Promise<void> {
  const browser = await launchChromium([
    "--use-fake-device-for-media-stream",
    "--use-fake-ui-for-media-stream",
    `--use-file-for-fake-video-capture=${video}`,
  ]);
  try {
    await run(browser);
  } finally {
    await browser.close();
  }
}

it("reads the code from the camera and hands it over once", () =>
  withCameraBrowser(async (browser) => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const errors: string[] = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const address = vite.resolvedUrls!.local[0]!;
    await page.goto(`${address}browser-tests/pages/camera-overlay.html`);
    await page.getByRole("dialog", { name: "Barcode scanner" }).waitFor();
    await page.waitForFunction(() => window.__DETECTED__.length > 0, null, { timeout: 20_000 });
    // Further frames keep showing the code, but the reader lets the camera go when it
    // reads one: once the preview has no stream, nothing more can arrive.
    await page.waitForFunction(() => document.querySelector("video")?.srcObject === null);
    expect(await page.evaluate(() => window.__DETECTED__)).toEqual([CODE]);
    expect(errors).toEqual([]);
    await context.close();
  }));
