// The asset register's texts and rules: figures, filters, the cards' lines,
// the category groups and the bodies the add and edit forms send.
import { localDay, readTypedAmount, wordsForCode } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { dayOf, dayOfText } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export interface Asset {
  id: string;
  name: string;
  category_label: string | null;
  notes: string | null;
  currency?: string | null;
  acquisition_cost_minor: number;
  salvage_value_minor: number;
  useful_life_months: number;
  depreciation_method: string;
  placed_in_service_at: string;
  is_active: boolean;
  net_book_value_minor: number;
  accumulated_depreciation_minor: number;
  monthly_depreciation_minor: number;
  depreciation_progress_ratio: number;
}

export interface Register {
  currency?: string | null;
  generated_at?: string;
  total_cost_minor: number;
  total_accumulated_depreciation_minor: number;
  total_net_book_value_minor: number;
  monthly_depreciation_minor: number;
  assets: Asset[];
}

export const WORKSPACE_PATH = "/assets/workspace";

export const TEXTS = {
  title: "Assets",
  subtitle: "Fixed asset register — track cost, depreciation, and net book value in one place.",
  tabRegister: "Asset Register",
  tabCategories: "By Category",
  registerHeading: "Asset register",
  firstAsset: "Register your first fixed asset",
  understandable: "Depreciation that stays understandable",
  intro:
    "Fixed assets are long-term items your business owns — equipment, vehicles, computers, furniture. Track each item here so depreciation is calculated and posted correctly over its useful life.",
  add: "+ Add asset",
  cancel: "Cancel",
  importCsv: "⬆ Import CSV",
  exportCsv: "⬇ Export CSV",
  template: "Template",
  allCategories: "All categories",
  search: "Search assets…",
  loading: "Loading assets…",
  noAssets: "No fixed assets yet",
  noAssetsHint: "Click \"+ Add asset\" above to register your first fixed asset.",
  noMatch: "No assets match these filters",
  noMatchHint: "Try adjusting the status or category filter.",
  retired: "Retired",
  netBookValue: "Net book value",
  progress: "Depreciation progress",
  cost: "Cost",
  salvage: "Salvage",
  accumulated: "Accumulated",
  monthlyExp: "Monthly exp.",
  post: "Post depreciation",
  posting: "Posting…",
  postFailed: "Could not post depreciation.",
  edit: "▼ Edit",
  close: "▲ Close",
  noCategoryAssets: "No assets registered yet",
  noCategoryHint: "Switch to the Register tab and add your first fixed asset.",
} as const;

export const FIGURES = [
  { key: "total_cost_minor", label: "Total asset cost", hint: "Registered acquisition value" },
  { key: "total_accumulated_depreciation_minor", label: "Accumulated dep.", hint: "Consumed value to date" },
  { key: "total_net_book_value_minor", label: "Net book value", hint: "Current carrying amount" },
  { key: "monthly_depreciation_minor", label: "Monthly dep. expense", hint: "Active assets run-rate" },
] as const;

export const METHODS = [
  { code: "straight_line", label: "Straight-line" },
  { code: "declining_balance", label: "Declining balance" },
  { code: "units_of_production", label: "Units of production" },
] as const;

export const BASE_CATEGORIES = [
  "Equipment",
  "Computers & Tech",
  "Vehicles",
  "Furniture & Fixtures",
  "Buildings",
  "Land",
  "Machinery",
  "Office Equipment",
  "Leasehold Improvements",
  "Intangible Assets",
] as const;
export const CUSTOM = "Custom…";
export const UNCATEGORIZED = "Uncategorized";

export type StatusFilter = "all" | "active" | "retired";
export const STATUS_FILTERS: { key: StatusFilter; label: string }[] = [
  { key: "all", label: "All" },
  { key: "active", label: "Active" },
  { key: "retired", label: "Retired" },
];

export const registerCurrency = (r: Pick<Register, "currency"> | null) => r?.currency || "USD";

export const activeCount = (assets: readonly Asset[]) => assets.filter((a) => a.is_active).length;
export const countsLine = (assets: readonly Asset[]) => ({
  active: `${activeCount(assets)} active`,
  retired: `${assets.length - activeCount(assets)} retired`,
});

// An amount field, by the one amount reader; no number is 0.
export function amountMinor(text: string, currency: string): number {
  return readTypedAmount(text, currency) ?? 0;
}

// The category picker: the usual ones and those in use, sorted, then "Custom…".
export function categoryChoices(assets: readonly Asset[]): string[] {
  const names = new Set<string>(BASE_CATEGORIES);
  for (const a of assets) if (a.category_label) names.add(a.category_label);
  return [...[...names].sort((a, b) => a.localeCompare(b)), CUSTOM];
}

// One chip per category in use with its count, in name order.
export function categoryChips(assets: readonly Asset[]): { label: string; count: number }[] {
  const counts = new Map<string, number>();
  for (const a of assets) if (a.category_label) counts.set(a.category_label, (counts.get(a.category_label) ?? 0) + 1);
  return [...counts].sort(([a], [b]) => a.localeCompare(b)).map(([label, count]) => ({ label, count }));
}

export function filterAssets(assets: readonly Asset[], status: StatusFilter, category: string | null, search: string): Asset[] {
  const q = search.trim().toLowerCase();
  return assets.filter(
    (a) =>
      (status === "all" || (status === "active") === a.is_active) &&
      (category === null || a.category_label === category) &&
      (q === "" || a.name.toLowerCase().includes(q)),
  );
}

export function methodWords(code: string): string {
  return wordsForCode(code);
}

