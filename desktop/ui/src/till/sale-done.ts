// The sale-done panel: its stamp and texts, the printer call, and the key
// guard that turns a typed key into the next search.
import { scaledText } from "./exact";
import type { Customer, LocalSale, SaleLine, TillFormats } from "./records";

export const KEY_GUARD_MS = 250;

// As the shared quantity text reads a sale line: "1.5 kg" or "2 ×".
export function saleQtyText(line: Pick<SaleLine, "qty" | "unit" | "unit_scale">): string {
  const scale = line.unit_scale ?? 1;
  if (scale > 1) return `${scaledText(line.qty, scale, 3)} ${line.unit ?? ""}`.trimEnd();
  return `${line.qty} ×`;
}

export function stamp(sale: Pick<LocalSale, "money_location_label">): string {
  return sale.money_location_label.startsWith("On account") ? "ON ACCOUNT" : "PAID";
}

type Amount = TillFormats["formatAmount"];

// "Cash rounding +10 · paid UGX 12,350", or null without rounding.
export function roundingLine(sale: LocalSale, amount: Amount): string | null {
  const r = sale.rounding_minor;
  if (r === 0) return null;
  const sign = r > 0 ? "+" : "−";
  const paid = sale.total_minor + r;
  return `Cash rounding ${sign}${amount(Math.abs(r), sale.currency)} · paid ${sale.currency} ${amount(paid, sale.currency)}`;
}

export function changeDue(sale: LocalSale): number | null {
  return sale.change_minor !== null && sale.change_minor > 0 ? sale.change_minor : null;
}

export interface PanelLine {
  qty: string;
  name: string;
  detail: string;
  total: string;
}

export function panelLines(sale: LocalSale, amount: Amount): PanelLine[] {
  return sale.lines.map((line) => {
    let detail = line.note ? ` · ${line.note}` : "";
    if (line.original_unit_price_minor !== null) detail += ` · was ${amount(line.original_unit_price_minor, sale.currency)}`;
    return { qty: saleQtyText(line), name: line.name, detail, total: amount(line.line_total_minor, sale.currency) };
  });
}

export function receiptLine(sale: LocalSale): string {
  let text = `Receipt ${sale.receipt_no ?? sale.provisional_no}`;
  if (!sale.receipt_no) text += " · the books number arrives when it syncs";
  if (sale.customer_name) text += ` · ${sale.customer_name}`;
  return text;
}

export interface PrinterSettingsView {
  target: unknown;
  auto_print: boolean;
  kick_drawer: boolean;
}

export function autoPrints(settings: PrinterSettingsView | null): boolean {
  return !!settings && !!settings.target && settings.auto_print === true;
}

export function printButtonText(settings: PrinterSettingsView | null, busy: boolean): string {
  if (busy) return "Printing…";
  return autoPrints(settings) ? "Print again" : "Print";
}

export interface PrintSaleArgs {
  clientRef: string;
  printedAt: string;
  openDrawer: boolean;
}

// Automatic print after a charge: the drawer opens only for a cash account
// sale that is not on account, and only when the settings kick it.
export function autoPrintArgs(
  sale: LocalSale,
  locationType: string,
  onAccount: boolean,
  settings: PrinterSettingsView,
  formatDateTime: TillFormats["formatDateTime"],
): PrintSaleArgs {
  return {
    clientRef: sale.client_ref,
    printedAt: formatDateTime(sale.created_at),
    openDrawer: settings.kick_drawer === true && locationType === "cash" && !onAccount,
  };
}

// "Print" on the panel never opens the drawer.
export function reprintArgs(sale: LocalSale, formatDateTime: TillFormats["formatDateTime"]): PrintSaleArgs {
  return { clientRef: sale.client_ref, printedAt: formatDateTime(sale.created_at), openDrawer: false };
}

export function printedText(settings: PrinterSettingsView | null): string {
  return settings && settings.target ? "Sent to the printer." : "Opened in the print window.";
}

export function didntPrintText(error: string): string {
  return `Didn't print: ${error}`;
}

// The phone WhatsApp goes to: the selected customer's, else the phone of the
// customer named on the sale.
export function receiptPhone(
  selectedPhone: string | null | undefined,
  sale: Pick<LocalSale, "customer_name">,
  customers: readonly Customer[],
): string | null {
  if (selectedPhone) return selectedPhone;
  if (!sale.customer_name) return null;
  return customers.find((c) => c.name === sale.customer_name)?.phone ?? null;
}

export function whatsappTitle(phone: string | null): string {
  return phone ? `To ${phone}` : "Pick who to send it to in WhatsApp";
}

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
}

export type PanelKey = { action: "ignore" } | { action: "close"; seed: string };

// A single printable character without Ctrl, Cmd or Alt.
export function isPrintableKey(e: KeyPress): boolean {
  return Array.from(e.key).length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey;
}

// From 250 ms after opening: Enter or Escape closes, a printable key closes and
// becomes the first character of the next search; earlier keys are ignored so
// the Enter that charged cannot close the panel at once.
export function panelKey(e: KeyPress, openedAt: number, now: number): PanelKey {
  if (now - openedAt < KEY_GUARD_MS) return { action: "ignore" };
  if (e.key === "Enter" || e.key === "Escape") return { action: "close", seed: "" };
  if (isPrintableKey(e)) return { action: "close", seed: e.key };
  return { action: "ignore" };
}

export const NEXT_SALE_LABEL = "Next sale ▸";
export const PANEL_FOOTER = "Start typing or scanning to begin the next sale.";
