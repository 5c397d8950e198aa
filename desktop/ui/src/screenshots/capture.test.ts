// @vitest-environment jsdom
import { deflateSync } from "node:zlib";
import { afterEach, describe, expect, it, vi } from "vitest";
import { bytesToBase64 } from "../platform";
import { installFakeIpc } from "../platform/fake-ipc";
import type { SavedEntry } from "../start/native-types";
import { captureScale, createScreenshotter, IGNORE_ATTRIBUTE, pngFromDataUrl, type CaptureDeps, type Rasterise } from "./capture";
import { pngChunk, pngChunks, physDpi } from "./png-phys";
import { windowScreenshotter } from "./window-screenshots";

function tinyPngDataUrl(): string {
  const parts = [
    new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]),
    pngChunk("IHDR", new Uint8Array([0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0])),
    pngChunk("IDAT", new Uint8Array(deflateSync(new Uint8Array([0, 1, 2, 3])))),
    pngChunk("IEND", new Uint8Array()),
  ];
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    all.set(p, at);
    at += p.length;
  }
  return `data:image/png;base64,${bytesToBase64(all)}`;
}

const entry = (path: string): SavedEntry => ({
  path,
  folder: "/docs/Screenshots",
  filename: path.split("/").pop() ?? "",
  activity: "screenshots",
  activity_folder: "Screenshots",
  bytes: 10,
  saved_at: "2026-03-03T14:05:09Z",
});

function deps(over: Partial<CaptureDeps> = {}) {
  const log: string[] = [];
  const filed: Parameters<CaptureDeps["fileDocument"]>[0][] = [];
  const d: CaptureDeps = {
    rasterise: async () => tinyPngDataUrl(),
    nativeCapture: async () => null,
    fileDocument: async (a) => {
      filed.push(a);
      return entry(`/docs/Screenshots/${a.suggestedName}`);
    },
    nextFrame: async () => {},
    now: () => new Date(2026, 2, 3, 14, 5, 9),
    currentPath: () => "/till/receipts",
    flash: () => log.push("flash"),
    warn: (m, detail) => log.push(`${m} ${detail}`),
    root: () => document.documentElement,
    viewport: () => ({ width: 1280, height: 800, devicePixelRatio: 2 }),
    ...over,
  };
  return { d, log, filed };
}

afterEach(() => {
  document.body.innerHTML = "";
  delete window.__VEK_FAKE__;
});

describe("capture", () => {
  it("files a 2× picture with its resolution, leaving out marked elements", async () => {
    document.body.innerHTML = `<div id="keep">Till</div><div id="skip" ${IGNORE_ATTRIBUTE} style="visibility: visible">Bar</div>`;
    let seen: { visibility: string; keep: boolean; skip: boolean; width: number; scale: number; bg: string } | null = null;
    const rasterise: Rasterise = async (_el, o) => {
      seen = {
        visibility: (document.getElementById("skip") as HTMLElement).style.visibility,
        keep: o.filter(document.getElementById("keep") as Node),
        skip: o.filter(document.getElementById("skip") as Node),
        width: o.width,
        scale: o.scale,
        bg: o.backgroundColor,
      };
      return tinyPngDataUrl();
    };
    const { d, log, filed } = deps({ rasterise });
    const saved = await createScreenshotter(d).capture();
    expect(seen).toEqual({ visibility: "hidden", keep: true, skip: false, width: 1280, scale: 2, bg: "#f4eee4" });
    expect((document.getElementById("skip") as HTMLElement).style.visibility).toBe("visible");
    expect(saved?.path).toBe("/docs/Screenshots/Screenshot-Till-Receipts-2026-03-03-140509.png");
    const f = filed[0];
    expect({ ...f, bytes: undefined }).toEqual({
      bytes: undefined,
      suggestedName: "Screenshot-Till-Receipts-2026-03-03-140509.png",
      defaultExt: "png",
      activity: "screenshots",
      route: "/till/receipts",
      title: "Screenshot-Till-Receipts-2026-03-03-140509.png",
      force: true,
    });
    expect(physDpi(f?.bytes as Uint8Array)?.x).toBeCloseTo(192, 1);
    expect(log).toEqual(["flash"]);
  });

  it.each([
    [undefined, 2],
    [0, 2],
    [1, 1],
    [1.5, 1.5],
    [3, 2],
  ])("scale for a device ratio of %s is %d", (ratio, scale) => expect(captureScale(ratio)).toBe(scale));

  it("records no resolution at 1×", () => {
    const bytes = pngFromDataUrl(tinyPngDataUrl(), 1);
    expect(pngChunks(bytes)?.map((c) => c.type)).toEqual(["IHDR", "IDAT", "IEND"]);
  });

  it("takes a native answer when there is one, and falls back after a rejection", async () => {
    const native = deps({ nativeCapture: async () => entry("/native.png") });
    expect(await createScreenshotter(native.d).capture({ quiet: true })).toEqual(entry("/native.png"));
    expect(native.filed).toEqual([]);
    expect(native.log).toEqual([]);

    const refused = deps({ nativeCapture: async () => Promise.reject(new Error("no window")) });
    const saved = await createScreenshotter(refused.d).capture({ suggestedName: "01-Home-Today.png", route: "/light", quiet: true });
    expect(saved?.path).toBe("/docs/Screenshots/01-Home-Today.png");
    expect(refused.log).toEqual(["native workspace snapshot fell back to DOM capture: no window"]);
  });

  it("answers null while a capture runs, and clears the mark after a failure", async () => {
    let release: () => void = () => {};
    const slow = deps({ rasterise: () => new Promise((r) => (release = () => r(tinyPngDataUrl()))) });
    const shooter = createScreenshotter(slow.d);
    const first = shooter.capture();
    await Promise.resolve();
    expect(await shooter.capture()).toBeNull();
    await vi.waitFor(() => expect(release).not.toBe(undefined));
    release();
    expect((await first)?.path).toContain("Screenshot-Till-Receipts");

    const failing = createScreenshotter(deps({ fileDocument: async () => Promise.reject(new Error("disk full")) }).d);
    await expect(failing.capture()).rejects.toThrow("disk full");
    await expect(failing.capture()).rejects.toThrow("disk full");
  });

  it("files through filing_save_document after the native no-op", async () => {
    const fake = installFakeIpc({ answers: { capture_workspace_screenshot: null } });
    fake.handle("filing_save_document", (a) => entry(`/docs/Screenshots/${String(a.suggestedName)}`));
    Object.defineProperty(window, "devicePixelRatio", { value: 1, configurable: true });
    const saved = await windowScreenshotter(async () => tinyPngDataUrl()).capture({ suggestedName: "x.png", route: "/light", quiet: true });
    expect(saved?.path).toBe("/docs/Screenshots/x.png");
    expect(fake.callsOf("capture_workspace_screenshot")).toEqual([
      { suggestedName: "x.png", route: "/light", title: "x.png", quiet: true, copyDir: null },
    ]);
    const args = fake.callsOf("filing_save_document")[0];
    expect(Array.isArray(args?.bytes)).toBe(true);
    expect({ ...args, bytes: null }).toEqual({
      bytes: null,
      suggestedName: "x.png",
      defaultExt: "png",
      activity: "screenshots",
      route: "/light",
      title: "x.png",
      force: true,
    });
  });
});
