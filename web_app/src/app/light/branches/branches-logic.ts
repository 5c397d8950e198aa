// The branches page's rules: the list and figures it reads, its texts, the
// sums across branches and the bodies it sends.
import { formatMoneyCompact } from "@web/lib/page-helpers";
import { numberFormat } from "@ui/shared/intl-format";
import { plural } from "@web/lib/page-kit/count-text";

export interface BranchItem {
  id: string;
  name: string;
  code: string | null;
  is_primary: boolean;
  is_active: boolean;
  stock_location_count: number;
  staff_count: number;
  address: string | null;
}

export interface BranchList {
  is_multi_branch: boolean;
  items: BranchItem[];
  branch_locked?: boolean;
  active_branch_id?: string | null;
  default_branch_id?: string | null;
}

export interface BranchStat {
  branch_id: string;
  currency: string;
  revenue_minor: number;
  expense_minor: number;
  profit_minor: number;
  transaction_count: number;
  stock_units: number;
}

export interface Member {
  user_id: string;
  display_name: string | null;
  role: string | null;
}

export interface TillLocation {
  id: string;
  label: string;
  is_active?: boolean;
  branch_id: string | null;
  branch_name: string | null;
}

export const BRANCHES_PATH = "/branches";
export const STATS_PATH = "/branches/stats?days=30";
export const LOCATIONS_PATH = "/locations/overview";
export const TRANSFERS_HREF = "/light/branches/transfers";
export const suggestCodePath = (name: string) => `/branches/suggest-code?name=${encodeURIComponent(name)}`;
export const membersPath = (id: string) => `/branches/${encodeURIComponent(id)}/members`;
export const makePrimaryPath = (id: string) => `/branches/${encodeURIComponent(id)}/make-primary`;
export const closePath = (id: string) => `/branches/${encodeURIComponent(id)}/close`;
export const attachPath = (locationId: string) => `/branches/locations/${encodeURIComponent(locationId)}`;

export const TEXT = {
  title: "Branches",
  subtitle: "The places this business operates from.",
  eyebrow: "Setup",
  singleTitle: "Running more than one place?",
  singleBody:
    "Open a branch and each place keeps its own stock, tills, staff and profit & loss — while sharing one customer list, one product catalogue and one set of books. It is one business with several shops, not several businesses.",
  openBranch: "Open a branch",
  transfers: "Stock transfers",
  openAnother: "Open another",
  main: "Main",
  closed: "Closed",
  noTill: "No till or drawer is attached yet, so this branch cannot sell or hold stock. Use Tills to attach one.",
  staff: "Staff",
  hideStaff: "Hide staff",
  tills: "Tills",
  hideTills: "Hide tills",
  makeMain: "Make main",
  close: "Close",
  mainNote: "Everything defaults to the main branch, so it cannot be closed. Make another branch the main one first.",
  revenue: "Revenue · 30d",
  spent: "Spent · 30d",
  kept: "Kept · 30d",
  stockUnits: "Stock units",
  none: "—",
  staffTitle: "Who is scoped here",
  noStaff: "Nobody is scoped to this branch. Everyone in the business can see every branch until you scope them to one.",
  tillsTitle: "Tills and drawers",
  tillsBody:
    "A branch sells and holds stock through the accounts attached to it. An account left unattached belongs to the whole business — which is right for a company bank account, and wrong for a shop’s till.",
  attachedHere: "Attached here",
  unattached: "Not attached to any branch",
  detach: "Detach",
  attach: "Attach here",
  working: "…",
  failed: "Something went wrong.",
} as const;

export const FORM = {
  title: "Open a branch",
  name: "Name",
  namePlaceholder: "Ntinda Shop",
  code: "Short code (optional)",
  codePlaceholder: "NTD",
  generate: "Generate",
  asking: "…",
  phone: "Phone (optional)",
  address: "Address (optional)",
  note: "The short code appears on receipts and reports, where the full name will not fit. Type your own, select Generate, or leave it blank and we will work one out.",
  open: "Open branch",
  opening: "Opening…",
  cancel: "Cancel",
  opened: "Branch opened.",
  failed: "Could not open that branch.",
} as const;