export function inServiceDate(time: string): string {
  return dayOfText(time, {});
}

export function cardLine(a: Asset): string {
  return `${a.category_label || UNCATEGORIZED} · ${methodWords(a.depreciation_method)} · in service ${inServiceDate(a.placed_in_service_at)}`;
}

export type ProgressTone = "danger" | "warning" | "normal";

export function progress(ratio: number): { percent: number; width: number; tone: ProgressTone; text: string } {
  const percent = Math.round(ratio * 100);
  const width = Math.min(100, Math.max(2, percent));
  const tone: ProgressTone = ratio >= 0.9 ? "danger" : ratio >= 0.65 ? "warning" : "normal";
  return { percent, width, tone, text: `${percent}% consumed` };
}

export interface CategoryGroup {
  label: string;
  active: number;
  retired: number;
  count: number;
  cost: number;
  netBookValue: number;
  accumulated: number;
  monthly: number;
  consumedPercent: number;
}

// The assets by category, largest total cost first.
export function categoryGroups(assets: readonly Asset[]): CategoryGroup[] {
  const groups = new Map<string, CategoryGroup>();
  for (const a of assets) {
    const label = a.category_label || UNCATEGORIZED;
    const g = groups.get(label) ?? { label, active: 0, retired: 0, count: 0, cost: 0, netBookValue: 0, accumulated: 0, monthly: 0, consumedPercent: 0 };
    g.count += 1;
    if (a.is_active) g.active += 1;
    else g.retired += 1;
    g.cost += a.acquisition_cost_minor;
    g.netBookValue += a.net_book_value_minor;
    g.accumulated += a.accumulated_depreciation_minor;
    if (a.is_active) g.monthly += a.monthly_depreciation_minor;
    groups.set(label, g);
  }
  const out = [...groups.values()];
  for (const g of out) g.consumedPercent = g.cost === 0 ? 0 : Math.round((g.accumulated / g.cost) * 100);
  return out.sort((a, b) => b.cost - a.cost);
}

export const groupCountsLine = (g: CategoryGroup) => `${g.active} active · ${g.retired} retired`;
export const groupItemsLine = (g: CategoryGroup) => plural(g.count, "item");

export interface AddForm {
  name: string;
  category: string;
  customCategory: string;
  cost: string;
  salvage: string;
  life: string;
  method: string;
  inService: string;
  notes: string;
}

export function emptyAddForm(now: Date = new Date()): AddForm {
  return { name: "", category: "Equipment", customCategory: "", cost: "", salvage: "0", life: "36", method: "straight_line", inService: localDay(now), notes: "" };
}

const lifeOf = (text: string, fallback: number) => (/^\d+$/.test(text.trim()) ? Number(text.trim()) : fallback);
const dayStartUtc = (day: string) => `${day}T00:00:00.000Z`;

export function chosenCategory(category: string, custom: string): string {
  return (category === CUSTOM ? custom : category).trim();
}

// The add form's body; null until it has a name and a cost.
export function addBody(f: AddForm, currency: string): Record<string, unknown> | null {
  const cost = amountMinor(f.cost, currency);
  if (f.name.trim() === "" || f.cost.trim() === "" || amountUnread(f.cost, currency) || amountUnread(f.salvage, currency)) return null;
  return {
    name: f.name.trim(),
    category_label: chosenCategory(f.category, f.customCategory) || "Equipment",
    acquisition_cost_minor: cost,
    salvage_value_minor: amountMinor(f.salvage, currency),
    useful_life_months: lifeOf(f.life, 36),
    depreciation_method: f.method,
    placed_in_service_at: dayStartUtc(f.inService),
    notes: f.notes.trim() || null,
  };
}

export type EditForm = AddForm;

export function editFormOf(a: Asset, currency: string, amountText: (minor: number, currency: string) => string): EditForm {
  // The picker lists every category in use, so the asset's own is always a choice.
  return {
    name: a.name,
    category: a.category_label ?? "",
    customCategory: "",
    cost: amountText(a.acquisition_cost_minor, currency),
    salvage: amountText(a.salvage_value_minor, currency),
    life: String(a.useful_life_months),
    method: a.depreciation_method,
    inService: dayOf(a.placed_in_service_at),
    notes: a.notes ?? "",
  };
}

export const COST_ABOVE_ZERO = "Acquisition cost must be greater than zero.";

// The edit form's body, or a refusal: null text for a blank name (refused without a word).
export function editBody(f: EditForm, a: Asset, currency: string): { body: Record<string, unknown> } | { refused: string | null } {
  if (f.name.trim() === "") return { refused: null };
  const cost = amountMinor(f.cost, currency);
  if (cost <= 0) return { refused: COST_ABOVE_ZERO };
  if (amountUnread(f.salvage, currency)) return { refused: AMOUNT_NOT_READ };
  return {
    body: {
      name: f.name.trim(),
      category_label: chosenCategory(f.category, f.customCategory) || a.category_label,
      acquisition_cost_minor: cost,
      salvage_value_minor: f.salvage.trim() === "" ? 0 : amountMinor(f.salvage, currency),
      useful_life_months: lifeOf(f.life, a.useful_life_months),
      depreciation_method: f.method,
      placed_in_service_at: f.inService ? dayStartUtc(f.inService) : a.placed_in_service_at,
      notes: f.notes.trim() || null,
    },
  };
}

export const deleteTitle = (name: string) => `Delete "${name}"?`;
export const DELETE_MESSAGE = "Posted depreciation journals are kept for your books, but the asset itself is removed from the register permanently.";
export const FOOTNOTE = "Retiring keeps history; deleting removes the asset permanently.";
