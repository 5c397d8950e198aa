// The business settings page's writes: the business's name, type, country,
// currency and time zone; how it is reached and taxed; its logo; and each
// person's own sidebar. Only the owner changes the business.
import { ApiFail, bodyObject, invalid, noContent, ok, patchFlag, patchText, textOrEmpty, type Context, type Route } from "../http.js";
import type { BusinessProfile } from "../seed-business-profile.js";
import type { Business } from "../state.js";
import { activeBusiness, activeBusinessRecord, signedIn } from "./common.js";
import { businessProfile } from "../state/business-profile.js";

export const OWNER_ONLY_TEXT = "Only the owner can change the business details.";
export const LOGO_TYPE_TEXT = "The logo must be a PNG, JPEG or WebP image.";
const MAX_LOGO_BYTES = 2 * 1024 * 1024;

function ownedBusiness(ctx: Context): Business {
  const b = activeBusiness(ctx);
  if (signedIn(ctx).memberships[b.id] !== "owner") throw new ApiFail(403, OWNER_ONLY_TEXT);
  return b;
}

// An optional text field: absent keeps the old value, empty or null clears it.
const optionalText = (body: Record<string, unknown>, key: string, old: string | null) => patchText(body, key, old, 200);

function patchProfile(ctx: Context) {
  const b = ownedBusiness(ctx);
  const body = bodyObject(ctx);
  const name = body.name === undefined ? b.name : textOrEmpty(body, "name").trim();
  if (!name) throw invalid([["body", "name"], "String should have at least 1 character"]);
  const code = (key: string, pattern: RegExp, old: string) => {
    const v = body[key];
    if (v === undefined) return old;
    const t = textOrEmpty(body, key).trim().toUpperCase();
    if (!pattern.test(t)) throw invalid([["body", key], "Value is not valid"]);
    return t;
  };
  const country = code("country_code", /^[A-Z]{2}$/, b.country_code);
  const currency = code("base_currency", /^[A-Z]{3}$/, b.base_currency);
  const type = body.business_type === undefined ? b.business_type : textOrEmpty(body, "business_type").trim() || null;
  if (!type) throw invalid([["body", "business_type"], "Value is not valid"]);
  const zone = body.timezone === undefined ? b.timezone : textOrEmpty(body, "timezone").trim() || null;
  if (!zone) throw invalid([["body", "timezone"], "Value is not valid"]);
  Object.assign(b, { name, country_code: country, base_currency: currency, business_type: type, timezone: zone });
  return ok(activeBusinessRecord(b, "owner"));
}

function patchContact(ctx: Context) {
  const b = ownedBusiness(ctx);
  const body = bodyObject(ctx);
  const old = businessProfile(ctx.state, b.id);
  const next: BusinessProfile = {
    ...old,
    legal_name: optionalText(body, "legal_name", old.legal_name),
    phone: optionalText(body, "phone", old.phone),
    whatsapp_number: optionalText(body, "whatsapp_number", old.whatsapp_number),
    whatsapp_opt_in: patchFlag(body, "whatsapp_opt_in", old.whatsapp_opt_in),
    tin: optionalText(body, "tin", old.tin),
    vat_registered: patchFlag(body, "vat_registered", old.vat_registered),
    vat_number: optionalText(body, "vat_number", old.vat_number),
  };
  if (!next.vat_registered) next.vat_number = null;
  ctx.state.businessProfiles.profiles[b.id] = next;
  return ok(next);
}

const LOGO_TYPES: Array<[type: string, magic: (b: Buffer) => boolean]> = [
  ["image/png", (b) => b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))],
  ["image/jpeg", (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff],
  ["image/webp", (b) => b.subarray(0, 4).toString("latin1") === "RIFF" && b.subarray(8, 12).toString("latin1") === "WEBP"],
];

function uploadLogo(ctx: Context) {
  const b = ownedBusiness(ctx);
  const part = ctx.parts?.find((p) => p.name === "file" && p.filename !== null);
  if (!part || !part.bytes || part.size === 0) throw invalid([["body", "file"], "Field required"]);
  if (part.size > MAX_LOGO_BYTES) throw new ApiFail(413, "The logo is too large — keep it under 2 MB.");
  // The bytes say what the file is; its name or claimed type may not.
  const kind = LOGO_TYPES.find(([, magic]) => magic(part.bytes!));
  if (!kind) throw new ApiFail(422, LOGO_TYPE_TEXT);
  const logo = `data:${kind[0]};base64,${part.bytes.toString("base64")}`;
  ctx.state.businessProfiles.profiles[b.id] = { ...businessProfile(ctx.state, b.id), logo_url: logo };
  return ok({ logo_url: logo });
}

function putNav(ctx: Context) {
  const user = signedIn(ctx);
  const body = bodyObject(ctx);
  const light = body.light;
  if (!Array.isArray(light) || !light.every((r) => typeof r === "string" && r.startsWith("/light"))) {
    throw invalid([["body", "light"], "Input should be a list of page routes"]);
  }
  const routes = [...new Set(light as string[])];
  ctx.state.businessProfiles.lightNav[user.id] = routes;
  return ok({ light: routes });
}

export const businessSettingsRoutes: Route[] = [
  { method: "PATCH", pattern: "/businesses/current/profile", handler: patchProfile },
  { method: "PATCH", pattern: "/businesses/current/contact", handler: patchContact },
  { method: "POST", pattern: "/businesses/current/branding/logo", handler: uploadLogo },
  {
    method: "GET",
    pattern: "/me/nav-preferences",
    handler: (ctx) => ok({ light: ctx.state.businessProfiles.lightNav[signedIn(ctx).id] ?? null }),
  },
  { method: "PUT", pattern: "/me/nav-preferences", handler: putNav },
  {
    method: "DELETE",
    pattern: "/me/nav-preferences",
    handler: (ctx) => {
      delete ctx.state.businessProfiles.lightNav[signedIn(ctx).id];
      return noContent();
    },
  },
];
