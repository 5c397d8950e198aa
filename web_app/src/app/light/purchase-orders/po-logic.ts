// The purchase orders page's rules: status words and tabs, quantities, the
// summary, search, receiving, the order form's total and body, order again,
// ordering what is low, and the CSV rows.
import { csvText } from "@web/lib/csv";
import { amountInputText, readTypedAmount } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";
import type { BillChoice, FormLine, OrderBody, OrderDraft, OrderLine, PurchaseOrder, StockProduct } from "./po-types";
import { dateFormat } from "@ui/shared/intl-format";
import { dayOf, localNoonIso, utcDayOf, utcToday } from "@web/lib/page-kit/days";

export const STATUS_WORDS: Record<string, string> = {
  draft: "Draft",
  approved: "Approved",
  sent: "Sent to supplier",
  partially_received: "Part received",
  received: "Received",
  closed: "Closed",
  cancelled: "Cancelled",
};

export const statusWord = (status: string): string => STATUS_WORDS[status] ?? status;

export type TabKey = "to_send" | "awaiting" | "received" | "all";

export const TABS: ReadonlyArray<{ key: TabKey; label: string; statuses: readonly string[] | null }> = [
  { key: "to_send", label: "To send", statuses: ["draft", "approved"] },
  { key: "awaiting", label: "Awaiting goods", statuses: ["sent", "partially_received"] },
  { key: "received", label: "Received", statuses: ["received", "closed"] },
  { key: "all", label: "All", statuses: null },
];

export const DEFAULT_TAB: TabKey = "awaiting";

export function inTab(order: PurchaseOrder, tab: TabKey): boolean {
  const statuses = TABS.find((t) => t.key === tab)?.statuses ?? null;
  return statuses === null || statuses.includes(order.status);
}

// 5 → "5", 2.5 → "2.5", 1.125 → "1.13", 2.999 → "3".
export function quantityText(n: number): string {
  if (!Number.isFinite(n)) return "0";
  if (Number.isInteger(n)) return String(n);
  return n.toFixed(2).replace(/0+$/, "").replace(/\.$/, "");
}

// "17 December 2026", in local time.
export function longDate(time: string | null | undefined): string {
  if (!time) return "";
  const d = new Date(time);
  if (Number.isNaN(d.getTime())) return "";
  return dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric" }).format(d);
}

const isAwaiting = (o: PurchaseOrder) => o.status === "sent" || o.status === "partially_received";

export interface Summary {
  onOrderMinor: number;
  awaiting: number;
  partReceived: number;
  drafts: number;
}

export function summaryOf(orders: readonly PurchaseOrder[]): Summary {
  const awaiting = orders.filter(isAwaiting);
  return {
    onOrderMinor: awaiting.reduce((s, o) => s + o.total_minor, 0),
    awaiting: awaiting.length,
    partReceived: orders.filter((o) => o.status === "partially_received").length,
    drafts: orders.filter((o) => o.status === "draft").length,
  };
}

export function matchesSearch(order: PurchaseOrder, typed: string): boolean {
  const q = typed.trim().toLowerCase();
  if (q === "") return true;
  const texts = [order.po_number, order.supplier_name ?? "", order.note ?? "", ...order.lines.map((l) => l.description)];
  return texts.some((t) => t.toLowerCase().includes(q));
}

export function receivedOf(order: PurchaseOrder): { received: number; ordered: number } {
  return {
    ordered: order.lines.reduce((s, l) => s + l.quantity, 0),
    received: order.lines.reduce((s, l) => s + (l.quantity_received || 0), 0),
  };
}

// " · 60% received" while some, but not all, has arrived.
export function receivedShareText(order: PurchaseOrder): string {
  const { received, ordered } = receivedOf(order);
  if (!(received > 0 && received < ordered)) return "";
  return ` · ${Math.round((received / ordered) * 100)}% received`;
}

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)$/;

// A typed number, or NaN: plain decimals only ("1,5" and "2x" are not numbers).
export function readNumber(text: string): number {
  const t = text.trim();
  return DECIMAL.test(t) ? Number(t) : NaN;
}

// A receive field's value: what was typed, never below 0; 0 when not a number.
export function receiveValue(text: string): number {
  const n = readNumber(text);
  return Number.isNaN(n) ? 0 : Math.max(0, n);
}

export interface ReceivePlan {
  status: "received" | "partially_received";
  button: "Receive everything" | "Receive what came";
  quantities_received: Record<string, number>;
}

