// Sales invoices as every page reads them: the state worked out from the lines
// and payments, and the answer shape.
import type { Invoice } from "../state.js";

export function total(inv: Invoice): number {
  return inv.lines.reduce((s, l) => s + l.line_total_minor, 0);
}

export function paid(inv: Invoice): number {
  return inv.payments.reduce((s, p) => s + p.amount_minor, 0);
}

export function invoiceStatus(inv: Invoice, now: Date): string {
  if (inv.state === "void") return "void";
  if (inv.state === "draft") return "draft";
  const balance = total(inv) - paid(inv);
  if (balance <= 0) return "paid";
  if (inv.due_at && inv.due_at.slice(0, 10) < now.toISOString().slice(0, 10)) return "overdue";
  return paid(inv) > 0 ? "partial" : "sent";
}

export function invoiceRecord(inv: Invoice, now: Date) {
  const t = total(inv);
  const p = paid(inv);
  return {
    id: inv.id,
    invoice_number: inv.invoice_number,
    customer_id: inv.customer_id,
    customer_name: inv.customer_name,
    currency: inv.currency,
    issued_at: inv.issued_at,
    due_at: inv.due_at,
    note: inv.note,
    status: invoiceStatus(inv, now),
    total_minor: t,
    amount_paid_minor: p,
    balance_due_minor: inv.state === "void" ? 0 : Math.max(0, t - p),
    lines: inv.lines,
    payments: inv.payments.map(({ money_location_id: _loc, ...rest }) => rest),
    fiscal: null,
  };
}
