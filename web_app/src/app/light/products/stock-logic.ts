// Where stock comes from and where it is: the stock-source choice and its
// check, summary and body; quantities in a product's base units; expiry
// labels; purchase-order lines; moves between places; lots and write-offs.
import { formatMoneyExact, formatMoneyMinor, readTypedAmount } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { localDayOf, localNoonIso, localToday, utcToday as utcTodayOf } from "@web/lib/page-kit/days";

export type SourceKind = "opening" | "paid" | "credit" | "purchase_order";

export interface StockSource {
  kind: SourceKind;
  accountId: string;
  supplierName: string;
  purchasedOn: string;
  dueOn: string;
  poId: string;
  poLineId: string;
  poBilled: boolean;
  settlement: "paid" | "credit";
}

export const SOURCE_CHOICES: ReadonlyArray<{ kind: SourceKind; title: string; hint: string }> = [
  { kind: "opening", title: "I already had them", hint: "Stock from before — nothing is paid today" },
  { kind: "paid", title: "I bought them and paid", hint: "Money out, under Inventory" },
  { kind: "credit", title: "I bought them on credit", hint: "A supplier bill to pay later" },
  { kind: "purchase_order", title: "From a purchase order", hint: "Fills this in from the order" },
];

export const SOURCE_TEXT = {
  heading: (n: number) => `Where did these ${n} come from?`,
  headingNoCount: "Where did they come from?",
  order: "Purchase order",
  loadingOrders: "Loading orders…",
  chooseOrder: "Choose an order",
  noOrders: "No open orders",
  line: "Line",
  orderWas: "This order was",
  paid: "Paid",
  onCredit: "Bought on credit",
  paidFrom: "Paid from",
  loadingAccounts: "Loading accounts…",
  chooseAccount: "Choose an account",
  supplier: "Supplier",
  supplierOptional: "Supplier (optional)",
  supplierPlaceholder: "Who you bought from",
  boughtOn: "Bought on",
  payBy: "Pay by (optional)",
  noSupplier: "No supplier",
} as const;

export const SOURCE_ERRORS = {
  line: "Choose the purchase order line these came in on.",
  cost: "Enter what each one cost you — that is what the books record.",
  account: "Choose the account you paid from.",
  supplier: "Say which supplier you owe.",
} as const;

export function utcToday(now: Date = new Date()): string {
  return utcTodayOf(now);
}

export function newSource(kind: SourceKind, now: Date = new Date()): StockSource {
  return { kind, accountId: "", supplierName: "", purchasedOn: utcToday(now), dueOn: "", poId: "", poLineId: "", poBilled: false, settlement: "paid" };
}

const unbilledOrder = (s: StockSource) => s.kind === "purchase_order" && s.poId !== "" && !s.poBilled;
export const paidLike = (s: StockSource) => s.kind === "paid" || (unbilledOrder(s) && s.settlement === "paid");
export const creditLike = (s: StockSource) => s.kind === "credit" || (unbilledOrder(s) && s.settlement === "credit");

// The first rule the choice breaks, or null.
export function checkSource(s: StockSource, unitCostMinor: number): string | null {
  if (s.kind === "purchase_order" && !s.poLineId) return SOURCE_ERRORS.line;
  if ((paidLike(s) || creditLike(s)) && s.kind !== "purchase_order" && !(unitCostMinor > 0)) return SOURCE_ERRORS.cost;
  if (paidLike(s) && !s.accountId) return SOURCE_ERRORS.account;
  if (s.kind === "credit" && s.supplierName.trim() === "") return SOURCE_ERRORS.supplier;
  return null;
}

// A date at 12:00 local time as an ISO UTC timestamp; null without a date.
export function noonIso(day: string): string | null {
  return localNoonIso(day);
}

export interface SourceBody {
  source: SourceKind;
  unit_cost_minor: number;
  money_location_id: string | null;
  supplier_name: string | null;
  occurred_at: string | null;
  due_at?: string | null;
  purchase_order_line_id?: string;
  settlement?: "paid" | "credit";
}

export function sourceBody(s: StockSource, unitCostMinor: number): SourceBody {
  const body: SourceBody = {
    source: s.kind,
    unit_cost_minor: unitCostMinor,
    money_location_id: paidLike(s) ? s.accountId || null : null,
    supplier_name: s.supplierName.trim() || null,
    occurred_at: s.kind === "opening" ? null : noonIso(s.purchasedOn),
  };
  if (creditLike(s)) body.due_at = noonIso(s.dueOn);
  if (s.kind === "purchase_order") body.purchase_order_line_id = s.poLineId;
  if (unbilledOrder(s)) body.settlement = s.settlement;
  return body;
}

export interface OrderLine {
  id: string;
  description: string;
  quantity: number;
  quantity_received: number;
  unit_price_minor: number;
}

