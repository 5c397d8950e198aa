// The product editor's rules: sold-by units, charged-per words, the kind a
// category suggests, the photo checks, the category and unit pickers, the
// margin line and the body a save sends.
import { amountInputText, readTypedAmount, readTypedCount } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, COUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { sourceBody, type SourceBody, type StockSource } from "./stock-logic";
import type { ProductRow } from "./sheet";
import { compareNames } from "./name-order";

export const SOLD_BY: ReadonlyArray<{ unit: string; label: string; scale: number; base: string }> = [
  { unit: "each", label: "Each (one at a time)", scale: 1, base: "items" },
  { unit: "kg", label: "Weight — price per kg", scale: 1000, base: "grams" },
  { unit: "l", label: "Volume — price per litre", scale: 1000, base: "millilitres" },
  { unit: "m", label: "Length — price per metre", scale: 100, base: "centimetres" },
];

export const soldBy = (unit: string | null | undefined) => SOLD_BY.find((s) => s.unit === unit) ?? SOLD_BY[0]!;

const PER_WORD: Record<string, string> = { kg: "kg", l: "litre", m: "metre" };
export const soldByNote = (unit: string) =>
  unit === "each" ? "" : `The price is per ${PER_WORD[unit] ?? unit}. At the till you type the weight; stock is kept in ${soldBy(unit).base}.`;

export const CHARGED_WORDS = ["hour", "day", "session", "visit", "person", "month", "trip", "km"] as const;
export const JOB_CHOICE = "The whole job (one price)";
export const OTHER_CHOICE = "Something else…";
export const OTHER_MAX = 12;
export const OTHER_PLACEHOLDER = "e.g. page, room, load";
export const chargedPerText = (word: string) => `Per ${word}`;

export const EDITOR = {
  newProduct: "New product",
  newService: "New service",
  save: "Save changes",
  addProduct: "Add product",
  addService: "Add service",
  saving: "Saving…",
  cancel: "Cancel",
  photo: "Product photo",
  photoHint: "Optional. Staff find a product faster from a picture than a name — especially at a busy till.",
  addPhoto: "Add photo",
  choosePhoto: "Choose photo",
  change: "Change",
  remove: "Remove",
  notImage: "Choose an image file.",
  uploadFailed: "Could not upload that picture.",
  removeFailed: "Could not remove that picture.",
  whatIsIt: "What is it?",
  product: "A product",
  productHint: "Something you sell and can count — on a shelf, in a store room.",
  service: "A service",
  serviceHint: "Work you do — a repair, a haircut, delivery, an hour of advice. No stock.",
  stillInStock: (n: string) => `It still has ${n} in stock. Count it out first — a service keeps no stock.`,
  name: "Name",
  category: "Category",
  countedIn: "Counted in",
  soldBy: "Sold by",
  chargedPer: "Charged per",
  price: (currency: string, word: string | null) => `Price (${currency})${word ? ` per ${word}` : ""}`,
  cost: "What it costs you",
  costService: "What it costs you to do",
  margin: (m: number) => `${m}% margin`,
  belowCost: (m: number) => `Selling below cost — ${m}% margin`,
  sku: "SKU",
  code: "Code",
  barcode: "Barcode",
  scan: "Scan the barcode with the camera",
  scanShort: "Scan",
  serviceNoStock: "A service keeps no stock: it sells at the till and on invoices without a count, and nothing is ever “out of stock”.",
  keepCount: "Keep count of this",
  keepCountHint: "The till will stop a sale that would take it below zero.",
  howMany: "How many you have",
  warnAt: "Warn me at",
  uraNote: "Without a commodity code this product cannot go on a fiscal invoice or receipt — the sale still happens, but the filing is held.",
  commodity: "Commodity code",
  commodityPlaceholder: "e.g. 81111504",
  findCode: "Find your code",
  taxCategory: "Tax category",
  unitOfMeasure: "Unit of measure",
  defaultOf: (d: string) => `Default (${d})`,
  uraUnitNote: "Must be a URA code — free text is refused at filing.",
  needName: "Give the product a name.",
  needCategory: "Give the product a category.",
  updated: (name: string) => `${name} updated.`,
  added: (name: string) => `${name} added.`,
  didNotSave: "That did not save.",
  receiveStock: "Receive stock",
} as const;

export const PHOTO_TYPES = "image/jpeg,image/png,image/webp,image/gif,image/bmp";
export const PHOTO_LIMIT = 8 * 1024 * 1024;

