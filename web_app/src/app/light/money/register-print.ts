// The printable register: the window opens at the click (so no pop-up blocker
// stops it), says the register is being prepared, and gets the document once
// every page is in; a failure closes it.
import { buildDocumentHtml, DOCUMENT_WINDOW, type PrintableDocument } from "@ui/printable/document";
import { escapeHtml } from "@ui/printable/escape";
import type { PrintTarget } from "@ui/printable/print-window";
import { errorText } from "@web/lib/page-kit/write";
import { REGISTER } from "./money-texts";

export type RegisterWindow = PrintTarget & { close?: () => void };
export type RegisterOpener = (url: string, target: string, features: string) => RegisterWindow | null;

const defaultOpener: RegisterOpener = (url, target, features) => window.open(url, target, features) as RegisterWindow | null;

function write(w: RegisterWindow, html: string) {
  w.document.open();
  w.document.write(html);
  w.document.close();
}

// null when printed, else the text to show.
export async function printRegister(build: () => Promise<PrintableDocument>, open: RegisterOpener = defaultOpener): Promise<string | null> {
  const w = open("", "_blank", `width=${DOCUMENT_WINDOW.width},height=${DOCUMENT_WINDOW.height}`);
  if (!w) return REGISTER.blocked;
  write(w, `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(REGISTER.heading)}</title></head><body><p>${escapeHtml(REGISTER.preparing)}</p></body></html>`);
  try {
    const doc = await build();
    w.addEventListener("load", () => {
      w.focus?.();
      w.print();
    });
    write(w, buildDocumentHtml(doc));
    return null;
  } catch (e) {
    w.close?.();
    return errorText(e, REGISTER.failed);
  }
}
