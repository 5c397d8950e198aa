// Saving a picture of the workspace into the Screenshots folder. The native
// command answers null on this platform, so the page draws itself into a PNG
// with an injected page-to-image function and files the bytes.
import { base64ToBytes } from "../platform";
import type { SavedEntry } from "../start/native-types";
import { withPhys } from "./png-phys";
import { screenshotName } from "./screenshot-names";

export const IGNORE_ATTRIBUTE = "data-screenshot-ignore";
export const CAPTURE_BACKGROUND = "#f4eee4";

export interface CaptureOptions {
  suggestedName?: string | null;
  route?: string | null;
  quiet?: boolean;
  copyDir?: string | null;
}

export interface RasteriseOptions {
  width: number;
  height: number;
  scale: number;
  backgroundColor: string;
  // False for nodes left out of the picture.
  filter: (node: Node) => boolean;
}

// Draws the element into a PNG data URL of width×height CSS pixels at `scale`.
export type Rasterise = (element: HTMLElement, options: RasteriseOptions) => Promise<string>;

export interface NativeCaptureArgs {
  suggestedName: string;
  route: string;
  title: string;
  quiet: boolean;
  copyDir: string | null;
}

export interface FileScreenshotArgs {
  bytes: Uint8Array;
  suggestedName: string;
  defaultExt: "png";
  activity: "screenshots";
  route: string;
  title: string;
  force: true;
}

export interface CaptureDeps {
  rasterise: Rasterise;
  nativeCapture: (args: NativeCaptureArgs) => Promise<SavedEntry | null>;
  fileDocument: (args: FileScreenshotArgs) => Promise<SavedEntry | null>;
  nextFrame: () => Promise<void>;
  now: () => Date;
  currentPath: () => string;
  flash: () => void;
  warn: (message: string, detail: string) => void;
  root: () => HTMLElement;
  viewport: () => { width: number; height: number; devicePixelRatio: number | undefined };
}

// Up to 2×; a window that reports no ratio draws at 2×.
export function captureScale(devicePixelRatio: number | undefined): number {
  return Math.min(devicePixelRatio || 2, 2);
}

// PNG bytes from a data URL; at a scale other than 1 the file records
// 96 × scale dots per inch so it opens at the size it was seen.
export function pngFromDataUrl(dataUrl: string, scale: number): Uint8Array {
  const comma = dataUrl.indexOf(",");
  const bytes = base64ToBytes(comma >= 0 ? dataUrl.slice(comma + 1) : dataUrl);
  return scale === 1 ? bytes : withPhys(bytes, 96 * scale);
}

function ignored(node: Node): boolean {
  return node instanceof Element && node.hasAttribute(IGNORE_ATTRIBUTE);
}

export interface Screenshotter {
  // null when another capture is running or nothing was filed.
  capture(options?: CaptureOptions): Promise<SavedEntry | null>;
}

export function createScreenshotter(deps: CaptureDeps): Screenshotter {
  let running = false;

  async function capture(options: CaptureOptions = {}): Promise<SavedEntry | null> {
    if (running) return null;
    running = true;
    const hidden: { el: HTMLElement; visibility: string }[] = [];
    try {
      const route = options.route || deps.currentPath();
      const name = options.suggestedName || screenshotName(route, deps.now());
      const quiet = options.quiet ?? false;
      for (const el of Array.from(deps.root().ownerDocument.querySelectorAll<HTMLElement>(`[${IGNORE_ATTRIBUTE}]`))) {
        hidden.push({ el, visibility: el.style.visibility });
        el.style.visibility = "hidden";
      }
      await deps.nextFrame();
      await deps.nextFrame();

      try {
        const native = await deps.nativeCapture({
          suggestedName: name,
          route,
          title: name,
          quiet,
          copyDir: options.copyDir ?? null,
        });
        if (native) {
          if (!quiet) deps.flash();
          return native;
        }
      } catch (e) {
        deps.warn("native workspace snapshot fell back to DOM capture:", e instanceof Error ? e.message : String(e));
      }

      const view = deps.viewport();
      const scale = captureScale(view.devicePixelRatio);
      const dataUrl = await deps.rasterise(deps.root(), {
        width: view.width,
        height: view.height,
        scale,
        backgroundColor: CAPTURE_BACKGROUND,
        filter: (node) => !ignored(node),
      });
      const entry = await deps.fileDocument({
        bytes: pngFromDataUrl(dataUrl, scale),
        suggestedName: name,
        defaultExt: "png",
        activity: "screenshots",
        route,
        title: name,
        force: true,
      });
      if (!quiet) deps.flash();
      return entry;
    } finally {
      for (const h of hidden) h.el.style.visibility = h.visibility;
      running = false;
    }
  }

  return { capture };
}

// The brief light over the window after a picture is taken; it carries the
// ignore mark so it never lands in one.
export function showCaptureFlash(doc: Document = document): void {
  const layer = doc.createElement("div");
  layer.setAttribute(IGNORE_ATTRIBUTE, "");
  Object.assign(layer.style, {
    position: "fixed",
    inset: "0",
    zIndex: "2147483646",
    pointerEvents: "none",
    background: "rgba(255,253,248,0.34)",
    boxShadow: "inset 0 0 0 3px rgba(19,90,84,0.45)",
    opacity: "1",
    transition: "opacity 180ms ease-out",
  });
  doc.body.appendChild(layer);
  requestAnimationFrame(() => {
    layer.style.opacity = "0";
  });
  setTimeout(() => layer.remove(), 200);
}