// Why a chosen file cannot be the photo, or null.
export function photoRefusal(file: { type: string; size: number }): string | null {
  if (!file.type.startsWith("image/")) return EDITOR.notImage;
  if (file.size > PHOTO_LIMIT) return `That photo is ${(file.size / (1024 * 1024)).toFixed(1)}MB. The limit is 8MB — try a lower camera resolution.`;
  return null;
}

// A thumbnail address the server gave relative to the API base.
export function thumbUrl(url: string | null | undefined, apiBase: string): string | null {
  if (!url) return null;
  if (/^(https?:|data:|blob:)/i.test(url)) return url;
  return `${apiBase.replace(/\/$/, "")}${url.startsWith("/") ? "" : "/"}${url}`;
}

export interface CategoryRecord {
  id: string;
  name: string;
  parent_id?: string | null;
  sort_order?: number | null;
  is_active?: boolean;
  is_default?: boolean;
  kind?: "goods" | "service" | null;
}

// The kind a category suggests: its own kind, else a name with "service", else goods.
export function kindOfCategory(name: string, categories: readonly CategoryRecord[]): "goods" | "service" {
  const c = categories.find((x) => x.name.toLowerCase() === name.trim().toLowerCase());
  if (c?.kind === "goods" || c?.kind === "service") return c.kind;
  return /service/i.test(name) ? "service" : "goods";
}

export function kindNote(category: string, kind: "goods" | "service"): string {
  const what = category.trim() ? `${category.trim()} is for ${kind === "service" ? "services" : "products"}` : "pick one";
  return `Set by the category — ${what}. Choose the other if this one is different.`;
}

// Top-level categories by sort order and name, each child after its parent;
// names once regardless of case; then the categories in use the list lacks.
export function categoryChoices(categories: readonly CategoryRecord[], inUse: readonly string[]): string[] {
  const active = categories.filter((c) => c.is_active !== false);
  const order = (a: CategoryRecord, b: CategoryRecord) => (a.sort_order ?? 0) - (b.sort_order ?? 0) || compareNames(a.name, b.name);
  const tops = active.filter((c) => !c.parent_id).sort(order);
  const out: string[] = [];
  const seen = new Set<string>();
  const add = (name: string) => {
    const k = name.toLowerCase();
    if (seen.has(k)) return;
    seen.add(k);
    out.push(name);
  };
  for (const top of tops) {
    add(top.name);
    for (const child of active.filter((c) => c.parent_id === top.id).sort(order)) add(child.name);
  }
  for (const name of inUse) add(name);
  return out;
}

export const filterChoices = (choices: readonly string[], typed: string) => {
  const q = typed.trim().toLowerCase();
  return q === "" ? [...choices] : choices.filter((c) => c.toLowerCase().includes(q));
};

// Offer to add the typed name when it has two or more characters and matches none exactly.
export function newCategoryOffer(choices: readonly string[], typed: string): string | null {
  const t = typed.trim();
  if (Array.from(t).length < 2 || choices.some((c) => c.toLowerCase() === t.toLowerCase())) return null;
  return `Add “${t}” as a new category`;
}

export interface UnitRecord {
  id: string;
  name: string;
  abbreviation: string;
  sort_order?: number | null;
  is_active?: boolean;
  is_default?: boolean;
}

export const JUST_COUNT = "Just count them";

// `current`: the product's own counting unit, kept as a choice when the list lacks it.
export function unitChoices(units: readonly UnitRecord[], current = ""): Array<{ value: string; label: string }> {
  const active = units.filter((u) => u.is_active !== false).sort((a, b) => (a.sort_order ?? 0) - (b.sort_order ?? 0) || compareNames(a.name, b.name));
  const out = [{ value: "", label: JUST_COUNT }, ...active.map((u) => ({ value: u.abbreviation, label: `${u.name} (${u.abbreviation})` }))];
  if (current.trim() && !out.some((o) => o.value === current)) out.push({ value: current, label: current });
  return out;
}

export function marginLine(priceMinor: number, costMinor: number | null): string | null {
  if (costMinor === null || !(priceMinor > 0)) return null;
  const m = Math.round(((priceMinor - costMinor) / priceMinor) * 100);
  return costMinor > priceMinor ? EDITOR.belowCost(m) : EDITOR.margin(m);
}