// `typed` holds each line's field by line id; a missing field is the ordered quantity.
export function receivePlan(lines: readonly OrderLine[], typed: Readonly<Record<string, string>>): ReceivePlan {
  const quantities_received: Record<string, number> = {};
  let complete = true;
  for (const l of lines) {
    const value = receiveValue(typed[l.id] ?? quantityText(l.quantity));
    quantities_received[l.id] = value;
    if (value < l.quantity - 0.000000001) complete = false;
  }
  return complete
    ? { status: "received", button: "Receive everything", quantities_received }
    : { status: "partially_received", button: "Receive what came", quantities_received };
}

// The quantity a form line sends: 1 when not a number or 0.
export function sentQuantity(text: string): number {
  const n = readNumber(text);
  return Number.isNaN(n) || n === 0 ? 1 : n;
}

// quantity × price in minor units, worked out on the decimal digits (no float
// product), rounded half away from zero.
export function lineTotalMinor(quantity: number, priceMinor: number): number {
  const plain = String(Math.abs(quantity));
  const text = plain.includes("e") ? Math.abs(quantity).toFixed(9) : plain;
  const [whole, frac = ""] = text.split(".");
  const scale = 10n ** BigInt(frac.length);
  const product = BigInt(whole + frac) * BigInt(Math.abs(Math.trunc(priceMinor)));
  let units = product / scale;
  if ((product % scale) * 2n >= scale) units += 1n;
  const sign = (quantity < 0) !== (priceMinor < 0) && units !== 0n ? -1 : 1;
  return sign * Number(units);
}

const described = (lines: readonly FormLine[]) => lines.filter((l) => l.description.trim() !== "");

export function formBody(draft: OrderDraft, currency: string): OrderBody {
  return {
    supplier_id: draft.supplier_id || null,
    currency,
    expected_delivery_at: draft.deliver_by ? noonOf(draft.deliver_by) : null,
    note: draft.note.trim() || null,
    lines: described(draft.lines).map((l) => ({
      description: l.description.trim(),
      quantity: sentQuantity(l.quantity),
      unit_price_minor: l.price.trim() === "" ? 0 : readTypedAmount(l.price, currency) ?? 0,
      ...(l.product_id ? { product_id: l.product_id } : {}),
    })),
  };
}

// The total of what the body carries, so the figure shown is the figure sent.
export function formTotal(draft: OrderDraft, currency: string): number {
  return formBody(draft, currency).lines.reduce((s, l) => s + lineTotalMinor(l.quantity, l.unit_price_minor), 0);
}

// At least one described line, and no price that does not read as an amount.
export const canWrite = (draft: OrderDraft, currency: string) =>
  described(draft.lines).length > 0 && !described(draft.lines).some((l) => amountUnread(l.price, currency));

// A chosen day (year-month-day) at 12:00 local time, as UTC text.
export function noonOf(day: string): string | null {
  return localNoonIso(day);
}

let lineKeys = 0;
export function newLine(over: Partial<FormLine> = {}): FormLine {
  lineKeys += 1;
  return { key: `line-${lineKeys}`, description: "", quantity: "1", price: "", product_id: null, ...over };
}

export function emptyDraft(supplierId = ""): OrderDraft {
  return { supplier_id: supplierId, note: "", deliver_by: "", lines: [newLine()] };
}

// "Order again": the order's supplier, note and lines.
export function againDraft(order: PurchaseOrder): OrderDraft {
  return {
    supplier_id: order.supplier_id ?? "",
    note: order.note ?? "",
    deliver_by: "",
    lines: order.lines.map((l) =>
      newLine({
        description: l.description,
        quantity: quantityText(l.quantity),
        price: l.unit_price_minor > 0 ? amountInputText(l.unit_price_minor, order.currency) : "",
        product_id: l.product_id,
      }),
    ),
  };
}

export function isLow(p: StockProduct): boolean {
  const reorder = p.reorder_at ?? 0;
  return p.track_stock === true && reorder > 0 && (p.available_qty ?? 0) <= reorder;
}

// What to order of a product that is low: enough to reach twice its reorder level.
export const lowQuantity = (p: StockProduct) => Math.max(1, 2 * (p.reorder_at ?? 0) - (p.available_qty ?? 0));

// null when nothing is low.
export function lowStockDraft(products: readonly StockProduct[], note: string): OrderDraft | null {
  const low = products.filter(isLow);
  if (low.length === 0) return null;
  return {
    supplier_id: "",
    note,
    deliver_by: "",
    lines: low.map((p) =>
      newLine({
        description: p.name,
        quantity: quantityText(lowQuantity(p)),
        price: p.cost_price_minor ? amountInputText(p.cost_price_minor, p.currency ?? null) : "",
        product_id: p.id,
      }),
    ),
  };
}

