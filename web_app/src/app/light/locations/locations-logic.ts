// The locations page's texts and rules: kinds, figures, the table's cells,
// the create and editor bodies, the removal dialog's sentences and the
// categories' lists.
import { formatMoneyMinor, readTypedAmount, wordsForCode } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";
import { plural } from "@web/lib/page-kit/count-text";

export type Kind = "cash" | "mobile_money" | "bank" | "card";

export interface LocationHealth {
  status_label: string;
  transaction_count: number;
  total_in_minor: number;
  total_out_minor: number;
  last_activity_at: string | null;
  days_since_activity: number | null;
  top_category_code: string | null;
}

export interface MoneyRail {
  id: string;
  label: string;
  type: string;
  provider_name: string | null;
  currency: string;
  balance_minor: number;
  balance_in_base_minor: number | null;
  is_active: boolean;
  health: LocationHealth;
}

export interface Overview {
  currency?: string | null;
  locations: MoneyRail[];
}

export interface RemovalPlan {
  needs_transfer: boolean;
  balance_minor: number;
  location: { currency: string };
  targets: { id: string; label: string; currency: string; same_currency: boolean }[];
  outcome: string;
  history_count: number;
  history: Record<string, number>;
  blockers: string[];
  can_proceed: boolean;
}

export interface TxCategory {
  id: string;
  name: string;
  code: string;
  direction: "income" | "expense" | "both";
  is_active: boolean;
}

export const OVERVIEW_PATH = "/locations/overview";
export const CATEGORIES_PATH = "/businesses/current/categories?include_inactive=true";

export const KINDS: { type: Kind; label: string; hint: string; name: string; provider: string; icon: string }[] = [
  { type: "cash", label: "Cash box", hint: "Physical notes and coins kept on-site.", name: "e.g. Main cash drawer", provider: "Optional", icon: "C" },
  { type: "mobile_money", label: "Mobile wallet", hint: "Digital wallet — M-Pesa, PayPal, Venmo, Wave, etc.", name: "e.g. M-Pesa float", provider: "e.g. M-Pesa, Wave, PayPal", icon: "M" },
  { type: "bank", label: "Bank account", hint: "Any bank or financial institution account.", name: "e.g. First National Bank", provider: "e.g. Chase, Barclays", icon: "B" },
  { type: "card", label: "Card / terminal", hint: "Card takings — Interac, Visa/Mastercard, Stripe, Square, PayPal.", name: "e.g. Interac debit terminal", provider: "e.g. Moneris, Stripe, Square", icon: "T" },
];

export const kindOf = (type: string) => KINDS.find((k) => k.type === type) ?? null;

export const TEXTS = {
  title: "Locations",
  subtitle: "Where money lives: cash boxes, mobile wallets, bank accounts and cards. Every transaction belongs to one, so each balance stays true.",
  accounts: "Accounts",
  categories: "Categories",
  all: "All",
  importBalances: "Import balances",
  add: "Add location",
  cancel: "Cancel",
  loading: "Loading locations…",
  noneOfKind: "None of this kind",
  noLocations: "No locations yet",
  noLocationsHint: "Add a cash box, a mobile wallet or a bank account to start.",
  inactive: "Inactive",
  edit: "Edit",
  close: "Close",
} as const;

export const COLUMNS = ["Account", "Kind", "Balance", "In", "Out", "Entries", "Last activity", "Top category", ""] as const;

export const baseCurrencyOf = (o: Pick<Overview, "currency"> | null) => o?.currency || "USD";

export function kindCounts(locations: readonly MoneyRail[]): Partial<Record<Kind, number>> {
  const counts: Partial<Record<Kind, number>> = {};
  for (const l of locations) if (kindOf(l.type)) counts[l.type as Kind] = (counts[l.type as Kind] ?? 0) + 1;
  return counts;
}

export interface Figure {
  label: string;
  value: string;
  note: string | null;
}

// Live balance adds each location's base amount, or its own amount when it has none.
export function figures(locations: readonly MoneyRail[], base: string): Figure[] {
  const live = locations.reduce((n, l) => n + (l.balance_in_base_minor ?? l.balance_minor), 0);
  const dormant = locations.filter((l) => l.health.status_label === "Dormant").length;
  const inactive = locations.filter((l) => !l.is_active).length;
  return [
    { label: "Live balance", value: formatMoneyMinor(live, base), note: locations.length >= 2 ? `All accounts, in ${base}` : null },
    { label: "Accounts", value: String(locations.length), note: null },
    { label: "Dormant", value: String(dormant), note: dormant > 0 ? "No activity for a while" : "All in use" },
    { label: "Inactive", value: String(inactive), note: inactive > 0 ? "Switched off" : "None" },
  ];
}