export const FIGURES = {
  branches: "Branches",
  revenue: "Revenue · 30 days",
  profit: "Profit · 30 days",
  transactions: "Transactions",
} as const;

export function stayText(items: readonly BranchItem[]): string {
  return `Everything you have now stays exactly where it is, at ${items[0]?.name ?? "your main branch"}.`;
}

export interface BranchForm {
  name: string;
  code: string;
  phone: string;
  address: string;
}

export const EMPTY_FORM: BranchForm = { name: "", code: "", phone: "", address: "" };

export function openBody(f: BranchForm): { name: string; code: string | null; phone: string | null; address: string | null } {
  const opt = (v: string) => v.trim() || null;
  return { name: f.name.trim(), code: opt(f.code), phone: opt(f.phone), address: opt(f.address) };
}

export interface Totals {
  active: number;
  currency: string;
  revenue: string;
  profit: string;
  profitBad: boolean;
  transactions: number;
}

export function totals(items: readonly BranchItem[], stats: readonly BranchStat[]): Totals {
  const currency = stats[0]?.currency || "UGX";
  const sum = (k: "revenue_minor" | "profit_minor" | "transaction_count") => stats.reduce((n, s) => n + (s[k] ?? 0), 0);
  const profit = sum("profit_minor");
  return {
    active: items.filter((b) => b.is_active).length,
    currency,
    revenue: formatMoneyCompact(sum("revenue_minor"), currency),
    profit: formatMoneyCompact(profit, currency),
    profitBad: profit < 0,
    transactions: sum("transaction_count"),
  };
}


export function countLine(active: number): string {
  return `${plural(active, "branch", "branches")}. Everything defaults to the main one. Figures cover the last 30 days.`;
}

export function tillLine(b: BranchItem): string {
  return `${plural(b.stock_location_count, "till", "tills")} · ${b.staff_count} assigned${b.address ? ` · ${b.address}` : ""}`;
}

export interface CardFigures {
  revenue: string;
  spent: string;
  kept: string;
  keptBad: boolean;
  stock: string;
}

export function cardFigures(stat: BranchStat | undefined): CardFigures {
  if (!stat) return { revenue: TEXT.none, spent: TEXT.none, kept: TEXT.none, keptBad: false, stock: TEXT.none };
  return {
    revenue: formatMoneyCompact(stat.revenue_minor, stat.currency),
    spent: formatMoneyCompact(stat.expense_minor, stat.currency),
    kept: formatMoneyCompact(stat.profit_minor, stat.currency),
    keptBad: stat.profit_minor < 0,
    stock: numberFormat("en-US").format(stat.stock_units),
  };
}

export function makeMainAsk(b: BranchItem) {
  return {
    title: `Make ${b.name} the main branch?`,
    message: "Everything that does not name a branch will default here instead — new sales, new staff, new entries. Nothing already recorded moves.",
    confirmLabel: "Make it main",
    done: `${b.name} is now the main branch.`,
  };
}

export function closeAsk(b: BranchItem) {
  return {
    title: `Close ${b.name}?`,
    message:
      "It stops appearing anywhere new can be recorded, and anybody working there is moved back to the whole business. Everything already recorded stays exactly where it is, and you can reopen it later.",
    confirmLabel: "Close branch",
    done: `${b.name} closed.`,
  };
}

export function memberText(m: Member): { name: string; role: string } {
  return { name: m.display_name?.trim() || m.user_id, role: m.role ?? "" };
}

export function locationStatus(l: TillLocation, branchId: string): string {
  if (l.branch_id === branchId) return TEXT.attachedHere;
  if (l.branch_id) return `At ${l.branch_name ?? ""}`.trimEnd();
  return TEXT.unattached;
}

// The overview's locations the page offers: the active ones.
export function activeLocations(answer: unknown): TillLocation[] {
  const list = (answer as { locations?: unknown } | null)?.locations;
  return Array.isArray(list) ? (list as TillLocation[]).filter((l) => l.is_active !== false) : [];
}

export function branchListOf(answer: unknown): BranchList | null {
  const a = answer as Partial<BranchList> | null;
  if (!a || !Array.isArray(a.items)) return null;
  return { ...a, is_multi_branch: a.is_multi_branch === true, items: a.items };
}
