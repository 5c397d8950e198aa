// The bills list's rules: days to due and the due text, tabs and their
// counts, sorting and search, the summary tiles, the CSV and printed list,
// and cancelling several bills in one go.
import type { PrintableDocument } from "@ui/printable/document";
import { longDate } from "@ui/printable/money";
import { csvText } from "@web/lib/csv";
import { amountInputText, amountText, utcDay } from "@web/lib/page-helpers";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import { isOpen, isPending, isVoid, type Bill, type BillRepeat, type BillsWorkspace } from "./bill-form/bill-types";
import { CADENCES, PAGE, TABS, type SortKey, type TabKey } from "./bills-texts";
import { dateFormat } from "@ui/shared/intl-format";
import { rows } from "@web/lib/page-kit/answer";
import { calendarDay } from "@web/lib/page-kit/days";

const DAY = 86_400_000;

export function pageCurrency(workspace: BillsWorkspace | null, business: { base_currency?: string | null } | null): string {
  return workspace?.currency || business?.base_currency || "UGX";
}

function localMidnight(t: Date): number {
  return new Date(t.getFullYear(), t.getMonth(), t.getDate()).getTime();
}

// Whole days from today to the due day, both at local midnight; negative is late.
export function daysToDue(dueAt: string, now: Date): number {
  return Math.round((localMidnight(new Date(dueAt)) - localMidnight(now)) / DAY);
}

// "5 Jan" in the user's locale order of day and month.
export function dayMonth(time: string, locale?: string): string {
  const parts = dateFormat(locale, { day: "numeric", month: "short" }).formatToParts(new Date(time));
  return `${parts.find((p) => p.type === "day")?.value ?? ""} ${parts.find((p) => p.type === "month")?.value ?? ""}`;
}

export function dayMonthYear(time: string, locale?: string): string {
  const year = new Date(time).getFullYear();
  return `${dayMonth(time, locale)} ${year}`;
}

export function dueText(bill: Pick<Bill, "balance_due_minor" | "due_at">, now: Date, locale?: string): string {
  if (bill.balance_due_minor <= 0) return "Paid";
  const days = daysToDue(bill.due_at, now);
  if (days < 0) return `${-days} ${-days === 1 ? "day" : "days"} late`;
  if (days === 0) return "Due today";
  if (days <= 7) return `Due in ${days} ${days === 1 ? "day" : "days"}`;
  return `Due ${dayMonth(bill.due_at, locale)}`;
}

export function inTab(bill: Bill, tab: TabKey, now: Date): boolean {
  switch (tab) {
    case "due":
      return isOpen(bill);
    case "overdue":
      return isOpen(bill) && daysToDue(bill.due_at, now) < 0;
    case "week": {
      const d = daysToDue(bill.due_at, now);
      return isOpen(bill) && d >= 0 && d <= 7;
    }
    case "approval":
      return !isVoid(bill) && isPending(bill);
    case "paid":
      return !isVoid(bill) && bill.balance_due_minor <= 0;
    case "cancelled":
      return isVoid(bill);
    case "all":
      return true;
    case "repeating":
      return false;
  }
}

// Counts over every bill (not the search); only counts above 0 are shown.
// One pass; an open bill's due time is compared with today's midnight and the
// midnight eight days on, which is what its days to due decide.
export function tabCounts(workspace: BillsWorkspace, now: Date): Partial<Record<TabKey, number>> {
  const today = localMidnight(now);
  const dayEight = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 8).getTime();
  const n: Record<TabKey, number> = { due: 0, overdue: 0, week: 0, approval: 0, paid: 0, cancelled: 0, all: 0, repeating: rows(workspace.repeats).length };
  for (const b of rows(workspace.bills)) {
    n.all++;
    if (isVoid(b)) {
      n.cancelled++;
      continue;
    }
    if (isPending(b)) n.approval++;
    if (b.balance_due_minor <= 0) {
      n.paid++;
      continue;
    }
    n.due++;
    const due = Date.parse(b.due_at);
    if (due < today) n.overdue++;
    else if (due < dayEight) n.week++;
  }
  const counts: Partial<Record<TabKey, number>> = {};
  for (const t of TABS) if (n[t.key] > 0) counts[t.key] = n[t.key];
  return counts;
}

export function matchesSearch(bill: Bill, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (q === "") return true;
  return [bill.supplier_name, bill.bill_number, bill.note, bill.expense_category_code].some((f) => (f ?? "").toLowerCase().includes(q));
}

// Everything above turns on the day, not the hour: work on a kept answer is
// kept per day.
const dayOf = (now: Date) => `${now.getFullYear()}-${now.getMonth() + 1}-${now.getDate()}`;

