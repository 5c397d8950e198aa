// The suppliers page's rules: tabs, search, the figures of an opened
// supplier, the row's texts, request bodies, the CSV and the printed list.
import type { Cell, PrintableDocument } from "@ui/printable/document";
import { amountText, formatMoneyMinor, plainAmount, readTime, relativeTimeText, utcDay } from "@web/lib/page-helpers";
import { printedDay, shortDay } from "@web/lib/page-kit/day-text";
import { csvText } from "@web/lib/csv";

export interface SupplierSummary {
  supplier_id: string | null;
  supplier_name: string;
  contact_person?: string | null;
  phone?: string | null;
  email?: string | null;
  payment_terms_days?: number | null;
  bill_count?: number;
  total_billed_minor?: number;
  outstanding_minor?: number;
  overdue_minor?: number;
  overdue_bill_count?: number;
  due_this_week_minor?: number;
  is_active?: boolean;
  recent_activity_at?: string | null;
}

export interface WorkspaceBill {
  id: string;
  bill_number: string;
  supplier_id?: string | null;
  supplier_name: string;
  issued_at: string;
  due_at: string;
  status: string;
  total_minor: number;
  amount_paid_minor?: number;
  balance_due_minor?: number;
  payments?: { occurred_at: string }[];
}

export interface SuppliersWorkspace {
  currency?: string;
  outstanding_minor?: number;
  suppliers?: SupplierSummary[];
  bills?: WorkspaceBill[];
}

export const WORKSPACE_PATH = "/bills/workspace";

export type TabKey = "owing" | "overdue" | "active" | "archived" | "all";
export const TABS: { key: TabKey; label: string }[] = [
  { key: "owing", label: "You owe" },
  { key: "overdue", label: "Late" },
  { key: "active", label: "Active" },
  { key: "archived", label: "Archived" },
  { key: "all", label: "All" },
];

const owed = (s: SupplierSummary) => s.outstanding_minor ?? 0;
const isActive = (s: SupplierSummary) => s.is_active !== false;

export function inTab(s: SupplierSummary, tab: TabKey): boolean {
  switch (tab) {
    case "owing":
      return owed(s) > 0;
    case "overdue":
      return (s.overdue_bill_count ?? 0) > 0;
    case "active":
      return isActive(s);
    case "archived":
      return !isActive(s);
    default:
      return true;
  }
}

// Counts over every supplier; a tab with none shows no count.
export function tabCounts(all: readonly SupplierSummary[]): Partial<Record<TabKey, number>> {
  const counts: Partial<Record<TabKey, number>> = {};
  for (const t of TABS) {
    const n = all.filter((s) => inTab(s, t.key)).length;
    if (n > 0) counts[t.key] = n;
  }
  return counts;
}

export function matchesSearch(s: SupplierSummary, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (!q) return true;
  return [s.supplier_name, s.contact_person, s.phone, s.email].some((v) => (v ?? "").toLowerCase().includes(q));
}

export function shownSuppliers(all: readonly SupplierSummary[], tab: TabKey, search: string): SupplierSummary[] {
  return all.filter((s) => inTab(s, tab) && matchesSearch(s, search));
}

export const pageCurrency = (ws: SuppliersWorkspace | null, base: string | null | undefined) => ws?.currency || base || "UGX";

export function headingLine(ws: SuppliersWorkspace | null, currency: string): string {
  if (!ws) return "Who you buy from, and what you owe them.";
  return `${(ws.suppliers ?? []).length} on your books · ${formatMoneyMinor(ws.outstanding_minor ?? 0, currency)} owed`;
}

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

export function billsOf(s: SupplierSummary, bills: readonly WorkspaceBill[]): WorkspaceBill[] {
  return bills.filter((b) => (s.supplier_id && b.supplier_id ? b.supplier_id === s.supplier_id : sameName(b.supplier_name, s.supplier_name)));
}

const balanceOf = (b: WorkspaceBill) => b.balance_due_minor ?? b.total_minor - (b.amount_paid_minor ?? 0);
const DAY = 86_400_000;

export interface SupplierFigures {
  boughtThisYear: number;
  paidThisYear: number;
  billsInAll: number;
  // rounded mean days from a bill to its last payment; null without a paid bill
  usuallyPaysIn: number | null;
}

