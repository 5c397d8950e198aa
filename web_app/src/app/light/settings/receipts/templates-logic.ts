// "Receipts": a template as the editor holds it, the bodies of a copy, a
// change and a preview, the list's words and every text the page shows.

export const TEMPLATES_PATH = "/issued-receipts/templates";
export const PREVIEW_PATH = "/issued-receipts/templates/preview";
export const templatePath = (id: string) => `${TEMPLATES_PATH}/${encodeURIComponent(id)}`;
export const PREVIEW_DELAY_MS = 400;

export const PAPERS = [
  { value: "80mm", label: "80 mm till roll" },
  { value: "58mm", label: "58 mm till roll" },
  { value: "a4", label: "A4 page" },
  { value: "a5", label: "A5 page" },
] as const;
export const paperLabel = (paper: string) => PAPERS.find((p) => p.value === paper)?.label ?? paper;
export const isTillRoll = (paper: string) => paper === "80mm" || paper === "58mm";

export const DEFAULT_ACCENT = "#17211f";
// The picker shows the stored colour when it is one, else the house colour.
export const pickerColour = (text: string) => (/^#[0-9a-fA-F]{6}$/.test(text) ? text : DEFAULT_ACCENT);

export interface Template {
  id: string;
  name?: string | null;
  paper?: string | null;
  logo?: string | null;
  accent_color?: string | null;
  header_text?: string | null;
  phone?: string | null;
  email?: string | null;
  website?: string | null;
  footer_text?: string | null;
  show_phone?: boolean | null;
  show_email?: boolean | null;
  show_website?: boolean | null;
  show_qr?: boolean | null;
  show_customer?: boolean | null;
  show_served_by?: boolean | null;
  show_tax_line?: boolean | null;
  show_brand?: boolean | null;
  is_till_default?: boolean | null;
  is_default?: boolean | null;
}

export interface TemplateForm {
  name: string;
  paper: string;
  logo: string;
  accent_color: string;
  header_text: string;
  phone: string;
  email: string;
  website: string;
  footer_text: string;
  show_phone: boolean;
  show_email: boolean;
  show_website: boolean;
  show_qr: boolean;
  show_customer: boolean;
  show_served_by: boolean;
  show_tax_line: boolean;
  show_brand: boolean;
  is_till_default: boolean;
  is_default: boolean;
}

export type TextKey = "name" | "accent_color" | "header_text" | "phone" | "email" | "website" | "footer_text";
export type SwitchKey = "show_phone" | "show_email" | "show_website" | "show_qr" | "show_customer" | "show_served_by" | "show_tax_line" | "show_brand";

const s = (v: string | null | undefined) => v ?? "";

export function formOf(t: Template): TemplateForm {
  return {
    name: s(t.name),
    paper: t.paper || "80mm",
    logo: t.logo === "none" ? "none" : "business",
    accent_color: s(t.accent_color),
    header_text: s(t.header_text),
    phone: s(t.phone),
    email: s(t.email),
    website: s(t.website),
    footer_text: s(t.footer_text),
    // the three contact lines show until turned off
    show_phone: t.show_phone !== false,
    show_email: t.show_email !== false,
    show_website: t.show_website !== false,
    show_qr: t.show_qr === true,
    show_customer: t.show_customer === true,
    show_served_by: t.show_served_by === true,
    show_tax_line: t.show_tax_line === true,
    show_brand: t.show_brand === true,
    is_till_default: t.is_till_default === true,
    is_default: t.is_default === true,
  };
}

export const sameForm = (a: TemplateForm, b: TemplateForm) => (Object.keys(a) as (keyof TemplateForm)[]).every((k) => a[k] === b[k]);
export const mayName = (name: string) => name.trim().length >= 2;

const orNull = (v: string) => (v.trim() === "" ? null : v.trim());

// What the template looks like, without its id or default flags.
export function lookBody(f: TemplateForm) {
  return {
    name: f.name.trim(),
    paper: f.paper,
    logo: f.logo,
    accent_color: orNull(f.accent_color),
    header_text: orNull(f.header_text),
    phone: orNull(f.phone),
    email: orNull(f.email),
    website: orNull(f.website),
    footer_text: orNull(f.footer_text),
    show_phone: f.show_phone,
    show_email: f.show_email,
    show_website: f.show_website,
    show_qr: f.show_qr,
    show_customer: f.show_customer,
    show_served_by: f.show_served_by,
    show_tax_line: f.show_tax_line,
    show_brand: f.show_brand,
  };
}

export const saveBody = (f: TemplateForm) => ({ ...lookBody(f), is_till_default: f.is_till_default, is_default: f.is_default });
export const copyBody = (f: TemplateForm) => ({ ...lookBody(f), name: `${f.name.trim()} copy`, is_till_default: false, is_default: false });

export function listLine(t: Template): string {
  return `${paperLabel(t.paper || "80mm")}${t.is_till_default ? " · till default" : ""}${t.is_default ? " · default for the rest" : ""}`;
}

export const previewTitle = (sample: boolean) => `Preview${sample ? " — a sample, until your first receipt" : ""}`;

export const SWITCHES: ReadonlyArray<{ key: SwitchKey; label: string; hint?: string }> = [
  { key: "show_phone", label: "Show phone number", hint: "Uses template phone or business contact." },
  { key: "show_email", label: "Show email address", hint: "Uses template email or business contact." },
  { key: "show_website", label: "Show website / domain", hint: "Uses template website or business domain." },
  { key: "show_qr", label: "QR code to online copy", hint: "Prints scannable QR on receipts." },
  { key: "show_customer", label: "Customer's name" },
  { key: "show_served_by", label: "Who served them" },
  { key: "show_tax_line", label: "Tax line" },
  { key: "show_brand", label: "“Corvessa” at the foot" },
];

export const TEXTS = {
  title: "Receipts",
  detail: "How your receipts look. The preview uses your latest real receipt.",
  loading: "Loading your templates…",
  copy: "New template (copy of this one)",
  name: "Name",
  paper: "Paper",
  logo: "Logo",
  logoBusiness: "Your business logo",
  logoNone: "No logo",
  accent: "Accent colour",
  accentRoll: "Accent colour (pages only; till rolls print black)",
  accentText: "Accent colour text",
  under: "Under your name",
  underPlaceholder: "Plot 12, Kampala Road, Kampala\nTIN 1000234567",
  phone: "Receipt phone",
  phonePlaceholder: "+256 700 123 456",
  email: "Receipt email",
  emailPlaceholder: "hello@yourshop.co.ug",
  website: "Website / domain",
  websitePlaceholder: "yourshop.co.ug",
  bottom: "At the bottom",
  bottomPlaceholder: "Thank you. Goods once sold are not returnable after 7 days.",
  tillDefault: "Default for till receipts",
  restDefault: "Default for invoice and other receipts",
  save: "Save",
  saving: "Saving…",
  undo: "Undo changes",
  remove: "Remove this template",
  saved: "Saved. New receipts use it; old ones re-render in it too, since it only changes how they look.",
  saveFailed: "Could not save.",
  removeFailed: "Could not remove it.",
  templates: "Templates",
} as const;