const tabSortedOnce = perAnswer(
  (bills: readonly Bill[], a: { tab: TabKey; sort: SortKey; now: Date }) => visibleBills(bills, a.tab, "", a.sort, a.now),
  (a) => `${a.tab} ${a.sort} ${dayOf(a.now)}`,
);

// A tab's bills in a sort, once per kept answer, tab, sort and day: the page
// opened again on the same copy does not sort again.
export const tabSorted = (bills: readonly Bill[], tab: TabKey, sort: SortKey, now: Date): Bill[] => tabSortedOnce(bills, { tab, sort, now });

// The tab counts, once per kept answer and day.
export const keptTabCounts = perAnswer(tabCounts, dayOf);

// What the search looks through, lower-cased once per bill: the fields matchesSearch reads.
export function searchText(bill: Bill): string {
  return [bill.supplier_name, bill.bill_number, bill.note, bill.expense_category_code].map((f) => (f ?? "").toLowerCase()).join("\n");
}

export interface Searchable {
  bill: Bill;
  text: string;
}

export const searchable = (bills: readonly Bill[]): Searchable[] => bills.map((bill) => ({ bill, text: searchText(bill) }));

// The bills whose search text holds the trimmed, lower-cased search, in order.
export function searchBills(rows: readonly Searchable[], search: string): Bill[] {
  const q = search.trim().toLowerCase();
  const out: Bill[] = [];
  for (const r of rows) if (q === "" || r.text.includes(q)) out.push(r.bill);
  return out;
}

export function visibleRepeats(repeats: readonly BillRepeat[], search: string): BillRepeat[] {
  const q = search.trim().toLowerCase();
  return q === "" ? [...repeats] : repeats.filter((r) => r.supplier_name.toLowerCase().includes(q));
}

const biggest = (b: Bill) => (b.balance_due_minor !== 0 ? b.balance_due_minor : b.total_minor);

// The comparison String.prototype.localeCompare makes, built once.
let collator: Intl.Collator | null = null;
const compareText = (a: string, b: string) => (collator ??= new Intl.Collator()).compare(a, b);

interface Keyed {
  bill: Bill;
  n: number;
  m: number;
  t: string;
}

// Each bill's sort values worked out once, not per comparison; the sort is stable.
export function sortBills(bills: readonly Bill[], sort: SortKey, now: Date): Bill[] {
  const keyed: Keyed[] = bills.map((bill) => {
    switch (sort) {
      case "due":
        return { bill, n: isOpen(bill) ? 0 : 1, m: Date.parse(bill.due_at), t: "" };
      case "biggest":
        return { bill, n: -biggest(bill), m: 0, t: "" };
      case "supplier":
        return { bill, n: 0, m: 0, t: dueText(bill, now) };
      case "newest":
        return { bill, n: -Date.parse(bill.issued_at), m: 0, t: "" };
    }
  });
  if (sort === "supplier") keyed.sort((a, b) => compareText(a.bill.supplier_name, b.bill.supplier_name) || compareText(a.t, b.t));
  else keyed.sort((a, b) => a.n - b.n || a.m - b.m);
  return keyed.map((k) => k.bill);
}

export function visibleBills(bills: readonly Bill[], tab: TabKey, search: string, sort: SortKey, now: Date): Bill[] {
  return sortBills(bills.filter((b) => inTab(b, tab, now) && matchesSearch(b, search)), sort, now);
}

const FACTOR = new Map(CADENCES.map((c) => [c.key, c.monthly]));

// What the running repeats in the page currency cost a month.
export function repeatingMonthly(repeats: readonly BillRepeat[], currency: string): number {
  return repeats
    .filter((r) => r.status === "active" && r.currency === currency)
    .reduce((s, r) => s + Math.round(r.amount_minor * (FACTOR.get(r.cadence) ?? 0)), 0);
}

export function tileFigures(workspace: BillsWorkspace | null, currency: string): number[] {
  return [
    workspace?.outstanding_minor ?? 0,
    workspace?.overdue_minor ?? 0,
    workspace?.due_this_week_minor ?? 0,
    workspace?.pending_approval_minor ?? 0,
    repeatingMonthly(rows(workspace?.repeats), currency),
  ];
}

export function headingLine(workspace: BillsWorkspace | null): string {
  if (!workspace) return PAGE.headingBefore;
  return PAGE.headingLine(workspace.unpaid_count ?? 0, workspace.overdue_count ?? 0);
}

export const CSV_HEADER = ["Bill", "Supplier", "Their number", "Issued", "Due", "Status", "Total", "Paid", "Owed", "Category", "Repeats", "Note"] as const;

