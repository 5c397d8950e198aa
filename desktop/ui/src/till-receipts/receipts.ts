// The till receipts screen as plain functions: the sync status of a sale,
// the search, the grid's columns and order, the detail panel's texts and the
// arguments of reprint and return. Sales come from the local store.
import { formatAmount, formatDateTime, formatMoney, formatQuantity } from "../shared/formats";
import { sortRows } from "../shared/sheet-grid/model";
import type { SheetColumn, SheetSort } from "../shared/sheet-grid/types";
import type { LocalSale, SaleLine } from "../till/records";

// The fields of a stored sale (and of its lines) this screen reads.
export type ReceiptLine = Pick<SaleLine, "name" | "qty" | "line_total_minor"> & Partial<Pick<SaleLine, "unit" | "unit_scale">>;
export type ReceiptSale = Omit<LocalSale, "money_location_id" | "rounding_minor" | "lines"> & { lines: ReceiptLine[] };

export const RECEIPTS_TEXTS = {
  eyebrow: "This till",
  title: "Till receipts",
  search: "Find a receipt, customer or item…",
  lock: "A sale is changed by returning it, not edited.",
  emptyStore: "No sales on this till yet.",
  noMatch: "Nothing matches.",
  receiptHint: "The books number once synced; this till's own P- number until then.",
  walkIn: "Walk-in",
  close: "Close",
  receipt: "Receipt",
  total: "Total",
  reprint: "Reprint",
  readyToPrint: "Ready to print.",
  returnSale: "Return this sale",
  returnLater: "It can be returned once it has synced",
  returnHelp: "Put the goods back and reverse the money",
  confirmTitle: "Return the whole sale?",
  confirmBody: "Every item goes back into stock and the money is reversed. Give the customer their money back from the same place they paid.",
  reasonPlaceholder: "Why? (wrong size, faulty…)",
  returnIt: "Return it",
  returning: "Returning…",
  keepIt: "Keep it",
  returned: "Returned. The stock is back on the shelf and the money is reversed in the books.",
} as const;

// How many sales to read from the local store.
export const RECENT_LIMIT = 2000;

export type StatusKey = "returned" | "synced" | "queued" | "failed";

export interface SaleStatus {
  key: StatusKey;
  label: string;
  tooltip: string | null;
}

// A return wins over the outbox state; an unknown state reads as waiting.
export function saleStatus(sale: Pick<ReceiptSale, "returned_at" | "return_reason" | "status" | "error">): SaleStatus {
  if (sale.returned_at) return { key: "returned", label: "Returned", tooltip: sale.return_reason };
  if (sale.status === "synced") return { key: "synced", label: "In the books", tooltip: sale.error };
  if (sale.status === "failed") return { key: "failed", label: "Refused", tooltip: sale.error };
  return { key: "queued", label: "Waiting to sync", tooltip: sale.error };
}

export function receiptNumber(sale: Pick<ReceiptSale, "receipt_no" | "provisional_no">): string {
  return sale.receipt_no || sale.provisional_no;
}

export function lineText(line: ReceiptLine): string {
  return `${formatQuantity(line)} ${line.name}`;
}

export function itemsText(sale: Pick<ReceiptSale, "lines">): string {
  return sale.lines.map(lineText).join(", ");
}

// The trimmed, lower-cased query must occur in either number, the customer
// or a line's name.
export function matchesSearch(sale: ReceiptSale, query: string): boolean {
  const q = query.trim().toLowerCase();
  if (q === "") return true;
  const fields = [sale.receipt_no ?? "", sale.provisional_no, sale.customer_name ?? "", ...sale.lines.map((l) => l.name)];
  return fields.some((f) => f.toLowerCase().includes(q));
}

export function countLine(n: number): string {
  return `${n} ${n === 1 ? "sale" : "sales"} on this computer. Click a row number or press Ctrl+Enter to open one. Copy any block with Ctrl+C.`;
}

export function emptyText(storedCount: number): string {
  return storedCount === 0 ? RECEIPTS_TEXTS.emptyStore : RECEIPTS_TEXTS.noMatch;
}

// The one currency of the listed sales, or null when they are mixed (or none).
export function singleCurrency(sales: readonly Pick<ReceiptSale, "currency">[]): string | null {
  const codes = new Set(sales.map((s) => s.currency));
  return codes.size === 1 ? [...codes][0]! : null;
}

export type ReceiptKey = "when" | "receipt" | "customer" | "items" | "account" | "status" | "total";

export const INITIAL_SORT: SheetSort = { key: "when", dir: "desc" };

// The current column while descending turns ascending; any other click
// sorts that column descending.
export function nextSort(current: SheetSort, key: string): SheetSort {
  return current.key === key && current.dir === "desc" ? { key, dir: "asc" } : { key, dir: "desc" };
}

