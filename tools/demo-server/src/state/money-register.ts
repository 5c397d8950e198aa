// The money register as every money page reads it: the stored entries and
// the ones other families write (till sales, invoice payments, installment
// payments, bill payments), each with its receipt and reconciled mark.
import type { BillRecord } from "../seed-bills.js";
import type { InstallmentPayment } from "../seed-installments.js";
import { transactionRecord, type TransactionRecord } from "../seed-money.js";
import type { Business, DemoState, Invoice, Sale } from "../state.js";

// Till sales: one entry per account paid into (the first keeps the sale's id).
function saleEntries(sales: Sale[], business: Business): TransactionRecord[] {
  const out: TransactionRecord[] = [];
  for (const s of sales) {
    if (s.business_id !== business.id || s.returned_at || s.on_account) continue;
    const parts = s.payments.length > 1 ? s.payments : [{ money_location_id: s.money_location_id, amount_minor: s.total_minor }];
    parts.forEach((p, i) => {
      out.push(transactionRecord({
        id: i === 0 ? s.transaction_id : `${s.transaction_id}:${i}`, business_id: business.id, type: "income", category_code: "sales",
        amount_minor: p.amount_minor, currency: s.currency, money_location_id: p.money_location_id, occurred_at: s.occurred_at,
        counterparty_name: s.customer_name, note: `Till sale ${s.receipt_number}`, source_type: "pos_sale",
        base_amount_minor: s.currency === business.base_currency ? p.amount_minor : null,
      }));
    });
  }
  return out;
}

function invoicePaymentEntries(invoices: Invoice[], business: Business): TransactionRecord[] {
  const out: TransactionRecord[] = [];
  for (const inv of invoices) {
    if (inv.business_id !== business.id) continue;
    for (const p of inv.payments) {
      out.push(transactionRecord({
        id: p.id, business_id: business.id, type: "income", category_code: "sales", amount_minor: p.amount_minor, currency: p.currency,
        money_location_id: p.money_location_id, occurred_at: p.occurred_at, counterparty_name: inv.customer_name,
        note: `Payment on ${inv.invoice_number}`, source_type: "invoice_payment",
        base_amount_minor: p.currency === business.base_currency ? p.amount_minor : null,
      }));
    }
  }
  return out;
}

// Installment payments are booked as ordinary entries of the arrangement's direction and category.
function installmentEntries(state: DemoState, business: Business): TransactionRecord[] {
  const out: TransactionRecord[] = [];
  for (const a of state.installments?.arrangements ?? []) {
    if (a.business_id !== business.id) continue;
    for (const p of a.payments) {
      out.push(transactionRecord({
        id: p.id, business_id: business.id, type: a.direction, category_code: a.category_code, amount_minor: p.amount_minor, currency: p.currency,
        money_location_id: p.money_location_id, occurred_at: p.occurred_at, counterparty_name: a.counterparty_name, note: p.note,
        class_id: a.class_id, source_type: "installment", is_nullified: p.is_nullified, split_into: p.split_into ?? [],
        base_amount_minor: p.currency === business.base_currency ? p.amount_minor : null,
      }));
    }
  }
  return out;
}

// The installment payment behind a register entry, for splitting it over categories.
export function installmentPaymentOf(state: DemoState, business: Business, id: string): InstallmentPayment | undefined {
  for (const a of state.installments.arrangements) {
    if (a.business_id !== business.id) continue;
    const p = a.payments.find((x) => x.id === id);
    if (p) return p;
  }
  return undefined;
}

// The category a bill's money is spent on: the bill's own, else its first line's.
export function billCategory(bill: BillRecord): string {
  return bill.expense_category_code ?? bill.lines.find((l) => l.category_code)?.category_code ?? "operating_expense";
}

// A bill payment from an account is money out of that account: what left it,
// the withheld tax staying behind until it is paid over.
function billPaymentEntries(state: DemoState, business: Business): TransactionRecord[] {
  const out: TransactionRecord[] = [];
  for (const bill of state.bills?.bills ?? []) {
    if (bill.business_id !== business.id) continue;
    for (const p of bill.payments) {
      if (!p.money_location_id) continue;
      const amount = p.amount_minor - p.withholding_minor;
      out.push(transactionRecord({
        id: p.id, business_id: business.id, type: "expense", category_code: billCategory(bill), amount_minor: amount, currency: bill.currency,
        money_location_id: p.money_location_id, occurred_at: p.occurred_at, counterparty_name: bill.supplier_name,
        note: p.note ? `${bill.bill_number} · ${p.note}` : `Payment of ${bill.bill_number}`, source_type: "supplier_bill_payment",
        base_amount_minor: bill.currency === business.base_currency ? amount : null,
      }));
    }
  }
  return out;
}

