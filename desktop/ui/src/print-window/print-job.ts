// The print window's rules apart from the page: what its bar offers for a
// job, the suggested name of a saved copy, its keys, and the automatic print
// that happens at most once per job.
import type { PrintPreviewJob, SavedEntry } from "../start/native-types";

export type PrintJob = PrintPreviewJob;

export const PRINT_TEXTS = {
  untitled: "Print preview",
  nothing: "Nothing queued to print.",
  showInFolder: "Show in folder",
  saveCopy: "Save copy as…",
  print: "Print",
  close: "Close",
  filterName: "Printable HTML Document",
  filterExt: "html",
} as const;

// A job as the event or `get_print_job` hands it; anything else is no job.
export function readPrintJob(value: unknown): PrintJob | null {
  if (!value || typeof value !== "object") return null;
  const v = value as Record<string, unknown>;
  if (typeof v.id !== "number" || typeof v.html !== "string") return null;
  return {
    id: v.id,
    title: typeof v.title === "string" ? v.title : "",
    html: v.html,
    preparing: v.preparing === true,
    trigger_print: v.trigger_print === true,
    saved: v.saved && typeof v.saved === "object" ? (v.saved as SavedEntry) : null,
  };
}

export interface BarView {
  title: string;
  savedIn: { text: string; path: string } | null;
  canSave: boolean;
  canPrint: boolean;
}

export function barView(job: PrintJob | null): BarView {
  const ready = job !== null && !job.preparing;
  return {
    title: job ? job.title : PRINT_TEXTS.untitled,
    savedIn: job?.saved ? { text: `Saved in ${job.saved.activity_folder}`, path: job.saved.path } : null,
    canSave: ready,
    canPrint: ready,
  };
}

// The filed copy's name, else the title made file-safe: "Z Report · 5 Jan
// 2026, 18:00" → "Z-Report-5-Jan-2026-18-00.html".
export function saveCopyName(job: Pick<PrintJob, "title" | "saved">): string {
  if (job.saved?.filename) return job.saved.filename;
  return `${job.title.replace(/[^A-Za-z0-9_.-]+/g, "-")}.html`;
}

export function savedAsTitle(title: string, filename: string): string {
  return `${title} · Saved as ${filename}`;
}

export function saveCopyArgs(job: PrintJob, path: string): { path: string; bytes: Uint8Array; activity: string | null } {
  return { path, bytes: new TextEncoder().encode(job.html), activity: job.saved?.activity ?? null };
}

export type WindowKey = "close" | "print" | null;

export function printWindowKey(e: { key: string; ctrlKey: boolean; metaKey: boolean }): WindowKey {
  if (e.key === "Escape") return "close";
  if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "p") return "print";
  return null;
}

// Remembers the last job printed automatically; a job is printed once even
// when it arrives both by event and by asking.
export class AutoPrint {
  private lastId = 0;

  // True when this job should print now; the id is remembered at once.
  shouldPrint(job: PrintJob | null): boolean {
    if (!job || !job.trigger_print || job.preparing || job.id === this.lastId) return false;
    this.lastId = job.id;
    return true;
  }
}

export const IMAGE_WAIT_MS = 1200;
export const PRINT_DELAY_MS = 120;

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const realTimers: Timers = {
  setTimeout: (fn, ms) => setTimeout(fn, ms),
  clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
};

// Waits until every unfinished image has loaded or failed, or 1,200 ms,
// whichever is first; then prints 120 ms later. Answers a cancel function.
export function schedulePrint(images: readonly HTMLImageElement[], print: () => void, timers: Timers = realTimers): () => void {
  let cancelled = false;
  let stage: "waiting" | "delay" | "done" = "waiting";
  let handle: unknown = null;
  const pending = new Set(images.filter((img) => !img.complete));
  const listeners: (() => void)[] = [];

  const goDelay = () => {
    if (cancelled || stage !== "waiting") return;
    stage = "delay";
    for (const stop of listeners) stop();
    if (handle !== null) timers.clearTimeout(handle);
    handle = timers.setTimeout(() => {
      stage = "done";
      if (!cancelled) print();
    }, PRINT_DELAY_MS);
  };

  if (pending.size === 0) goDelay();
  else {
    for (const img of pending) {
      const settled = () => {
        pending.delete(img);
        if (pending.size === 0) goDelay();
      };
      img.addEventListener("load", settled);
      img.addEventListener("error", settled);
      listeners.push(() => {
        img.removeEventListener("load", settled);
        img.removeEventListener("error", settled);
      });
    }
    handle = timers.setTimeout(goDelay, IMAGE_WAIT_MS);
  }

  return () => {
    cancelled = true;
    for (const stop of listeners) stop();
    if (handle !== null) timers.clearTimeout(handle);
  };
}
