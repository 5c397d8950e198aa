// The fixed-asset register: the items, their figures worked out from what
// has been posted, and the monthly depreciation posting.
import { ApiFail, bodyObject, intField, invalid, noContent, notFound, ok, textField, type Context, type Route } from "../http.js";
import { monthlyDepreciation, type AssetRecord } from "../seed-assets.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness } from "./common.js";

const METHODS = ["straight_line", "declining_balance", "units_of_production"];

function accumulated(a: AssetRecord): number {
  return a.postings.reduce((n, p) => n + p.amount_minor, 0);
}

function assetView(a: AssetRecord) {
  const acc = accumulated(a);
  const base = a.acquisition_cost_minor - a.salvage_value_minor;
  return {
    id: a.id,
    name: a.name,
    category_label: a.category_label,
    notes: a.notes,
    currency: a.currency,
    acquisition_cost_minor: a.acquisition_cost_minor,
    salvage_value_minor: a.salvage_value_minor,
    useful_life_months: a.useful_life_months,
    depreciation_method: a.depreciation_method,
    placed_in_service_at: a.placed_in_service_at,
    is_active: a.is_active,
    accumulated_depreciation_minor: acc,
    net_book_value_minor: a.acquisition_cost_minor - acc,
    monthly_depreciation_minor: a.is_active ? monthlyDepreciation(a, acc) : 0,
    depreciation_progress_ratio: base > 0 ? Math.min(1, acc / base) : 1,
  };
}

function assetOf(ctx: Context): AssetRecord {
  const business = activeBusiness(ctx);
  const a = ctx.state.assets.find((x) => x.id === ctx.params.id && x.business_id === business.id);
  if (!a) throw notFound("Asset");
  return a;
}

function workspace(ctx: Context) {
  const business = activeBusiness(ctx);
  const assets = ctx.state.assets.filter((a) => a.business_id === business.id).map(assetView);
  const sum = (f: (a: ReturnType<typeof assetView>) => number) => assets.reduce((n, a) => n + f(a), 0);
  return ok({
    currency: business.base_currency,
    generated_at: nowText(ctx.state),
    total_cost_minor: sum((a) => a.acquisition_cost_minor),
    total_accumulated_depreciation_minor: sum((a) => a.accumulated_depreciation_minor),
    total_net_book_value_minor: sum((a) => a.net_book_value_minor),
    monthly_depreciation_minor: sum((a) => a.monthly_depreciation_minor),
    assets,
  });
}

// The fields an add sends and a save may send; `partial` keeps what is absent.
function readFields(body: Record<string, unknown>, partial: boolean) {
  const name = textField(body, "name", { optional: partial })?.trim() ?? null;
  if (name !== null && name === "") throw invalid([["body", "name"], "Name is required."]);
  const cost = intField(body, "acquisition_cost_minor", { optional: partial });
  if (cost !== null && cost <= 0) throw invalid([["body", "acquisition_cost_minor"], "Acquisition cost must be greater than zero."]);
  const salvage = intField(body, "salvage_value_minor", { min: 0, optional: true });
  if (salvage !== null && cost !== null && salvage > cost) throw invalid([["body", "salvage_value_minor"], "Salvage value cannot be more than the cost."]);
  const life = intField(body, "useful_life_months", { min: 1, optional: true });
  const method = textField(body, "depreciation_method", { optional: true });
  if (method !== null && !METHODS.includes(method)) throw invalid([["body", "depreciation_method"], "Unknown depreciation method."]);
  const when = textField(body, "placed_in_service_at", { optional: true });
  if (when !== null && Number.isNaN(Date.parse(when))) throw invalid([["body", "placed_in_service_at"], "Input should be a valid datetime"]);
  const category = textField(body, "category_label", { optional: true })?.trim() || null;
  return { name, cost, salvage, life, method, when, category };
}

function create(ctx: Context) {
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const f = readFields(body, false);
  const asset: AssetRecord = {
    id: nextId(ctx.state, `ast-${business.id}`),
    business_id: business.id,
    name: f.name!,
    category_label: f.category ?? "Equipment",
    notes: textField(body, "notes", { optional: true })?.trim() || null,
    currency: business.base_currency,
    acquisition_cost_minor: f.cost!,
    salvage_value_minor: f.salvage ?? 0,
    useful_life_months: f.life ?? 36,
    depreciation_method: f.method ?? "straight_line",
    placed_in_service_at: f.when ?? nowText(ctx.state),
    is_active: true,
    postings: [],
    created_at: nowText(ctx.state),
  };
  ctx.state.assets.push(asset);
  return ok(assetView(asset), 201);
}

function update(ctx: Context) {
  const a = assetOf(ctx);
  const body = bodyObject(ctx);
  const f = readFields(body, true);
  if (f.salvage !== null && f.salvage > (f.cost ?? a.acquisition_cost_minor)) {
    throw invalid([["body", "salvage_value_minor"], "Salvage value cannot be more than the cost."]);
  }
  if (f.name !== null) a.name = f.name;
  if (f.category !== null) a.category_label = f.category;
  if (f.cost !== null) a.acquisition_cost_minor = f.cost;
  if (f.salvage !== null) a.salvage_value_minor = f.salvage;
  if (f.life !== null) a.useful_life_months = f.life;
  if (f.method !== null) a.depreciation_method = f.method;
  if (f.when !== null) a.placed_in_service_at = f.when;
  if ("notes" in body) a.notes = textField(body, "notes", { optional: true })?.trim() || null;
  if ("is_active" in body) {
    if (typeof body.is_active !== "boolean") throw invalid([["body", "is_active"], "Input should be a valid boolean"]);
    a.is_active = body.is_active;
  }
  return ok(assetView(a));
}

function remove(ctx: Context) {
  const a = assetOf(ctx);
  ctx.state.assets = ctx.state.assets.filter((x) => x !== a);
  return noContent();
}

function postDepreciation(ctx: Context) {
  const a = assetOf(ctx);
  if (!a.is_active) throw new ApiFail(409, "A retired asset is not depreciated.");
  const amount = monthlyDepreciation(a, accumulated(a));
  if (amount <= 0) throw new ApiFail(409, "This asset is fully depreciated.");
  const posting = { id: nextId(ctx.state, `dep-${a.id}`), posted_at: nowText(ctx.state), amount_minor: amount };
  a.postings.push(posting);
  return ok({ id: posting.id, asset_id: a.id, amount_minor: amount, posted_at: posting.posted_at }, 201);
}

export const assetRoutes: Route[] = [
  { method: "GET", pattern: "/assets/workspace", handler: workspace },
  { method: "POST", pattern: "/assets", handler: create },
  { method: "PATCH", pattern: "/assets/:id", handler: update },
  { method: "DELETE", pattern: "/assets/:id", handler: remove },
  { method: "POST", pattern: "/journals/assets/:id/depreciation", handler: postDepreciation },
];