// Money out the assistant recorded once the owner confirmed it.
function assistantEntries(state: DemoState, business: Business): TransactionRecord[] {
  return state.manualEntries
    .filter((e) => e.business_id === business.id)
    .map((e) => {
      const currency = state.locations.find((l) => l.id === e.money_location_id)?.currency ?? business.base_currency;
      return transactionRecord({
        id: e.id, business_id: business.id, type: "expense", category_code: "operating_expense", amount_minor: e.amount_minor, currency,
        money_location_id: e.money_location_id, occurred_at: e.occurred_at, note: e.note, source_type: "assistant",
        base_amount_minor: currency === business.base_currency ? e.amount_minor : null,
      });
    });
}

// Money a receipt brought in by itself (a receipt for a new sale, or a
// corrected one): an entry while the receipt is in force.
function receiptEntries(state: DemoState, business: Business, known: Set<string>): TransactionRecord[] {
  return state.receipts
    .filter((r) => r.business_id === business.id && !known.has(r.transaction_id))
    .map((r) => transactionRecord({
      id: r.transaction_id, business_id: business.id, type: "income", category_code: "sales", amount_minor: r.total_minor, currency: r.currency,
      money_location_id: r.money_location_id, occurred_at: r.issued_at, counterparty_name: r.customer_name, note: `Receipt ${r.number}`,
      source_type: "issued_receipt", is_nullified: r.status !== "issued",
      base_amount_minor: r.currency === business.base_currency ? r.total_minor : null,
    }));
}

// A receipt voided or replaced takes its money back out of the books.
function closedByReceipt(state: DemoState, business: Business, list: TransactionRecord[]): TransactionRecord[] {
  const closed = new Set(state.receipts.filter((r) => r.business_id === business.id && r.status !== "issued").map((r) => r.transaction_id));
  return list.map((t) => (closed.has(t.id.replace(/:\d+$/, "")) ? { ...t, is_nullified: true } : t));
}

// Records other families write that belong in the register, read-only here
// (they change on the sale, the invoice, the arrangement, the bill or the receipt).
export function derivedTransactions(state: DemoState, business: Business): TransactionRecord[] {
  const paid = closedByReceipt(state, business, [...saleEntries(state.sales, business), ...invoicePaymentEntries(state.invoices, business)]);
  const known = new Set([...state.transactions.filter((t) => t.business_id === business.id).map((t) => t.id), ...paid.map((t) => t.id)]);
  return [
    ...paid,
    ...receiptEntries(state, business, known),
    ...installmentEntries(state, business),
    ...billPaymentEntries(state, business),
    ...assistantEntries(state, business),
  ];
}

// What the register shows: entries not voided, deleted, or replaced by their split parts.
export function isListed(t: TransactionRecord): boolean {
  return !t.is_nullified && !t.is_deleted && t.split_into.length === 0;
}

// Every entry of one business, stored and derived, listed or not.
export function businessTransactions(state: DemoState, business: Business): TransactionRecord[] {
  const derived = derivedTransactions(state, business);
  // the parts of a split payment go when the payment is taken back
  const gone = new Set(derived.filter((t) => t.is_nullified).map((t) => t.id));
  const stored = state.transactions
    .filter((t) => t.business_id === business.id)
    .map((t) => (t.split_parent_transaction_id !== null && gone.has(t.split_parent_transaction_id) ? { ...t, is_nullified: true } : t));
  return [...stored, ...derived];
}

// The listed entries of one account, oldest first.
export function accountEntries(state: DemoState, business: Business, locationId: string): TransactionRecord[] {
  return businessTransactions(state, business)
    .filter((t) => t.money_location_id === locationId && isListed(t))
    .sort((a, b) => a.occurred_at.localeCompare(b.occurred_at) || a.id.localeCompare(b.id));
}

export function isReconciled(state: DemoState, id: string): boolean {
  return state.reconciliation.reconciled_transaction_ids.includes(id);
}

// The receipt that covers an entry: one issued for it, or the one every till
// sale and invoice payment gets (made when the receipts are first read).
export function receiptIdOf(state: DemoState, business: Business, t: TransactionRecord): string | null {
  if (t.type !== "income") return null;
  const saleId = t.source_type === "pos_sale" ? t.id.replace(/:\d+$/, "") : t.id;
  const mine = state.receipts.filter((r) => r.business_id === business.id && r.transaction_id === saleId);
  const issued = mine.find((r) => r.status === "issued") ?? mine[0];
  if (issued) return issued.id;
  const sold = t.source_type === "pos_sale" && state.sales.some((x) => x.business_id === business.id && x.transaction_id === saleId);
  const paid = t.source_type === "invoice_payment" && state.invoices.some((i) => i.business_id === business.id && i.payments.some((p) => p.id === t.id));
  return sold || paid ? `rc-${saleId}` : null;
}
