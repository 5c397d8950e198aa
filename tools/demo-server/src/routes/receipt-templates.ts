// How a business's receipts look: its templates, a preview of one on the
// latest real receipt, and the page every receipt is drawn as. A template
// only changes the look, so old receipts re-render in it too.
import { ApiFail, bodyObject, invalid, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { PAPERS, type Paper, type ReceiptTemplate } from "../seed-till-settings.js";
import { locationOf, nextId, type Business, type DemoState, type IssuedReceipt } from "../state.js";
import { businessProfile } from "./business-settings.js";
import { activeBusiness, formatMinor } from "./common.js";

export const LAST_TEMPLATE_TEXT = "A business keeps at least one receipt template.";
const COLOUR = /^#[0-9a-fA-F]{6}$/;
const DEFAULT_ACCENT = "#17211f";
const WIDTH: Record<Paper, string> = { "80mm": "72mm", "58mm": "48mm", a4: "180mm", a5: "128mm" };
const isRoll = (p: Paper) => p === "80mm" || p === "58mm";

export function templatesOf(state: DemoState, businessId: string): ReceiptTemplate[] {
  return state.tillSettings.templates.filter((t) => t.business_id === businessId);
}

// The template a receipt is drawn in: the one it names, else its kind's default.
export function templateFor(state: DemoState, businessId: string, id: string, kind: IssuedReceipt["kind"]): ReceiptTemplate | undefined {
  const mine = templatesOf(state, businessId);
  return mine.find((t) => t.id === id) ?? mine.find((t) => (kind === "till" ? t.is_till_default : t.is_default)) ?? mine[0];
}

type Look = Omit<ReceiptTemplate, "id" | "business_id" | "is_till_default" | "is_default">;

function text(body: Record<string, unknown>, key: string, old: string | null, max: number): string | null {
  const v = body[key];
  if (v === undefined) return old;
  if (v === null) return null;
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  if (v.trim().length > max) throw invalid([["body", key], `String should have at most ${max} characters`]);
  return v.trim() === "" ? null : v.trim();
}

function flag(body: Record<string, unknown>, key: string, old: boolean): boolean {
  const v = body[key];
  if (v === undefined) return old;
  if (typeof v !== "boolean") throw invalid([["body", key], "Input should be a valid boolean"]);
  return v;
}

function maybeFlag(body: Record<string, unknown>, key: string, old: boolean | null): boolean | null {
  return body[key] === null ? null : flag(body, key, old ?? true);
}

// The look of a template from a body over `old`; a bad field is refused.
function lookFrom(body: Record<string, unknown>, old: Look): Look {
  const name = text(body, "name", old.name, 80);
  if (!name || name.length < 2) throw invalid([["body", "name"], "String should have at least 2 characters"]);
  const paper = body.paper === undefined ? old.paper : body.paper;
  if (!(PAPERS as readonly unknown[]).includes(paper)) throw invalid([["body", "paper"], "Input should be '80mm', '58mm', 'a4' or 'a5'"]);
  const logo = body.logo === undefined ? old.logo : body.logo;
  if (logo !== "business" && logo !== "none") throw invalid([["body", "logo"], "Input should be 'business' or 'none'"]);
  const accent = text(body, "accent_color", old.accent_color, 7) ?? DEFAULT_ACCENT;
  if (!COLOUR.test(accent)) throw invalid([["body", "accent_color"], "A colour like #17211f"]);
  return {
    name, paper: paper as Paper, logo, accent_color: accent,
    header_text: text(body, "header_text", old.header_text, 300),
    phone: text(body, "phone", old.phone, 40),
    email: text(body, "email", old.email, 120),
    website: text(body, "website", old.website, 120),
    footer_text: text(body, "footer_text", old.footer_text, 300),
    show_phone: maybeFlag(body, "show_phone", old.show_phone),
    show_email: maybeFlag(body, "show_email", old.show_email),
    show_website: maybeFlag(body, "show_website", old.show_website),
    show_qr: flag(body, "show_qr", old.show_qr),
    show_customer: flag(body, "show_customer", old.show_customer),
    show_served_by: flag(body, "show_served_by", old.show_served_by),
    show_tax_line: flag(body, "show_tax_line", old.show_tax_line),
    show_brand: flag(body, "show_brand", old.show_brand),
  };
}

const BLANK_LOOK: Look = {
  name: "", paper: "80mm", logo: "business", accent_color: DEFAULT_ACCENT, header_text: null, phone: null, email: null, website: null, footer_text: null,
  show_phone: null, show_email: null, show_website: null, show_qr: false, show_customer: true, show_served_by: true, show_tax_line: false, show_brand: true,
};

const esc = (t: unknown) => String(t ?? "").replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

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

const SAMPLE: ReceiptView = {
  number: "SAMPLE-00001", status: "issued", customer_name: "A customer", operator_name: "You", notes: null, currency: "UGX", total_minor: 0,
  lines: [{ name: "Something sold", qty: 2, unit_price_minor: 2_500 }, { name: "Something else", qty: 1, unit_price_minor: 10_000 }], location_label: "Cash drawer",
};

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

function ownTemplate(ctx: Context): ReceiptTemplate {
  const b = activeBusiness(ctx);
  const t = templatesOf(ctx.state, b.id).find((x) => x.id === ctx.params.id);
  if (!t) throw notFound("Template");
  return t;
}

// One template is the till's default and one the rest's; ticking a default takes it from the others.
function takeDefaults(state: DemoState, t: ReceiptTemplate): void {
  for (const other of templatesOf(state, t.business_id)) {
    if (other === t) continue;
    if (t.is_till_default) other.is_till_default = false;
    if (t.is_default) other.is_default = false;
  }
}

function create(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const look = lookFrom(body, BLANK_LOOK);
  const t: ReceiptTemplate = { ...look, id: nextId(ctx.state, "tpl"), business_id: b.id, is_till_default: flag(body, "is_till_default", false), is_default: flag(body, "is_default", false) };
  ctx.state.tillSettings.templates.push(t);
  takeDefaults(ctx.state, t);
  return ok(t, 201);
}

function update(ctx: Context) {
  const t = ownTemplate(ctx);
  const body = bodyObject(ctx);
  const look = lookFrom(body, t);
  const till = flag(body, "is_till_default", t.is_till_default);
  const rest = flag(body, "is_default", t.is_default);
  // A default stays until another template takes it.
  if ((t.is_till_default && !till) || (t.is_default && !rest)) throw new ApiFail(409, "Make another template the default instead.");
  Object.assign(t, look, { is_till_default: till, is_default: rest });
  takeDefaults(ctx.state, t);
  return ok(t);
}

function remove(ctx: Context) {
  const t = ownTemplate(ctx);
  const mine = templatesOf(ctx.state, t.business_id);
  if (mine.length < 2) throw new ApiFail(409, LAST_TEMPLATE_TEXT);
  ctx.state.tillSettings.templates = ctx.state.tillSettings.templates.filter((x) => x !== t);
  const left = mine.filter((x) => x !== t);
  if (t.is_till_default) left[0]!.is_till_default = true;
  if (t.is_default) left[0]!.is_default = true;
  return noContent();
}

// The latest real receipt of the business, else a sample.
function preview(ctx: Context, latest: (state: DemoState, b: Business) => IssuedReceipt | undefined) {
  const b = activeBusiness(ctx);
  const look = lookFrom(bodyObject(ctx), BLANK_LOOK);
  const r = latest(ctx.state, b);
  const view = r ? viewOf(ctx.state, r, b) : { ...SAMPLE, currency: b.base_currency, total_minor: SAMPLE.lines.reduce((s, l) => s + l.qty * (l.unit_price_minor ?? 0), 0) };
  return ok({ html: receiptPage(ctx.state, b, look, view), sample: !r });
}

export function receiptTemplateRoutes(latest: (state: DemoState, b: Business) => IssuedReceipt | undefined): Route[] {
  return [
    { method: "GET", pattern: "/issued-receipts/templates", handler: (ctx) => ok({ templates: templatesOf(ctx.state, activeBusiness(ctx).id) }) },
    { method: "POST", pattern: "/issued-receipts/templates", handler: create },
    { method: "POST", pattern: "/issued-receipts/templates/preview", handler: (ctx) => preview(ctx, latest) },
    { method: "PATCH", pattern: "/issued-receipts/templates/:id", handler: update },
    { method: "DELETE", pattern: "/issued-receipts/templates/:id", handler: remove },
  ];
}
