// URA EFRIS for the active business: status, readiness, settings, the device
// keystore, the till's pause, goods registration, the fiscalising queue and
// the connection test. Nothing here talks to URA; the demo answers as it would.
import { ApiFail, bodyObject, invalid, ok, type Context, type Route } from "../http.js";
import { commodityCode, IDENTITY_KEYS, TAX_CATEGORIES, type EfrisLink } from "../seed-efris.js";
import { nowText, type Business } from "../state.js";
import { activeBusiness } from "./common.js";
import { readKeystore } from "../state/efris-key.js";

const DAY = 86_400_000;

function linkOf(ctx: Context): { link: EfrisLink; business: Business } {
  const business = activeBusiness(ctx);
  let link = ctx.state.efris.find((l) => l.business_id === business.id);
  if (!link) {
    link = {
      business_id: business.id, enabled: false, environment: "Sandbox", endpoint: "", is_production: false,
      fields: { tin: "", device_no: "", taxpayer_id: "", longitude: "", latitude: "", api_url: "" },
      prices_include_tax: true, default_tax_category: "standard", pos_enabled: true, pos_paused_at: null,
      last_check: null, key: null, queue: [], registered: [],
    };
    ctx.state.efris.push(link);
  }
  return { link, business };
}

function missing(link: EfrisLink): string[] {
  const out: string[] = [];
  if (!link.fields.tin) out.push("TIN");
  if (!link.fields.device_no) out.push("device number");
  if (!link.key || !link.key.readable) out.push("device key");
  return out;
}

function keyRecord(link: EfrisLink, now: Date) {
  if (!link.key) return null;
  const left = Math.floor((Date.parse(link.key.valid_to) - now.getTime()) / DAY);
  return { ...link.key, days_remaining: left, expired: left < 0 };
}

function status(ctx: Context) {
  const { link } = linkOf(ctx);
  const need = missing(link);
  return ok({
    enabled: link.enabled,
    ready: link.enabled && need.length === 0,
    missing: need,
    environment: link.environment,
    endpoint: link.fields.api_url || link.endpoint,
    is_production: link.is_production,
    fields: link.fields,
    prices_include_tax: link.prices_include_tax,
    default_tax_category: link.default_tax_category,
    tax_categories: TAX_CATEGORIES,
    pos_enabled: link.pos_enabled,
    pos_paused_at: link.pos_paused_at,
    last_check: link.last_check,
    key: keyRecord(link, ctx.state.now()),
  });
}

function codedProducts(ctx: Context, business: Business) {
  return ctx.state.products.filter((p) => p.business_id === business.id && p.is_active && commodityCode(p) !== null);
}

function readiness(ctx: Context) {
  const { link, business } = linkOf(ctx);
  const coded = codedProducts(ctx, business);
  const inList = coded.filter((p) => link.registered.includes(p.id)).length;
  const identity = !!link.fields.tin && !!link.fields.device_no;
  const keyOk = !!link.key?.readable;
  const checked = link.last_check?.detail === "All checks passed.";
  return ok({
    steps: [
      { key: "enabled", label: "Switch EFRIS on", detail: link.enabled ? "EFRIS is on." : "Nothing is sent while it is off.", done: link.enabled },
      { key: "identity", label: "Tell URA who you are", detail: identity ? "TIN and device number are stored." : "Enter the TIN and the device number.", done: identity },
      { key: "device_key", label: "Store the device key", detail: keyOk ? "The key is stored and readable." : "Upload the keystore you generated for URA.", done: keyOk },
      {
        key: "goods_registered",
        label: "Register your products",
        detail: `${inList} of ${coded.length} coded products are in URA's goods list.`,
        done: inList === coded.length,
      },
      { key: "connection", label: "Test the connection", detail: checked ? "The last test passed." : "Run the connection test once everything is in.", done: checked },
    ],
  });
}

function queue(ctx: Context) {
  const { link } = linkOf(ctx);
  if (!link.enabled) throw new ApiFail(409, "EFRIS is switched off.");
  const open = link.queue.filter((i) => i.status !== "submitted");
  return ok({
    summary: {
      outstanding: open.length,
      submitted: link.queue.length - open.length,
      blocked: open.filter((i) => i.status === "blocked").length,
    },
    items: open.map(({ id, source_type, reference, status: s, attempts, last_error }) => ({ id, source_type, reference, status: s, attempts, last_error })),
  });
}

const COORDINATE = /^-?\d{1,3}(?:\.\d+)?$/;