export interface PurchaseOrder {
  id: string;
  po_number: string;
  status: string;
  supplier_id: string | null;
  currency: string;
  linked_bill_id: string | null;
  lines: OrderLine[];
}

const OPEN = new Set(["approved", "sent", "partially_received"]);
export const openOrders = (orders: readonly PurchaseOrder[]) => orders.filter((o) => OPEN.has(o.status));
export const outstandingOf = (l: OrderLine) => Math.max(0, Math.round(l.quantity - l.quantity_received));
export const linesToCome = (o: PurchaseOrder) => o.lines.filter((l) => outstandingOf(l) > 0);

export function orderText(o: PurchaseOrder, supplierName: string | null): string {
  const n = o.lines.length;
  return `${o.po_number} · ${supplierName ?? SOURCE_TEXT.noSupplier} · ${n} line${n === 1 ? "" : "s"}`;
}

export function lineText(l: OrderLine, currency: string): string {
  return `${l.description} — ${outstandingOf(l)} to come at ${formatMoneyMinor(l.unit_price_minor, currency)}`;
}

export interface SummaryFacts {
  count: number;
  unitCostMinor: number;
  currency: string;
  accountLabel: string | null;
  poNumber: string | null;
  orderSupplier: string | null;
  linePriceMinor: number | null;
}

// The sentence under the chooser that says what the books will get.
export function sourceSummary(s: StockSource, f: SummaryFacts): string {
  const n = f.count;
  const on = f.poNumber ? ` on ${f.poNumber}` : "";
  if (s.kind === "opening") return `Adds ${n} to stock. Nothing is recorded as money.`;
  if (s.kind === "purchase_order" && !s.poLineId) return "Choose the order and the line these came in on.";
  if (s.kind === "purchase_order" && s.poBilled) return `Marks ${n} received${on}. Its bill is already in the books, so no more money is recorded.`;
  const unit = f.unitCostMinor > 0 ? f.unitCostMinor : (f.linePriceMinor ?? 0);
  if (!(unit > 0)) return SOURCE_ERRORS.cost;
  const amount = formatMoneyExact(unit * n, f.currency);
  if (paidLike(s)) return `Records ${amount} paid${f.accountLabel ? ` from ${f.accountLabel}` : ""} under Inventory${on}.`;
  const supplier = s.supplierName.trim() || f.orderSupplier || "the supplier";
  return `Creates a bill for ${amount} owed to ${supplier}${on}. Pay it from Bills.`;
}

// ---- quantities ----------------------------------------------------------------

const UNIT_WORD: Record<string, string> = { kg: "kg", l: "l", m: "m" };

// Base units as people read them: 2500 at scale 1000 → "2.5 kg"; 7 of a counted product → "7 crates".
export function quantityText(qty: number, scale: number, unit: string, unitLabel: string | null | undefined): string {
  if (scale > 1) {
    const value = Math.round((qty / scale) * 1000) / 1000;
    return `${value}${UNIT_WORD[unit] ? ` ${UNIT_WORD[unit]}` : ""}`;
  }
  const label = (unitLabel ?? "").trim();
  return label ? `${Math.round(qty)} ${label}` : String(Math.round(qty));
}

// A typed quantity in base units: "0.5" at scale 1000 → 500; NaN when unreadable.
export function readQuantity(text: string, scale: number): number {
  const t = text.trim();
  if (!/^\d+(\.\d+)?$/.test(t)) return Number.NaN;
  // decimal digits scaled as text, so 0.1 × 1000 is 100 and not 99.99…
  const [whole, fraction = ""] = t.split(".");
  const digits = Math.round(Math.log10(Math.max(1, scale)));
  if (10 ** digits === scale) {
    const kept = fraction.slice(0, digits).padEnd(digits, "0");
    const rest = fraction.charCodeAt(digits) >= 0x35 ? 1 : 0;
    return Number(whole) * scale + Number(kept || "0") + rest;
  }
  return Math.round(Number(t) * scale);
}

// ---- expiry --------------------------------------------------------------------

export type Tone = "bad" | "warning" | "fine";

export function localMidnight(d: Date): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate());
}

// Whole days from local midnight today to the date; null when unreadable.
export function daysUntil(day: string, now: Date = new Date()): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(day);
  if (!m) return null;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return Math.round((d.getTime() - localMidnight(now).getTime()) / 86_400_000);
}

// "Received {date}" and a movement's date: the local day of the instant.
export const instantDayText = (at: string | null | undefined): string => localDateText(localDayOf(at));

// A new lot's expiry may not be before today, the user's own day.
export const earliestExpiry = (now: Date = new Date()): string => localToday(now);