export function supplierFigures(bills: readonly WorkspaceBill[], now: Date = new Date()): SupplierFigures {
  const live = bills.filter((b) => b.status !== "void");
  const yearStart = new Date(now.getFullYear(), 0, 1).getTime();
  const thisYear = live.filter((b) => (readTime(b.issued_at)?.getTime() ?? -Infinity) >= yearStart);
  const waits: number[] = [];
  for (const b of live) {
    const paid = (b.payments ?? []).map((p) => readTime(p.occurred_at)?.getTime()).filter((t): t is number => t !== undefined);
    const issued = readTime(b.issued_at)?.getTime();
    if (balanceOf(b) > 0 || paid.length === 0 || issued === undefined) continue;
    waits.push(Math.max(0, Math.round((Math.max(...paid) - issued) / DAY)));
  }
  return {
    boughtThisYear: thisYear.reduce((n, b) => n + b.total_minor, 0),
    paidThisYear: thisYear.reduce((n, b) => n + (b.amount_paid_minor ?? 0), 0),
    billsInAll: live.length,
    usuallyPaysIn: waits.length ? Math.round(waits.reduce((a, b) => a + b, 0) / waits.length) : null,
  };
}

export const daysText = (n: number | null) => (n === null ? "—" : `${n} ${n === 1 ? "day" : "days"}`);

// Bills with something owed, soonest due first.
export function openBills(bills: readonly WorkspaceBill[]): WorkspaceBill[] {
  return bills
    .filter((b) => b.status !== "void" && balanceOf(b) > 0)
    .sort((a, b) => (readTime(a.due_at)?.getTime() ?? 0) - (readTime(b.due_at)?.getTime() ?? 0));
}

export const openBillText = (b: WorkspaceBill) => `${b.bill_number} · due ${shortDay(b.due_at)}`;
export const openBillAmount = (b: WorkspaceBill, currency: string) => formatMoneyMinor(balanceOf(b), currency);

// The line under a row's name.
export function contactLine(s: SupplierSummary, now: Date = new Date()): string {
  const parts: string[] = [];
  if (s.contact_person) parts.push(s.contact_person);
  if (s.phone) parts.push(s.phone);
  if ((s.payment_terms_days ?? 0) > 0) parts.push(`${s.payment_terms_days}-day terms`);
  if (s.recent_activity_at && readTime(s.recent_activity_at)) {
    const r = relativeTimeText(s.recent_activity_at, now);
    parts.push(`last ${r.charAt(0).toLowerCase()}${r.slice(1)}`);
  }
  return parts.length ? parts.join(" · ") : "No contact details yet";
}

// What stands under the amount owed: what is late, else what falls due this week.
export function dueLine(s: SupplierSummary, currency: string): string | null {
  if ((s.overdue_minor ?? 0) > 0) return `${formatMoneyMinor(s.overdue_minor ?? 0, currency)} late`;
  if ((s.due_this_week_minor ?? 0) > 0) return `${formatMoneyMinor(s.due_this_week_minor ?? 0, currency)} due this week`;
  return null;
}

export function badges(s: SupplierSummary): string[] {
  const out: string[] = [];
  if ((s.overdue_bill_count ?? 0) > 0) out.push(`${s.overdue_bill_count} late`);
  if (!isActive(s)) out.push("Inactive");
  return out;
}

const q = encodeURIComponent;
export const LINKS = {
  newBill: (name: string) => `/light/bills?new=${q(name)}`,
  theirBills: (name: string) => `/light/bills?supplier=${q(name)}&f=all`,
  whatIsOwed: (name: string) => `/light/bills?supplier=${q(name)}`,
  statement: (name: string) => `/light/bills/statement?supplier=${q(name)}`,
  order: (id: string) => `/light/purchase-orders?supplier=${q(id)}`,
};

export interface SupplierFields {
  name: string;
  contact_person: string;
  phone: string;
  email: string;
  terms: string;
}

export function fieldsOf(s: SupplierSummary | null): SupplierFields {
  return {
    name: s?.supplier_name ?? "",
    contact_person: s?.contact_person ?? "",
    phone: s?.phone ?? "",
    email: s?.email ?? "",
    terms: s && typeof s.payment_terms_days === "number" ? String(s.payment_terms_days) : "",
  };
}

// A whole number of days; 0 when it is not a number, never below 0.
export function termsDays(text: string): number {
  const n = Number(text.trim());
  return Number.isFinite(n) ? Math.max(0, Math.trunc(n)) : 0;
}

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());

export function detailsBody(f: SupplierFields) {
  return { contact_person: orNull(f.contact_person), phone: orNull(f.phone), email: orNull(f.email), payment_terms_days: termsDays(f.terms) };
}