export function kindLine(l: MoneyRail): string {
  const kind = kindOf(l.type)?.label ?? wordsForCode(l.type);
  return `${kind}${l.provider_name ? ` · ${l.provider_name}` : ""} · ${l.currency}`;
}

// "≈ {base amount}" for a location in another currency; null when none is known.
export function baseLine(l: MoneyRail, base: string, stale: boolean): string | null {
  if (l.currency === base || l.balance_in_base_minor === null) return null;
  return `≈ ${formatMoneyMinor(l.balance_in_base_minor, base)}${stale ? " (est.)" : ""}`;
}

export const lastActivity = (h: LocationHealth) => (h.days_since_activity === null || h.last_activity_at === null ? "Never" : `${h.days_since_activity}d ago`);
export const topCategory = (h: LocationHealth) => (h.top_category_code ? wordsForCode(h.top_category_code) : "—");

// ---- create -----------------------------------------------------------------

export interface CreateForm {
  type: Kind;
  label: string;
  provider: string;
  currency: string;
  withStart: boolean;
  start: string;
}

export const emptyCreateForm = (): CreateForm => ({ type: "cash", label: "", provider: "", currency: "", withStart: false, start: "" });

export const currencyField = (typed: string) => typed.toUpperCase().replace(/[^A-Z]/g, "").slice(0, 3);

export function createBody(f: CreateForm): Record<string, unknown> | null {
  if (f.label.trim() === "") return null;
  const currency = f.currency.trim().toUpperCase() || "USD";
  if (f.withStart && amountUnread(f.start, currency)) return null;
  return {
    label: f.label.trim(),
    type: f.type,
    provider_name: f.provider.trim() || null,
    currency,
    starting_balance_minor: f.withStart && f.start.trim() !== "" ? (readTypedAmount(f.start, currency) ?? 0) : 0,
  };
}

export const CREATE_TEXTS = {
  title: "New location",
  subtitle: "Add a money rail",
  intro: "Locations are where your money lives — cash drawers, mobile wallets, card terminals or bank accounts. Give each one a name that matches how you operate.",
  name: "Location name *",
  provider: "Provider / bank name",
  currency: "Currency (ISO code)",
  currencyPlaceholder: "USD, EUR, KES, GHS…",
  start: "Add starting balance",
  startHint: "Set an opening balance if this location already has money in it.",
  withStart: "Opening balance will be set — transactions will update it from there.",
  noStart: "Balance starts at zero — transactions will update it automatically.",
  create: "Create location",
  creating: "Creating…",
  failed: "Could not create location.",
} as const;

// ---- editor -----------------------------------------------------------------

export const editTitle = (label: string) => `Edit ${label}`;

export function fixedKindText(kindLabel: string, n: number): string {
  const posted = n === 1 ? "1 transaction has" : `${n} transactions have`;
  return `${kindLabel} — fixed now that ${posted} been posted here. Those entries already sit in the ledger account for this kind of location, so changing it would leave the books disagreeing with the label. Create the new location and move the balance across instead.`;
}

export function saveBody(l: MoneyRail, label: string, provider: string, type: string): Record<string, unknown> {
  const body: Record<string, unknown> = { label: label.trim() || l.label, provider_name: provider.trim() || null };
  if (l.health.transaction_count === 0 && type !== l.type) body.type = type;
  return body;
}

export const EDIT_TEXTS = {
  kind: "Kind of location",
  save: "Save changes",
  saving: "Saving…",
  saveFailed: "Could not save changes.",
  deactivate: "Deactivate",
  reactivate: "Reactivate",
  statusFailed: "Could not update status.",
  adjust: "Adjust starting balance",
  adjustText: "No transactions have been recorded yet, so the opening balance can still be corrected. This sets the exact amount this location started with.",
  update: "Update balance",
  updating: "Updating…",
  adjustFailed: "Could not adjust starting balance.",
  remove: "Remove this location",
  providerPlaceholder: "Provider name (optional)",
} as const;

export const balanceUpdated = (currency: string, amount: string) => `Starting balance updated to ${currency} ${amount}.`;
export const editorFooter = (currency: string) => `Currency: ${currency} · Deactivating hides this location from new transactions but keeps all history.`;