export function localDateText(day: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(day);
  if (!m) return day;
  return dateFormat(undefined, { day: "numeric", month: "short", year: "numeric" }).format(new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
}

export function expiryLabel(day: string | null | undefined, now: Date = new Date()): { text: string; tone: Tone } {
  const n = day ? daysUntil(day, now) : null;
  if (!day || n === null) return { text: "No expiry", tone: "fine" };
  if (n < 0) return { text: `Expired ${localDateText(day)}`, tone: "bad" };
  if (n === 0) return { text: "Expires today", tone: "bad" };
  if (n <= 30) return { text: `${n} day${n === 1 ? "" : "s"} left`, tone: "warning" };
  return { text: `Expires ${localDateText(day)}`, tone: "fine" };
}

// ---- places and moves ----------------------------------------------------------

export interface PlaceStock {
  branch_id: string | null;
  money_location_id: string;
  money_location_label?: string | null;
  qty: number;
  available_qty?: number | null;
  reserved_qty?: number | null;
}

export const PLACES_TEXT = {
  heading: "Where it is",
  none: "Not held anywhere yet.",
  from: "Move from",
  to: "To",
  choose: "Choose a place",
  howMany: "How many",
  move: "Move",
  moving: "Moving…",
  failed: "Could not move the stock.",
  note: "Moved between locations",
  moved: (n: string, name: string, place: string) => `Moved ${n} ${name} to ${place}.`,
} as const;

export function placeText(p: PlaceStock, label: string, branch: string | null, qtyText: string, shown: (qty: number) => string = String): string {
  const reserved = p.reserved_qty && p.reserved_qty > 0 ? ` · ${shown(p.reserved_qty)} reserved` : "";
  return `${label}${branch ? ` · ${branch}` : ""}: ${qtyText}${reserved}`;
}

export const availableOf = (p: PlaceStock) => p.available_qty ?? Math.max(0, p.qty - (p.reserved_qty ?? 0));

// Why the move cannot go, or null when it can. The count is in stock units
// (g, ml, cm); `shown` writes one in the product's own unit.
export function moveRefusal(from: PlaceStock | null, to: string, count: number, shown: (qty: number) => string = String): string | null {
  if (!from || !to || to === from.money_location_id || !(count > 0)) return "";
  const free = availableOf(from);
  if (count > free) return `Only ${shown(free)} available there.`;
  return null;
}

// ---- lots ----------------------------------------------------------------------

export interface Lot {
  id: string;
  batch_no: string | null;
  expiry_date: string | null;
  qty: number;
  received_at: string;
  cost_price_minor: number | null;
  is_expired: boolean;
}

export interface LotsAnswer {
  track_batches: boolean;
  stock_qty: number;
  sellable_qty: number;
  expired_qty: number;
  untracked_qty: number;
  lots: Lot[];
}

export interface Movement {
  id: string;
  at: string;
  reason: string;
  transaction_id: string | null;
  delta_qty: number;
}

export const MOVE_REASONS: Record<string, string> = {
  restock: "Received into the lot",
  sale: "Sold",
  return: "Back from a returned or cancelled sale",
  expired: "Written off — expired",
  wastage: "Written off — damaged or spoilt",
  recall: "Written off — recalled",
  correction: "Counting correction",
};

export const reasonText = (reason: string) => MOVE_REASONS[reason] ?? reason.replace(/_/g, " ");

export const WRITE_OFF_REASONS: ReadonlyArray<[string, string]> = [
  ["expired", "Expired"],
  ["wastage", "Damaged or spoilt"],
  ["recall", "Recalled by the supplier"],
  ["correction", "Counting correction"],
];

// Lots with stock, soonest expiry first and those without one last; how many finished lots are left out.
export function shownLots(lots: readonly Lot[]): { shown: Lot[]; finished: number } {
  const shown = lots
    .filter((l) => l.qty > 0)
    .sort((a, b) => (a.expiry_date ?? "9999-99-99").localeCompare(b.expiry_date ?? "9999-99-99"));
  return { shown, finished: lots.length - shown.length };
}

export const writeOffReasonFor = (lot: Lot) => (lot.is_expired ? "expired" : "wastage");

export function lotQtyRefusal(qty: number, opening: boolean, untracked: number, untrackedText: string): string | null {
  if (!(qty > 0)) return "";
  if (opening && qty > untracked) return `Only ${untrackedText} is on the shelf without a lot.`;
  return null;
}

export interface LotBody {
  qty: number;
  batch_no: string | null;
  expiry_date: string | null;
  cost_price_minor: number | null;
  opening: boolean;
}

export function lotBody(qty: number, batch: string, expiry: string, costText: string, currency: string, opening: boolean): LotBody {
  return {
    qty,
    batch_no: batch.trim() || null,
    expiry_date: expiry.trim() || null,
    cost_price_minor: costText.trim() === "" ? null : readTypedAmount(costText, currency) ?? 0,
    opening,
  };
}