export function sortValue(key: string, sale: ReceiptSale): string | number {
  switch (key) {
    case "receipt":
      return receiptNumber(sale);
    case "customer":
      return (sale.customer_name ?? "").toLowerCase();
    case "account":
      return sale.money_location_label;
    case "status":
      return sale.status;
    case "total":
      return sale.total_minor;
    default:
      return sale.created_at;
  }
}

export function sortSales<S extends ReceiptSale>(sales: readonly S[], sort: SheetSort): S[] {
  return sortRows(sales, (s) => sortValue(sort.key, s), sort.dir);
}

// The grid's columns for the listed sales; read-only (no readers).
export function receiptColumns<S extends ReceiptSale>(sales: readonly S[]): SheetColumn<S>[] {
  const code = singleCurrency(sales);
  return [
    { key: "when", label: "When", width: 170, frozen: true, sortable: true, text: (s) => formatDateTime(s.created_at) },
    { key: "receipt", label: "Receipt", width: 130, sortable: true, hint: RECEIPTS_TEXTS.receiptHint, text: receiptNumber },
    { key: "customer", label: "Customer", width: 180, sortable: true, text: (s) => s.customer_name || RECEIPTS_TEXTS.walkIn },
    { key: "items", label: "Items", width: 260, text: itemsText },
    { key: "account", label: "Paid into", width: 150, sortable: true, text: (s) => s.money_location_label },
    { key: "status", label: "Status", width: 140, sortable: true, text: (s) => saleStatus(s).label },
    {
      key: "total",
      label: code ? `Total (${code})` : "Total",
      width: 140,
      align: "right",
      sortable: true,
      text: (s) => (code ? formatAmount(s.total_minor, s.currency) : formatMoney(s.total_minor, s.currency)),
    },
  ];
}

// The footer sum under the total column, with one currency only.
export function totalFooter(sales: readonly ReceiptSale[]): string | null {
  const code = singleCurrency(sales);
  if (!code) return null;
  return formatMoney(
    sales.reduce((sum, s) => sum + s.total_minor, 0),
    code,
  );
}

// Reddish for refused sales, amber for waiting ones.
export function rowTone(sale: Pick<ReceiptSale, "status">): string | null {
  if (sale.status === "failed") return "#fbeae7";
  if (sale.status === "queued") return "#fdf4e0";
  return null;
}

// The detail panel's lines of text.
export function placeLine(sale: ReceiptSale): string {
  return `${formatDateTime(sale.created_at)} · ${sale.money_location_label}`;
}

export function givenText(sale: ReceiptSale): string | null {
  if (sale.tendered_minor === null || sale.tendered_minor === undefined) return null;
  return `Given ${formatAmount(sale.tendered_minor, sale.currency)} · change ${formatAmount(sale.change_minor ?? 0, sale.currency)}`;
}

export function fiscalText(sale: Pick<ReceiptSale, "fiscal">): string | null {
  const f = sale.fiscal;
  if (f && typeof f === "object") {
    const n = (f as { fiscal_number?: unknown }).fiscal_number;
    if (typeof n === "string" && n !== "") return `FDN ${n}`;
  }
  return null;
}

export function provisionalNote(sale: Pick<ReceiptSale, "receipt_no" | "provisional_no">): string | null {
  if (sale.receipt_no) return null;
  return `${sale.provisional_no} is this till's own number. The books number replaces it when the sale syncs, and a reprint carries it.`;
}

export function returnedText(sale: Pick<ReceiptSale, "returned_at" | "return_reason">): string | null {
  if (!sale.returned_at) return null;
  return `Returned ${formatDateTime(sale.returned_at)}${sale.return_reason ? `: ${sale.return_reason}` : ""}.`;
}

export function returnButton(sale: Pick<ReceiptSale, "transaction_id">): { disabled: boolean; title: string } {
  return sale.transaction_id
    ? { disabled: false, title: RECEIPTS_TEXTS.returnHelp }
    : { disabled: true, title: RECEIPTS_TEXTS.returnLater };
}

export function canConfirmReturn(reason: string): boolean {
  return reason.trim() !== "";
}

export function returnArgs(sale: Pick<ReceiptSale, "client_ref">, reason: string): { clientRef: string; reason: string } {
  return { clientRef: sale.client_ref, reason: reason.trim() };
}

export function reprintArgs(sale: Pick<ReceiptSale, "client_ref">, now: Date): { clientRef: string; printedAt: string; openDrawer: boolean } {
  return { clientRef: sale.client_ref, printedAt: formatDateTime(now), openDrawer: false };
}
