// A print window opened at the click, while the page still gathers what it
// prints: a pop-up opened later, after an answer came back, would be blocked.
// The window says what it is waiting for, then gets the document and prints
// once it has loaded; a failure closes it.
import type { PrintTarget } from "@ui/printable/print-window";
import { DOCUMENT_WINDOW } from "@ui/printable/document";
import { escapeHtml } from "@ui/printable/escape";

export const PRINT_WINDOW_BLOCKED = "Your browser blocked the print window — allow pop-ups for this site and try again.";

export type PreparedTarget = PrintTarget & { close?(): void };
export type PreparedOpener = (url: string, target: string, features: string) => PreparedTarget | null;

export interface PreparedPrint {
  // writes the finished document and prints it when loaded (after printAfterMs, when given)
  show(html: string, printAfterMs?: number): void;
  close(): void;
}

const windowOpener: PreparedOpener = (url, target, features) => window.open(url, target, features) as unknown as PreparedTarget | null;

// null when the window was blocked.
export function openPreparedPrint(waiting: string, open: PreparedOpener = windowOpener, size: { width: number; height: number } = DOCUMENT_WINDOW): PreparedPrint | null {
  const w = open("", "_blank", `width=${size.width},height=${size.height}`);
  if (!w) return null;
  w.document.open();
  w.document.write(`<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(waiting)}</title></head><body><p>${escapeHtml(waiting)}</p></body></html>`);
  w.document.close();
  return {
    show(html, printAfterMs = 0) {
      const print = () => {
        w.focus?.();
        w.print();
      };
      w.addEventListener("load", () => (printAfterMs > 0 ? window.setTimeout(print, printAfterMs) : print()));
      w.document.open();
      w.document.write(html);
      w.document.close();
    },
    close() {
      w.close?.();
    },
  };
}