export function createBody(f: SupplierFields) {
  return { name: orNull(f.name), ...detailsBody(f) };
}

export const TEXT = {
  title: "Suppliers",
  newSupplier: "New supplier",
  importLabel: "Import suppliers",
  exportCsv: "Export CSV",
  printList: "Print list",
  search: "Search name, contact or number",
  loading: "Loading your suppliers…",
  addSupplier: "Add a supplier",
  details: "Details",
  addDetails: "Add details",
  didNotSave: "That did not save.",
  nothingOwed: "Nothing owed to them right now.",
  loadWhat: "your suppliers",
  preparing: "Preparing the list…",
  archiveDetail: "Off your active list and out of the pickers. Their bills, payments and statement stay; restore them any time from Archived.",
  termsHint: "Used to work out when a bill from them is due.",
  phonePlaceholder: "+256 772 123456",
} as const;

export function emptyState(search: string, tab: TabKey): { title: string; detail: string } {
  if (search.trim()) return { title: "Nobody matches", detail: "Try a different name or number." };
  if (tab === "owing") return { title: "You owe nobody", detail: "Every bill on your books is paid." };
  return { title: "No suppliers yet", detail: "Add the people you buy from, and their bills will gather under them." };
}

export function dialogTitle(s: SupplierSummary | null): string {
  if (!s) return "Add a supplier";
  return s.supplier_id ? s.supplier_name : `Add details for ${s.supplier_name}`;
}

export const NOTICES = {
  added: (name: string) => `${name} added.`,
  saved: "Supplier saved.",
  archived: (name: string) => `${name} archived.`,
  restored: (name: string) => `${name} is active again.`,
};

const CSV_HEADER = ["Supplier", "Contact", "Phone", "Email", "Terms (days)", "Bills", "Billed in all", "Owed", "Late", "Status"];

export function suppliersCsv(rows: readonly SupplierSummary[], currency: string): string {
  return csvText(
    CSV_HEADER,
    rows.map((s) => [
      s.supplier_name,
      s.contact_person ?? "",
      s.phone ?? "",
      s.email ?? "",
      s.payment_terms_days ?? 0,
      s.bill_count ?? 0,
      plainAmount(s.total_billed_minor ?? 0, currency),
      plainAmount(owed(s), currency),
      plainAmount(s.overdue_minor ?? 0, currency),
      isActive(s) ? "Active" : "Archived",
    ]),
    "all",
  );
}

export const csvFileName = (now: Date) => `suppliers-${utcDay(now)}.csv`;

export interface PrintBusiness {
  name?: string | null;
  phone?: string | null;
  vat_number?: string | null;
  branding?: { logo_url?: string | null } | null;
}

export function suppliersDocument(rows: readonly SupplierSummary[], currency: string, business: PrintBusiness | null, now: Date): PrintableDocument {
  const printed = printedDay(now);
  const code = currency.toUpperCase();
  const terms = (n: number | null | undefined) => (n && n > 0 ? `${n} days` : "On receipt");
  const body: Cell[][] = rows.map((s) => [
    s.supplier_name,
    [s.contact_person, s.email].filter((v) => v).join(" · "),
    s.phone ?? "",
    terms(s.payment_terms_days),
    amountText(owed(s), currency),
    (s.overdue_minor ?? 0) > 0 ? amountText(s.overdue_minor ?? 0, currency) : "—",
  ]);
  return {
    title: `Suppliers — ${printed}`,
    heading: "Suppliers",
    facts: [
      { label: "Printed", value: printed },
      { label: "Suppliers", value: rows.length },
    ],
    columns: [
      { label: "Supplier" },
      { label: "Contact" },
      { label: "Phone" },
      { label: "Terms" },
      { label: `Owed (${code})`, align: "right" },
      { label: `Late (${code})`, align: "right" },
    ],
    rows: body,
    totals: [{ label: "Owed to all", value: amountText(rows.reduce((n, s) => n + owed(s), 0), currency), strong: true }],
    business: { name: business?.name ?? "", phone: business?.phone ?? null, vat_number: business?.vat_number ?? null, branding: business?.branding ?? null },
  };
}

const EDIT_PATH = /^\/bills\/suppliers\/([^/?]+)$/;

// The supplier a queued write changes, for the rows waiting on this computer.
export function supplierOfPath(path: string): string | null {
  const m = EDIT_PATH.exec(path);
  return m?.[1] ? decodeURIComponent(m[1]) : null;
}
