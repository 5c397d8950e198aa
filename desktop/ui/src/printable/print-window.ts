// Printing a built document: open a blank window of the document's size, write
// the HTML into it and print once it has loaded. In the desktop the opener is
// the print shim, which turns this into a print-window job.
import { DOCUMENT_WINDOW } from "./document";
import { RECEIPT_WINDOW } from "./receipt";

export interface PrintTarget {
  document: { open(): void; write(html: string): void; close(): void };
  addEventListener(type: "load", fn: () => void): void;
  print(): void;
  focus?(): void;
}

export type Opener = (url: string, target: string, features: string) => PrintTarget | null;

// false when no window could be opened (for example a blocked pop-up).
export function printHtml(html: string, size: { width: number; height: number }, open: Opener): boolean {
  const w = open("", "_blank", `width=${size.width},height=${size.height}`);
  if (!w) return false;
  w.addEventListener("load", () => {
    w.focus?.();
    w.print();
  });
  w.document.open();
  w.document.write(html);
  w.document.close();
  return true;
}

export function printReceiptHtml(html: string, open: Opener): boolean {
  return printHtml(html, RECEIPT_WINDOW, open);
}

export function printDocumentHtml(html: string, open: Opener): boolean {
  return printHtml(html, DOCUMENT_WINDOW, open);
}
