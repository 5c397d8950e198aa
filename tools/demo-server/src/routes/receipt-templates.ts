// How a business's receipts look: its templates, a preview of one on the
// latest real receipt, and the page every receipt is drawn as. A template
// only changes the look, so old receipts re-render in it too.
import { ApiFail, bodyObject, invalid, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { PAPERS, type Paper, type ReceiptTemplate } from "../seed-till-settings.js";
import { nextId, type DemoState } from "../state.js";
import { activeBusiness } from "./common.js";
import { latestReceipt } from "../state/receipts.js";
import { COLOUR, type Look, receiptPage, type ReceiptView, templatesOf, viewOf } from "../state/receipt-templates.js";

export const LAST_TEMPLATE_TEXT = "A business keeps at least one receipt template.";
const DEFAULT_ACCENT = "#17211f";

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

const SAMPLE: ReceiptView = {
  number: "SAMPLE-00001", status: "issued", customer_name: "A customer", operator_name: "You", notes: null, currency: "UGX", total_minor: 0,
  lines: [{ name: "Something sold", qty: 2, unit_price_minor: 2_500 }, { name: "Something else", qty: 1, unit_price_minor: 10_000 }], location_label: "Cash drawer",
};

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
function preview(ctx: Context) {
  const b = activeBusiness(ctx);
  const look = lookFrom(bodyObject(ctx), BLANK_LOOK);
  const r = latestReceipt(ctx.state, b);
  const view = r ? viewOf(ctx.state, r, b) : { ...SAMPLE, currency: b.base_currency, total_minor: SAMPLE.lines.reduce((s, l) => s + l.qty * (l.unit_price_minor ?? 0), 0) };
  return ok({ html: receiptPage(ctx.state, b, look, view), sample: !r });
}

export const receiptTemplateRoutes: Route[] = [
    { method: "GET", pattern: "/issued-receipts/templates", handler: (ctx) => ok({ templates: templatesOf(ctx.state, activeBusiness(ctx).id) }) },
    { method: "POST", pattern: "/issued-receipts/templates", handler: create },
    { method: "POST", pattern: "/issued-receipts/templates/preview", handler: preview },
    { method: "PATCH", pattern: "/issued-receipts/templates/:id", handler: update },
    { method: "DELETE", pattern: "/issued-receipts/templates/:id", handler: remove },
];
