// The till's settings: cash rounding, counter mode and floor tables, item
// add-ons, kitchen and bar slip stations, and the merchant codes shown at the
// counter. Each list is replaced whole by its save; new items get their ids here.
import { ApiFail, bodyObject, intField, invalid, isObject, ok, type Context, type Route } from "../http.js";
import { NETWORKS, type FloorTable, type ModifierGroup, type ModifierOption, type PaymentMethod, type PrintStation, type TillSetup } from "../seed-till-settings.js";
import { locationOf, nextId, type Business, type DemoState } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";

export const ROUNDING_OWNER_TEXT = "Only the owner can change the cash rounding.";
export const QR_TOO_BIG_TEXT = "The QR image must be under 400KB.";
export const QR_TYPE_TEXT = "The QR must be an image.";
const MAX_QR_BYTES = 400_000;
const MAX_ROUNDING = 100_000;

function setupOf(state: DemoState, b: Business): TillSetup {
  const book = state.tillSettings.setups;
  book[b.id] ??= { pos_mode: "retail", tables: [], groups: [], stations: [], methods: [] };
  return book[b.id]!;
}

function listField(body: Record<string, unknown>, key: string): unknown[] {
  const v = body[key];
  if (!Array.isArray(v)) throw invalid([["body", key], "Input should be a valid list"]);
  return v;
}

function item(v: unknown, loc: Array<string | number>): Record<string, unknown> {
  if (!isObject(v)) throw invalid([["body", ...loc], "Input should be a valid dictionary"]);
  return v;
}

// A required name: trimmed, 1 to 80 characters.
function nameOf(o: Record<string, unknown>, loc: Array<string | number>): string {
  const v = o.name;
  if (typeof v !== "string" || v.trim() === "") throw invalid([["body", ...loc, "name"], "String should have at least 1 character"]);
  if (v.trim().length > 80) throw invalid([["body", ...loc, "name"], "String should have at most 80 characters"]);
  return v.trim();
}