export interface EditorValues {
  name: string;
  category: string;
  kind: "goods" | "service";
  unitLabel: string;
  unit: string;
  chargedPer: string;
  price: string;
  cost: string;
  sku: string;
  barcode: string;
  trackStock: boolean;
  stock: string;
  reorderAt: string;
  efrisCode: string;
  efrisTax: string;
  efrisUnit: string;
}

export function editorValues(p: ProductRow | null, currency: string, defaults: { category: string; unitLabel: string }): EditorValues {
  const service = p?.kind === "service";
  return {
    name: p?.name ?? "",
    category: p?.category_label ?? defaults.category,
    kind: service ? "service" : "goods",
    unitLabel: service ? "" : (p?.unit_label ?? (p ? "" : defaults.unitLabel)),
    unit: p?.unit ?? "each",
    chargedPer: service ? (p?.unit_label ?? "") : "",
    price: p ? amountInputText(p.price_minor, currency) : "",
    cost: p && p.cost_price_minor !== null && p.cost_price_minor !== undefined ? amountInputText(p.cost_price_minor, currency) : "",
    sku: p?.sku ?? "",
    barcode: p?.barcode ?? "",
    trackStock: p ? p.track_stock : true,
    stock: p?.track_stock ? String(p.stock_qty ?? 0) : "",
    reorderAt: p?.track_stock ? String(p.reorder_at ?? 0) : "",
    efrisCode: p?.efris_commodity_code ?? "",
    efrisTax: p?.efris_tax_category ?? "",
    efrisUnit: p?.efris_unit_of_measure ?? "",
  };
}

const whole = (t: string) => readTypedCount(t) ?? 0;

// A new product with a count above 0 says where the stock came from.
export const needsSource = (isNew: boolean, v: EditorValues) => isNew && v.kind === "goods" && v.trackStock && whole(v.stock) > 0;

export function editorRefusal(v: EditorValues, currency: string): string | null {
  if (Array.from(v.name.trim()).length < 2) return EDITOR.needName;
  if (Array.from(v.category.trim()).length < 2) return EDITOR.needCategory;
  if ([v.price, v.cost].some((t) => amountUnread(t, currency))) return AMOUNT_NOT_READ;
  const counted = v.kind === "goods" && v.trackStock;
  if (counted && [v.stock, v.reorderAt].some((t) => t.trim() !== "" && readTypedCount(t) === null)) return COUNT_NOT_READ;
  return null;
}

export interface SaveBody {
  name: string;
  category_label: string;
  kind: "goods" | "service";
  unit_label: string;
  unit: string;
  unit_scale: number;
  price_minor: number;
  currency: string;
  sku: string | null;
  barcode: string | null;
  track_stock: boolean;
  stock_qty?: number;
  reorder_at: number;
  cost_price_minor: number | null;
  efris_commodity_code?: string | null;
  efris_tax_category?: string | null;
  efris_unit_of_measure?: string | null;
  stock_source?: SourceBody;
}

// The count goes only when the person set it (or a new product's): the copy
// read at opening is stale once a delivery or a sale has moved the stock.
export function saveBody(v: EditorValues, currency: string, opts: { isNew: boolean; uraEnabled: boolean; source: StockSource | null; stockChanged?: boolean }): SaveBody {
  const service = v.kind === "service";
  const counted = !service && v.trackStock;
  const cost = v.cost.trim() === "" ? null : (readTypedAmount(v.cost, currency) ?? 0);
  const body: SaveBody = {
    name: v.name.trim(),
    category_label: v.category.trim(),
    kind: v.kind,
    unit_label: service ? v.chargedPer.trim() : v.unitLabel.trim(),
    unit: service ? "each" : v.unit,
    unit_scale: service ? 1 : soldBy(v.unit).scale,
    price_minor: readTypedAmount(v.price, currency) ?? 0,
    currency,
    sku: v.sku.trim() || null,
    barcode: service ? null : v.barcode.trim() || null,
    track_stock: !service && v.trackStock,
    reorder_at: counted ? whole(v.reorderAt) : 0,
    cost_price_minor: cost,
  };
  if (opts.isNew || opts.stockChanged) body.stock_qty = counted ? whole(v.stock) : 0;
  if (opts.uraEnabled) {
    body.efris_commodity_code = v.efrisCode.trim() || null;
    body.efris_tax_category = v.efrisTax.trim() || null;
    body.efris_unit_of_measure = v.efrisUnit.trim() || null;
  }
  if (opts.isNew && opts.source && needsSource(true, v)) body.stock_source = sourceBody(opts.source, cost ?? 0);
  return body;
}
