// Receipt templates and the page a receipt is drawn on in one of them.
import type { Paper, ReceiptTemplate } from "../seed-till-settings.js";
import { locationOf, type Business, type DemoState, type IssuedReceipt } from "../state.js";
import { businessProfile } from "./business-profile.js";
import { formatMinor } from "../routes/common.js";

export const COLOUR = /^#[0-9a-fA-F]{6}$/;

export const WIDTH: Record<Paper, string> = { "80mm": "72mm", "58mm": "48mm", a4: "180mm", a5: "128mm" };

export const isRoll = (p: Paper) => p === "80mm" || p === "58mm";

export function templatesOf(state: DemoState, businessId: string): ReceiptTemplate[] {
  return state.tillSettings.templates.filter((t) => t.business_id === businessId);
}

// The template a receipt is drawn in: the one it names, else its kind's default.
export function templateFor(state: DemoState, businessId: string, id: string, kind: IssuedReceipt["kind"]): ReceiptTemplate | undefined {
  const mine = templatesOf(state, businessId);
  return mine.find((t) => t.id === id) ?? mine.find((t) => (kind === "till" ? t.is_till_default : t.is_default)) ?? mine[0];
}

export type Look = Omit<ReceiptTemplate, "id" | "business_id" | "is_till_default" | "is_default">;

export const esc = (t: unknown) => String(t ?? "").replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

// What a receipt page shows of one receipt.
export interface ReceiptView {
  number: string;
  status: string;
  customer_name: string | null;
  operator_name: string | null;
  notes: string | null;
  currency: string;
  total_minor: number;
  lines: Array<{ name: string; qty: number; unit_price_minor: number | null }>;
  location_label: string;
}

export function viewOf(state: DemoState, r: IssuedReceipt, business: Business): ReceiptView {
  return {
    number: r.number, status: r.status, customer_name: r.customer_name, operator_name: r.operator_name, notes: r.notes, currency: r.currency,
    total_minor: r.total_minor, lines: r.lines, location_label: locationOf(state, business.id, r.money_location_id)?.label ?? "",
  };
}

export function receiptPage(state: DemoState, business: Business, look: Look, r: ReceiptView): string {
  const profile = businessProfile(state, business.id);
  const roll = isRoll(look.paper);
  const accent = roll || !COLOUR.test(look.accent_color) ? "#000" : look.accent_color;
  const rows = r.lines
    .map((l) => `<tr><td>${esc(l.qty)} × ${esc(l.name)}</td><td style="text-align:right">${l.unit_price_minor === null ? "" : esc(formatMinor(l.unit_price_minor * l.qty, r.currency))}</td></tr>`)
    .join("");
  const phone = look.show_phone !== false ? (look.phone ?? profile.phone) : null;
  const email = look.show_email !== false ? (look.email ?? profile.email) : null;
  const site = look.show_website !== false ? (look.website ?? profile.website) : null;
  const contact = [phone, email, site].filter((x): x is string => !!x);
  const logo = look.logo === "business" && profile.logo_url?.startsWith("data:image/") ? `<img alt="" src="${esc(profile.logo_url)}" style="max-height:48px">` : "";
  return `<!doctype html><html><head><meta charset="utf-8"><title>Receipt ${esc(r.number)}</title><style>body{font:${roll ? 12 : 13}px sans-serif;width:${WIDTH[look.paper]};margin:12px auto;color:#111}h1{font-size:16px;color:${accent}}</style></head><body>` +
    `${logo}<h1>${esc(business.name)}</h1>` +
    `${look.header_text ? `<p>${esc(look.header_text).replace(/\n/g, "<br>")}</p>` : ""}` +
    `${contact.length ? `<p>${contact.map(esc).join(" · ")}</p>` : ""}` +
    `<p>Receipt ${esc(r.number)}${r.status !== "issued" ? ` — ${esc(r.status.toUpperCase())}` : ""}</p>` +
    `${look.show_customer ? `<p>${esc(r.customer_name ?? "Walk-in")}</p>` : ""}` +
    `<table style="width:100%">${rows}</table><p><b>Total ${esc(formatMinor(r.total_minor, r.currency))}</b></p>` +
    `${look.show_tax_line ? `<p>Tax included where it applies. TIN ${esc(profile.tin ?? "—")}</p>` : ""}` +
    `${r.notes ? `<p>${esc(r.notes)}</p>` : ""}<p>${esc(r.location_label)}</p>` +
    `${look.show_served_by && r.operator_name ? `<p>Served by ${esc(r.operator_name)}</p>` : ""}` +
    `${look.show_qr ? `<p>[QR: the online copy of ${esc(r.number)}]</p>` : ""}` +
    `${look.footer_text ? `<p>${esc(look.footer_text)}</p>` : ""}` +
    `${look.show_brand ? "<p><small>Corvessa</small></p>" : ""}</body></html>`;
}