function optText(o: Record<string, unknown>, key: string, loc: Array<string | number>, max = 200): string | null {
  const v = o[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([["body", ...loc, key], "Input should be a valid string"]);
  if (v.trim().length > max) throw invalid([["body", ...loc, key], `String should have at most ${max} characters`]);
  return v.trim() === "" ? null : v.trim();
}

function optInt(o: Record<string, unknown>, key: string, loc: Array<string | number>, min: number): number | null {
  const v = o[key];
  if (v === undefined || v === null) return null;
  if (typeof v !== "number" || !Number.isSafeInteger(v) || v < min) throw invalid([["body", ...loc, key], `Input should be an integer of at least ${min}`]);
  return v;
}

// A sent id is kept when it names an item of the list being replaced; anything else is new.
function keptId(o: Record<string, unknown>, known: ReadonlyArray<{ id: string }>, state: DemoState, prefix: string): string {
  return typeof o.id === "string" && known.some((k) => k.id === o.id) ? o.id : nextId(state, prefix);
}

function cashRounding(ctx: Context) {
  const b = activeBusiness(ctx);
  if (signedIn(ctx).memberships[b.id] !== "owner") throw new ApiFail(403, ROUNDING_OWNER_TEXT);
  const step = intField(bodyObject(ctx), "increment_minor", { min: 0 })!;
  if (step > MAX_ROUNDING) throw invalid([["body", "increment_minor"], `Input should be less than or equal to ${MAX_ROUNDING}`]);
  b.cash_rounding_minor = step;
  return ok({ cash_rounding_minor: step, currency: b.base_currency });
}

function serviceMode(ctx: Context) {
  const s = setupOf(ctx.state, activeBusiness(ctx));
  return ok({ pos_mode: s.pos_mode, tables: s.tables });
}

function saveServiceMode(ctx: Context) {
  const s = setupOf(ctx.state, activeBusiness(ctx));
  const body = bodyObject(ctx);
  if (body.pos_mode !== "retail" && body.pos_mode !== "restaurant") throw invalid([["body", "pos_mode"], "Input should be 'retail' or 'restaurant'"]);
  const tables: FloorTable[] = listField(body, "tables").map((raw, i) => {
    const o = item(raw, ["tables", i]);
    return { id: keptId(o, s.tables, ctx.state, "tbl"), name: nameOf(o, ["tables", i]), area: optText(o, "area", ["tables", i], 80), seats: optInt(o, "seats", ["tables", i], 1) };
  });
  s.pos_mode = body.pos_mode;
  s.tables = tables;
  return ok({ pos_mode: s.pos_mode, tables: s.tables });
}

function saveGroups(ctx: Context) {
  const b = activeBusiness(ctx);
  const s = setupOf(ctx.state, b);
  const products = new Set(ctx.state.products.filter((p) => p.business_id === b.id).map((p) => p.id));
  const allOptions = s.groups.flatMap((g) => g.options);
  const groups: ModifierGroup[] = listField(bodyObject(ctx), "groups").map((raw, i) => {
    const o = item(raw, ["groups", i]);
    const type = o.selection_type === "single" || o.selection_type === "multi" ? o.selection_type : null;
    if (!type) throw invalid([["body", "groups", i, "selection_type"], "Input should be 'single' or 'multi'"]);
    const options: ModifierOption[] = (Array.isArray(o.options) ? o.options : []).map((rawOpt, j) => {
      const opt = item(rawOpt, ["groups", i, "options", j]);
      const delta = optInt(opt, "price_delta_minor", ["groups", i, "options", j], 0) ?? 0;
      return { id: keptId(opt, allOptions, ctx.state, "opt"), name: nameOf(opt, ["groups", i, "options", j]), price_delta_minor: delta, is_default: opt.is_default === true };
    });
    const ids = Array.isArray(o.product_ids) ? o.product_ids : [];
    const unknown = ids.find((id) => typeof id !== "string" || !products.has(id));
    if (unknown !== undefined) throw invalid([["body", "groups", i, "product_ids"], `Unknown product ${String(unknown)}`]);
    return {
      id: keptId(o, s.groups, ctx.state, "mod"), name: nameOf(o, ["groups", i]), selection_type: type, is_required: o.is_required === true,
      max_select: optInt(o, "max_select", ["groups", i], 1), options, product_ids: ids as string[],
    };
  });
  s.groups = groups;
  return ok({ groups: s.groups });
}

function saveStations(ctx: Context) {
  const s = setupOf(ctx.state, activeBusiness(ctx));
  const stations: PrintStation[] = listField(bodyObject(ctx), "stations").map((raw, i) => {
    const o = item(raw, ["stations", i]);
    const cats = Array.isArray(o.categories) ? o.categories : [];
    if (cats.some((c) => typeof c !== "string")) throw invalid([["body", "stations", i, "categories"], "Input should be a list of texts"]);
    return { id: keptId(o, s.stations, ctx.state, "pst"), name: nameOf(o, ["stations", i]), categories: [...new Set(cats as string[])] };
  });
  s.stations = stations;
  return ok({ stations: s.stations });
}

const networksOf = (b: Business) => NETWORKS[b.country_code] ?? NETWORKS.UG!;

function methods(ctx: Context) {
  const b = activeBusiness(ctx);
  return ok({ methods: setupOf(ctx.state, b).methods, available_networks: networksOf(b) });
}

// A QR picture as a data URL of an image, under the size limit once decoded.
function qrOf(o: Record<string, unknown>): string | null {
  const v = o.qr_image_data;
  if (v === undefined || v === null || v === "") return null;
  const m = typeof v === "string" ? /^data:image\/(png|jpeg|gif|webp);base64,([A-Za-z0-9+/=]+)$/.exec(v) : null;
  if (!m) throw new ApiFail(422, QR_TYPE_TEXT);
  if (Buffer.from(m[2]!, "base64").length >= MAX_QR_BYTES) throw new ApiFail(422, QR_TOO_BIG_TEXT);
  return v as string;
}

function saveMethods(ctx: Context) {
  const b = activeBusiness(ctx);
  const s = setupOf(ctx.state, b);
  const networks = new Set(networksOf(b).map((n) => n.code));
  const list: PaymentMethod[] = listField(bodyObject(ctx), "methods").map((raw, i) => {
    const o = item(raw, ["methods", i]);
    const loc = ["methods", i];
    if (typeof o.network_code !== "string" || !networks.has(o.network_code)) throw invalid([["body", ...loc, "network_code"], "Unknown network"]);
    const identifier = optText(o, "identifier", loc, 60);
    if (!identifier) throw invalid([["body", ...loc, "identifier"], "String should have at least 1 character"]);
    const where = typeof o.money_location_id === "string" ? locationOf(ctx.state, b.id, o.money_location_id) : undefined;
    if (!where || where.type === "receivable") throw invalid([["body", ...loc, "money_location_id"], `Unknown money location ${String(o.money_location_id)}`]);
    return {
      id: keptId(o, s.methods, ctx.state, "pm"), network_code: o.network_code, account_type: optText(o, "account_type", loc, 40) ?? "merchant", identifier,
      account_name: optText(o, "account_name", loc, 120), label: optText(o, "label", loc, 80), instructions: optText(o, "instructions", loc, 200),
      money_location_id: where.id, qr_image_data: qrOf(o), is_active: o.is_active !== false,
    };
  });
  s.methods = list;
  return ok({ methods: s.methods, available_networks: networksOf(b) });
}

export const tillSettingRoutes: Route[] = [
  { method: "PUT", pattern: "/pos/cash-rounding", handler: cashRounding },
  { method: "GET", pattern: "/pos/service-mode", handler: serviceMode },
  { method: "PUT", pattern: "/pos/service-mode", handler: saveServiceMode },
  { method: "GET", pattern: "/pos/modifier-groups", handler: (ctx) => ok({ groups: setupOf(ctx.state, activeBusiness(ctx)).groups }) },
  { method: "PUT", pattern: "/pos/modifier-groups", handler: saveGroups },
  { method: "GET", pattern: "/pos/print-stations", handler: (ctx) => ok({ stations: setupOf(ctx.state, activeBusiness(ctx)).stations }) },
  { method: "PUT", pattern: "/pos/print-stations", handler: saveStations },
  { method: "GET", pattern: "/pos/payment-methods", handler: methods },
  { method: "PUT", pattern: "/pos/payment-methods", handler: saveMethods },
];