// Which buttons and menu entries an order offers.
export function offers(o: PurchaseOrder) {
  const s = o.status;
  const arrived = s === "received" || s === "partially_received";
  return {
    approve: s === "draft",
    markSent: s === "approved",
    receive: s === "sent" || s === "partially_received",
    bill: arrived && !o.linked_bill_id,
    openBill: o.linked_bill_id !== null && o.linked_bill_id !== "",
    close: s === "received",
    delete: s === "draft",
    cancel: s === "draft" || s === "approved" || s === "sent" || s === "partially_received",
    stockHint: s === "sent" || s === "partially_received" || s === "received",
  };
}

export function lineCountText(n: number): string {
  return n === 1 ? "1 line" : `${n} lines`;
}

export function emptyTexts(searching: boolean, tab: TabKey): [string, string] {
  const title = searching ? "Nothing matches" : tab === "awaiting" ? "Nothing on order" : "No orders yet";
  const detail = searching
    ? "Try another number, supplier or item."
    : "An order tells a supplier what you want. It moves no money until the goods and the bill arrive.";
  return [title, detail];
}

export const billChoices = (bills: readonly BillChoice[]) => bills.filter((b) => !b.status.includes("void"));

// The order a queued write's path names.
export function orderIdOfPath(path: string): string | null {
  const m = /^\/purchase-orders\/([^/?]+)/.exec(path) ?? /^\/bills\/from-purchase-order\/([^/?]+)/.exec(path);
  return m ? decodeURIComponent(m[1]!) : null;
}

export const CSV_HEADER = ["Order", "Supplier", "Status", "Written", "Deliver by", "Items", "Total", "Received", "Bill linked", "Note"] as const;

export function csvRow(o: PurchaseOrder): string[] {
  const { received, ordered } = receivedOf(o);
  return [
    o.po_number,
    o.supplier_name ?? "",
    o.status.replace(/_/g, " "),
    utcDayOf(o.created_at),
    dayOf(o.expected_delivery_at),
    o.lines.map((l) => `${l.description} x${quantityText(l.quantity)}`).join("; "),
    amountInputText(o.total_minor, o.currency),
    `${quantityText(received)} of ${quantityText(ordered)}`,
    o.linked_bill_id ? "yes" : "",
    o.note ?? "",
  ];
}

// Every cell quoted, inner quotes doubled; rows joined by a line feed.
export function ordersCsv(orders: readonly PurchaseOrder[]): string {
  return csvText(CSV_HEADER, orders.map(csvRow), "all");
}

export const csvFileName = (now: Date) => `purchase-orders-${utcToday(now)}.csv`;

// An order as the page uses it, whatever shape it came in: a provisional
// record made offline carries only what the form sent.
export function normaliseOrder(raw: Partial<PurchaseOrder> & { id: string }): PurchaseOrder {
  const currency = raw.currency || "UGX";
  const lines: OrderLine[] = (Array.isArray(raw.lines) ? raw.lines : []).map((l: Partial<OrderLine>, i) => {
    const quantity = typeof l.quantity === "number" ? l.quantity : 0;
    const price = typeof l.unit_price_minor === "number" ? l.unit_price_minor : 0;
    return {
      id: l.id ?? `${raw.id}-line-${i + 1}`,
      description: l.description ?? "",
      quantity,
      quantity_received: typeof l.quantity_received === "number" ? l.quantity_received : 0,
      unit_price_minor: price,
      line_total_minor: typeof l.line_total_minor === "number" ? l.line_total_minor : lineTotalMinor(quantity, price),
      product_id: l.product_id ?? null,
    };
  });
  return {
    id: raw.id,
    po_number: raw.po_number ?? "",
    supplier_id: raw.supplier_id ?? null,
    supplier_name: raw.supplier_name ?? null,
    status: raw.status ?? "draft",
    currency,
    total_minor: typeof raw.total_minor === "number" ? raw.total_minor : lines.reduce((s, l) => s + l.line_total_minor, 0),
    created_at: raw.created_at ?? "",
    expected_delivery_at: raw.expected_delivery_at ?? null,
    approved_at: raw.approved_at ?? null,
    delivery_location: raw.delivery_location ?? null,
    note: raw.note ?? null,
    linked_bill_id: raw.linked_bill_id ?? null,
    lines,
  };
}
