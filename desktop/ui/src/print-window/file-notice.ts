// The main window's notice that a document was filed: what it says, and
// when it goes away (6 s after it appeared, unless a newer one replaced it).
import type { SavedEntry } from "../start/native-types";
import type { Timers } from "./print-job";

export const NOTICE_MS = 6000;

export const FILE_NOTICE_TEXTS = {
  open: "Open",
  folder: "Folder",
  settings: "Settings",
  settingsTitle: "Change save location in Desktop settings",
  dismiss: "Dismiss",
  dismissMark: "×",
  settingsPath: "/device",
} as const;

export interface FileNoticeView {
  title: string;
  name: string;
  tooltip: string;
  path: string;
}

export function fileNoticeView(entry: Pick<SavedEntry, "activity_folder" | "filename" | "path">): FileNoticeView {
  return { title: `Saved in ${entry.activity_folder}`, name: entry.filename, tooltip: entry.path, path: entry.path };
}

// Holds the notice shown; each new entry replaces it and restarts the clock.
export class FileNotice {
  private handle: unknown = null;
  private current: FileNoticeView | null = null;

  constructor(
    private readonly onChange: (view: FileNoticeView | null) => void,
    private readonly timers: Timers = { setTimeout: (fn, ms) => setTimeout(fn, ms), clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>) },
  ) {}

  get view(): FileNoticeView | null {
    return this.current;
  }

  show(entry: Pick<SavedEntry, "activity_folder" | "filename" | "path">): void {
    this.stopClock();
    this.current = fileNoticeView(entry);
    this.onChange(this.current);
    const shown = this.current;
    this.handle = this.timers.setTimeout(() => {
      if (this.current === shown) this.dismiss();
    }, NOTICE_MS);
  }

  dismiss(): void {
    this.stopClock();
    if (this.current === null) return;
    this.current = null;
    this.onChange(null);
  }

  private stopClock(): void {
    if (this.handle !== null) this.timers.clearTimeout(this.handle);
    this.handle = null;
  }
}