// ---- removal ------------------------------------------------------------------

export const removeTitle = (label: string) => `Remove ${label}`;
export const REMOVAL_TEXTS = {
  checking: "Checking what this would do…",
  planFailed: "Could not work out what this would do.",
  step1: "Step 1 · The money",
  step2: "Step 2 · What happens to the location",
  noTargets: "There is no other active location to move it to.",
  nothingToMove: "Nothing to move — the balance is zero.",
  deleted: "Deleted for good. Nothing in your books refers to it, so it can go completely — this is the “created it by mistake” case.",
  working: "Working…",
  failed: "That did not go through.",
} as const;

export function preselectedTarget(plan: RemovalPlan): string | null {
  return (plan.targets.find((t) => t.same_currency) ?? plan.targets[0])?.id ?? null;
}

export const targetLabel = (t: RemovalPlan["targets"][number]) => `${t.label} · ${t.currency}${t.same_currency ? "" : " (different currency)"}`;

export const moneyToMove = (amount: string) =>
  `This location still holds ${amount}. It has to go somewhere — choose where, and VEK records a real transfer so the books stay balanced.`;

const moves = (p: RemovalPlan) => p.needs_transfer;
const deletes = (p: RemovalPlan) => p.outcome === "delete" && !moves(p);

export function outcomeText(p: RemovalPlan): string {
  if (deletes(p)) return REMOVAL_TEXTS.deleted;
  const refer = p.history_count > 0 ? `${plural(p.history_count, "record")} in your books still refer${p.history_count === 1 ? "s" : ""} to it` : "Moving the balance records a transfer against it";
  return `Archived, not deleted. ${refer}, and those entries have to keep pointing somewhere. It disappears from new transactions and every figure it is part of stays exactly as it is.`;
}

export const historyLines = (p: RemovalPlan) => Object.entries(p.history).map(([kind, n]) => `${kind.replace(/_/g, " ")}: ${n}`);

export function tickText(p: RemovalPlan, amount: string): string {
  const end = deletes(p) ? "this location will be deleted permanently." : "this location will be archived.";
  return moves(p) ? `I understand ${amount} will be moved, and ${end}` : `I understand ${end}`;
}

export function removeButton(p: RemovalPlan): string {
  if (moves(p)) return p.outcome === "delete" ? "Move the money and remove" : "Move the money and archive";
  return deletes(p) ? "Delete permanently" : "Archive this location";
}

export function mayRemove(p: RemovalPlan, ticked: boolean, target: string | null): boolean {
  return p.can_proceed && ticked && (!moves(p) || (target !== null && p.targets.some((t) => t.id === target)));
}

export const removeBody = (p: RemovalPlan, target: string | null): Record<string, unknown> => (moves(p) ? { transfer_to_location_id: target } : {});

// ---- categories ------------------------------------------------------------------

export const CATEGORY_TEXTS = {
  eyebrow: "Category control",
  title: "Manage transaction categories",
  intro:
    "Categories tag every transaction so you can filter, report, and analyze by type of activity. Add your own — product sales, rent, staff costs, supplier payments — whatever fits your business. Disable any that do not apply.",
  income: "Income categories",
  expense: "Expense categories",
  add: "+ Add",
  disable: "Disable",
  enable: "Enable",
  loading: "Loading categories…",
  form: "New category",
  direction: "Direction",
  name: "Name *",
  code: "Code (optional)",
  codePlaceholder: "auto-generated",
  create: "Create category",
  saving: "Saving…",
  failed: "Could not create category.",
} as const;

export type Direction = "income" | "expense";

export const categoriesFor = (all: readonly TxCategory[], d: Direction) => all.filter((c) => c.direction === d || c.direction === "both");
export const activeLine = (list: readonly TxCategory[]) => `${list.filter((c) => c.is_active).length} active`;
export const noCategories = (d: Direction) => `No ${d} categories yet. Add one above.`;
export const namePlaceholder = (d: Direction) => (d === "income" ? "e.g. Product sales" : "e.g. Rent & utilities");

// Lower case, and anything but a–z, 0–9 and "_" turned into "_".
export const categoryCode = (typed: string) => typed.toLowerCase().replace(/[^a-z0-9_]/g, "_");

export function categoryBody(name: string, direction: Direction, code: string): Record<string, unknown> | null {
  if (name.trim() === "") return null;
  const c = categoryCode(code.trim());
  return { name: name.trim(), direction, ...(c === "" ? {} : { code: c }) };
}