function settings(ctx: Context) {
  const { link } = linkOf(ctx);
  const body = bodyObject(ctx);
  if ("enabled" in body) {
    if (typeof body.enabled !== "boolean") throw invalid([["body", "enabled"], "Input should be a valid boolean"]);
  }
  const next = { ...link.fields };
  for (const key of IDENTITY_KEYS) {
    if (!(key in body)) continue;
    const v = body[key];
    if (v !== null && typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
    next[key] = (v ?? "").trim();
  }
  if (next.tin && !/^\d{10}$/.test(next.tin)) throw new ApiFail(422, "A TIN is ten digits.");
  if (next.device_no && !/^\d{10}_\d{2}$/.test(next.device_no)) throw new ApiFail(422, "A device number looks like 1000000000_02.");
  for (const key of ["longitude", "latitude"] as const) {
    if (next[key] && !COORDINATE.test(next[key])) throw new ApiFail(422, `The ${key} must be a number.`);
  }
  if (next.api_url && !/^https:\/\/\S+$/.test(next.api_url)) throw new ApiFail(422, "The API URL must start with https://.");
  if ("prices_include_tax" in body && typeof body.prices_include_tax !== "boolean") {
    throw invalid([["body", "prices_include_tax"], "Input should be a valid boolean"]);
  }
  if ("default_tax_category" in body && !TAX_CATEGORIES.some((c) => c.code === body.default_tax_category)) {
    throw new ApiFail(422, "Unknown tax category.");
  }
  link.fields = next;
  if (typeof body.enabled === "boolean") link.enabled = body.enabled;
  if (typeof body.prices_include_tax === "boolean") link.prices_include_tax = body.prices_include_tax;
  if (typeof body.default_tax_category === "string") link.default_tax_category = body.default_tax_category;
  return status(ctx);
}

function storeKey(ctx: Context) {
  const { link } = linkOf(ctx);
  const file = ctx.parts?.find((p) => p.name === "file" && p.filename !== null);
  if (!file || file.size === 0) throw new ApiFail(422, "Choose a keystore file.");
  const password = ctx.parts?.find((p) => p.name === "password")?.text ?? "";
  const key = readKeystore(file.bytes ?? Buffer.alloc(0), password, ctx.state.now());
  link.key = key;
  link.last_check = null;
  return ok({ warnings: key.warnings });
}

function pause(ctx: Context) {
  const { link } = linkOf(ctx);
  const body = bodyObject(ctx);
  if (typeof body.paused !== "boolean") throw invalid([["body", "paused"], "Input should be a valid boolean"]);
  link.pos_paused_at = body.paused ? (link.pos_paused_at ?? nowText(ctx.state)) : null;
  link.pos_enabled = !body.paused;
  return ok({ paused: body.paused, pos_paused_at: link.pos_paused_at });
}

function needsOn(link: EfrisLink): void {
  if (!link.enabled) throw new ApiFail(409, "Switch EFRIS on first.");
}

function registerGoods(ctx: Context) {
  const { link, business } = linkOf(ctx);
  needsOn(link);
  if (!link.key?.readable) throw new ApiFail(409, "Store the device key before registering products.");
  const toSend = codedProducts(ctx, business).filter((p) => !link.registered.includes(p.id));
  link.registered.push(...toSend.map((p) => p.id));
  return ok({ registered: toSend.length, sent: toSend.length, errors: [] });
}

function retry(ctx: Context) {
  const { link } = linkOf(ctx);
  needsOn(link);
  const ready = missing(link).length === 0;
  let tried = 0;
  let submitted = 0;
  for (const item of link.queue) {
    if (item.status === "submitted" || item.status === "blocked") continue;
    if (item.source_type === "pos_sale" && link.pos_paused_at) continue;
    tried += 1;
    item.attempts += 1;
    if (ready) {
      item.status = "submitted";
      item.last_error = null;
      submitted += 1;
    } else {
      item.status = "failed";
      item.last_error = `Still needed: ${missing(link).join(", ")}.`;
    }
  }
  return ok({ tried, submitted });
}

// Three checks, stopping at the first that fails.
function check(ctx: Context) {
  const { link } = linkOf(ctx);
  needsOn(link);
  const checks: Array<{ name: string; interface: string; ok: boolean; detail: string; hint: string }> = [];
  const address = link.fields.api_url || link.endpoint;
  const reach = !!address;
  checks.push({ name: "Reach URA", interface: "—", ok: reach, detail: reach ? `Answered at ${address}.` : "No address to reach.", hint: reach ? "" : "Clear the API URL override." });
  if (reach) {
    const identity = !!link.fields.tin && !!link.fields.device_no;
    checks.push({
      name: "Device known",
      interface: "T101",
      ok: identity,
      detail: identity ? `Device ${link.fields.device_no} is registered to TIN ${link.fields.tin}.` : "URA needs the TIN and the device number.",
      hint: identity ? "" : "Fill in the boxes under Who you are to URA.",
    });
    if (identity) {
      const keyOk = !!link.key?.readable;
      checks.push({
        name: "Key exchange",
        interface: "T104",
        ok: keyOk,
        detail: keyOk ? "URA accepted the device key." : "No device key is stored.",
        hint: keyOk ? "" : "Upload the keystore under Device key.",
      });
    }
  }
  const failed = checks.find((c) => !c.ok);
  link.last_check = { at: nowText(ctx.state), detail: failed ? `${failed.name}: ${failed.detail}` : "All checks passed." };
  return ok({ checks });
}

export const efrisRoutes: Route[] = [
  { method: "GET", pattern: "/efris/status", handler: status },
  { method: "GET", pattern: "/efris/readiness", handler: readiness },
  { method: "GET", pattern: "/efris/queue", handler: queue },
  { method: "PUT", pattern: "/efris/settings", handler: settings },
  { method: "POST", pattern: "/efris/key", handler: storeKey },
  { method: "POST", pattern: "/efris/pos/pause", handler: pause },
  { method: "POST", pattern: "/efris/goods/register", handler: registerGoods },
  { method: "POST", pattern: "/efris/queue/retry", handler: retry },
  { method: "POST", pattern: "/efris/check", handler: check },
];