export function billsCsv(bills: readonly Bill[], repeats: readonly BillRepeat[], currency: string): string {
  const labels = new Map(repeats.map((r) => [r.id, r.cadence_label]));
  const rows = bills.map((b) => [
    b.bill_number,
    b.supplier_name,
    b.supplier_reference ?? "",
    calendarDay(b.issued_at),
    calendarDay(b.due_at),
    isVoid(b) ? (b.void_reason ? `Cancelled: ${b.void_reason}` : "Cancelled") : b.status,
    amountInputText(b.total_minor, currency),
    amountInputText(b.amount_paid_minor, currency),
    amountInputText(b.balance_due_minor, currency),
    b.expense_category_code ?? "",
    b.repeat_id ? (labels.get(b.repeat_id) ?? "yes") : "",
    b.note ?? "",
  ]);
  return csvText(CSV_HEADER, rows, "all");
}

export const csvFileName = (tab: TabKey, now: Date) => `bills-${tab}-${utcDay(now)}.csv`;

export function printStatus(b: Bill, now: Date): string {
  if (isVoid(b)) return "Cancelled";
  if (b.balance_due_minor <= 0) return "Paid";
  if (b.amount_paid_minor > 0) return "Part paid";
  if (Date.parse(b.due_at) < now.getTime()) return "Late";
  return "Unpaid";
}

export function billListDocument(bills: readonly Bill[], tab: TabKey, currency: string, business: BusinessRecord | null, now: Date): PrintableDocument {
  const tabLabel = TABS.find((t) => t.key === tab)?.label ?? "";
  const heading = `Bills — ${tabLabel}`;
  const printed = longDate(now);
  const owed = bills.filter((b) => !isVoid(b)).reduce((s, b) => s + b.balance_due_minor, 0);
  return {
    title: `${heading} — ${printed}`,
    heading,
    facts: [
      { label: "Printed", value: printed },
      { label: "Bills", value: bills.length },
    ],
    columns: [
      { label: "Bill" }, { label: "Supplier" }, { label: "Dated" }, { label: "Due" }, { label: "Status" },
      { label: `Total (${currency})`, align: "right" }, { label: `Owed (${currency})`, align: "right" },
    ],
    rows: bills.map((b) => [b.bill_number, b.supplier_name, longDate(b.issued_at), longDate(b.due_at), printStatus(b, now), amountText(b.total_minor, currency), amountText(b.balance_due_minor, currency)]),
    totals: [{ label: "Owed on these", value: amountText(owed, currency), strong: true }],
    business: business
      ? { name: business.name, phone: business.phone ?? null, vat_number: business.vat_number ?? business.tin ?? null, branding: business.branding ? { logo_url: business.branding.logo_url ?? null } : null }
      : { name: "" },
  };
}

export interface CancelOutcome {
  done: number;
  failures: string[];
}

// One call per bill, in the order chosen; a refusal without a message reads "refused".
export async function cancelBills(
  bills: readonly Bill[],
  send: (bill: Bill) => Promise<{ ok: true } | { ok: false; error: string | null }>,
): Promise<CancelOutcome> {
  let done = 0;
  const failures: string[] = [];
  for (const b of bills) {
    const r = await send(b);
    if (r.ok) done += 1;
    else failures.push(`${b.bill_number}: ${r.error || PAGE.refused}`);
  }
  return { done, failures };
}

export function cancelledNotice(o: CancelOutcome): string | null {
  return o.done > 0 ? PAGE.cancelled(o.done) : null;
}

export function cancelledError(o: CancelOutcome): string | null {
  return o.failures.length > 0 ? o.failures.join(" · ") : null;
}

// Menu labels are cut to 48 characters.
export function menuLabel(text: string): string {
  return text.length > 48 ? `${text.slice(0, 47)}…` : text;
}

// A bill may be chosen for paying: something owed, no approval pending.
export function choosable(b: Bill): boolean {
  return isOpen(b) && !isPending(b);
}

export function payable(b: Bill): boolean {
  return b.balance_due_minor > 0 && !isPending(b) && !isVoid(b);
}

export const noPaymentOn = (b: Bill) => b.payments.length === 0 && b.amount_paid_minor <= 0;

// "2 Jan 2027" in printed-looking short form for rows.
export function shortDate(time: string | null | undefined): string {
  if (!time) return "";
  return dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(new Date(time));
}

// The bill id a queued write's path names.
export function billIdOfPath(path: string): string | null {
  const m = /^\/bills\/([^/?]+)(?:\/|$)/.exec(path);
  if (!m || ["workspace", "payment-run", "payment-schedules", "repeats", "suppliers"].includes(m[1]!)) return null;
  return decodeURIComponent(m[1]!);
}
