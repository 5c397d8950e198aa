// The receipt panel's state as one reducer: the chosen look and the one kept
// on the receipt, the preview the server sent, the share link, the email form
// and which dialog is open.
import type { ReceiptFirst } from "./receipts-logic";

export interface ReceiptHtml {
  html: string;
  share_url: string | null;
  template_id: string | null;
}

export type PanelDialog = "edit" | "money" | "void" | null;

export interface PanelState {
  templates: Array<{ id: string; name: string }>;
  look: string | null;
  kept: string | null;
  // undefined while asked for; null when it could not be had (print falls back)
  html: ReceiptHtml | null | undefined;
  share: string | null;
  // The address being typed, or null while the email form is shut.
  emailTo: string | null;
  dialog: PanelDialog;
}

export type PanelEvent =
  | { type: "templates"; templates: PanelState["templates"] }
  | { type: "look"; look: string | null }
  | { type: "html"; html: ReceiptHtml; asked: string | null }
  | { type: "htmlFailed" }
  | { type: "share"; url: string | null }
  | { type: "kept"; look: string }
  | { type: "email"; to: string | null }
  | { type: "dialog"; dialog: PanelDialog };

// A dialog asked for by the opener shows as soon as the receipt is there;
// "pdf" and "print" are run instead.
export function initialPanel(first: ReceiptFirst): PanelState {
  const dialog = first === "edit" || first === "money" || first === "void" ? first : null;
  return { templates: [], look: null, kept: null, html: undefined, share: null, emailTo: null, dialog };
}

export function panelReducer(s: PanelState, e: PanelEvent): PanelState {
  switch (e.type) {
    case "templates":
      return { ...s, templates: e.templates };
    case "look":
      return { ...s, look: e.look };
    case "html": {
      const next = { ...s, html: e.html, share: e.html.share_url ?? s.share };
      // The first answer (no look chosen) names the receipt's own look.
      return e.asked === null && e.html.template_id ? { ...next, look: e.html.template_id, kept: e.html.template_id } : next;
    }
    case "htmlFailed":
      return { ...s, html: null };
    case "share":
      return { ...s, share: e.url };
    case "kept":
      return { ...s, kept: e.look };
    case "email":
      return { ...s, emailTo: e.to };
    case "dialog":
      return { ...s, dialog: e.dialog };
  }
}
