// The receipt printer form: reading the stored setting, the target it names,
// the value saved, and the preview test page.

export type PrinterKind = "preview" | "network" | "device" | "cups";
export type Paper = "mm80" | "mm58";

export type PrinterTarget =
  | { kind: "network"; host: string; port: number }
  | { kind: "device"; path: string }
  | { kind: "cups"; queue: string };

export interface PrinterForm {
  kind: PrinterKind;
  host: string;
  port: string;
  path: string;
  queue: string; // "" while none is chosen
  paper: Paper;
  kickDrawer: boolean;
  autoPrint: boolean;
  header: string;
  footer: string;
}

// A type, not an interface: it is stored as a JSON value.
export type StoredPrinter = {
  target: PrinterTarget | null;
  paper: Paper;
  kick_drawer: boolean;
  auto_print: boolean;
  header: string | null;
  footer: string | null;
};

export const DEFAULT_PRINTER_FORM: PrinterForm = {
  kind: "preview",
  host: "",
  port: "9100",
  path: "/dev/usb/lp0",
  queue: "",
  paper: "mm80",
  kickDrawer: true,
  autoPrint: true,
  header: "",
  footer: "",
};

function record(v: unknown): Record<string, unknown> | null {
  return typeof v === "object" && v !== null && !Array.isArray(v) ? (v as Record<string, unknown>) : null;
}

function text(v: unknown): string {
  return typeof v === "string" ? v : "";
}

// The form for a stored value; with none stored, the heading is the business's name.
export function formFromStored(stored: unknown, businessName: string | null): PrinterForm {
  const s = record(stored);
  if (!s) return { ...DEFAULT_PRINTER_FORM, header: businessName ?? "" };
  const form: PrinterForm = { ...DEFAULT_PRINTER_FORM };
  const target = record(s.target);
  if (target?.kind === "network") {
    form.kind = "network";
    form.host = text(target.host);
    form.port = typeof target.port === "number" ? String(target.port) : "9100";
  } else if (target?.kind === "device") {
    form.kind = "device";
    form.path = text(target.path);
  } else if (target?.kind === "cups") {
    form.kind = "cups";
    form.queue = text(target.queue);
  }
  if (s.paper === "mm58" || s.paper === "mm80") form.paper = s.paper;
  if (typeof s.kick_drawer === "boolean") form.kickDrawer = s.kick_drawer;
  form.autoPrint = typeof s.auto_print === "boolean" ? s.auto_print : true;
  form.header = text(s.header);
  form.footer = text(s.footer);
  return form;
}

// Only digits reach the port box.
export function portDigits(typed: string): string {
  return typed.replace(/\D/g, "");
}

export const PORT_RANGE_TEXT = "The port must be a number from 0 to 65535.";

// A network printer's port past 65535 cannot be used (the native side refuses
// it), so the form says so instead of saving it.
export function portProblem(form: PrinterForm): string | null {
  if (form.kind !== "network" || form.port === "") return null;
  return Number(form.port) > 65535 ? PORT_RANGE_TEXT : null;
}

export function targetFromForm(form: PrinterForm): PrinterTarget | null {
  switch (form.kind) {
    case "preview":
      return null;
    case "network": {
      const host = form.host.trim();
      if (host === "") return null;
      const port = Number(form.port);
      return { kind: "network", host, port: form.port === "" || !port ? 9100 : port };
    }
    case "device": {
      const path = form.path.trim();
      return path === "" ? null : { kind: "device", path };
    }
    case "cups":
      return form.queue === "" ? null : { kind: "cups", queue: form.queue };
  }
}

function trimmedOrNull(t: string): string | null {
  const v = t.trim();
  return v === "" ? null : v;
}

export function storedValue(form: PrinterForm, target: PrinterTarget | null): StoredPrinter {
  return {
    target,
    paper: form.paper,
    kick_drawer: form.kickDrawer,
    auto_print: form.autoPrint,
    header: trimmedOrNull(form.header),
    footer: trimmedOrNull(form.footer),
  };
}

export function targetLabel(target: PrinterTarget): string {
  switch (target.kind) {
    case "network":
      return `${target.host}:${target.port}`;
    case "device":
      return target.path;
    case "cups":
      return target.queue;
  }
}

function stripMarkup(t: string): string {
  return t.replace(/[<>&]/g, "");
}

export interface TestPageFacts {
  header: string;
  footer: string;
  businessName: string | null;
  nowText: string;
}

// The page "Print a test page" opens in the print window when no thermal printer is used.
export function previewTestPageHtml(f: TestPageFacts): string {
  const heading = stripMarkup(f.header.trim() || f.businessName || "VEK Desktop");
  const footer = stripMarkup(f.footer.trim() || "Thank you!");
  const now = stripMarkup(f.nowText);
  return [
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Printer Test</title><style>",
    "@page{size:80mm auto;margin:4mm}",
    "body{font:12px/1.45 monospace;max-width:300px;margin:0 auto}",
    "hr{border:0;border-top:1px dashed #000}",
    "</style></head><body>",
    `<p><b>${heading}</b></p>`,
    `<p>Print window test · ${now}</p>`,
    "<hr>",
    "<p>Receipts, invoices &amp; statements print cleanly from VEK Desktop.</p>",
    "<hr>",
    `<p>${footer}</p>`,
    "</body></html>",
  ].join("");
}
