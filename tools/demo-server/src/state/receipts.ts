// Issued receipts: every till sale and invoice payment gets its receipt when
// the receipts are first read, numbered in the business's own series.
import { nextNumber, type Business, type DemoState, type IssuedReceipt } from "../state.js";

export function receiptNumber(state: DemoState, business: Business): string {
  return `${business.receipt_prefix}-R${String(nextNumber(state, `receipt-${business.id}`)).padStart(5, "0")}`;
}

// Every till sale and invoice payment has its receipt.
export function syncReceipts(state: DemoState, business: Business): void {
  const have = new Set(state.receipts.filter((r) => r.business_id === business.id).map((r) => r.transaction_id));
  for (const s of state.sales) {
    if (s.business_id !== business.id || have.has(s.transaction_id)) continue;
    state.receipts.push({
      id: `rc-${s.transaction_id}`,
      business_id: business.id,
      number: s.receipt_number,
      kind: "till",
      status: s.returned_at ? "voided" : "issued",
      is_fiscal: s.fiscal !== null,
      customer_name: s.customer_name,
      customer_phone: null,
      customer_email: null,
      notes: null,
      currency: s.currency,
      total_minor: s.total_minor,
      issued_at: s.occurred_at,
      invoice_id: null,
      invoice_number: null,
      source_label: "Till sale",
      transaction_id: s.transaction_id,
      void_reason: s.return_reason,
      money_location_id: s.money_location_id,
      operator_name: s.operator,
      lines: s.lines.map((l) => ({ name: l.name, qty: l.qty, unit_price_minor: l.unit_price_minor, product_id: l.product_id })),
      template_id: "tpl-classic",
      share_token: null,
      replaced_by_id: null,
      replaces_id: null,
      history: [{ what: "Issued at the till", by: s.operator, at: s.occurred_at, reason: null }],
    });
  }
  for (const inv of state.invoices) {
    if (inv.business_id !== business.id) continue;
    for (const p of inv.payments) {
      if (have.has(p.id)) continue;
      const customer = state.customers.find((c) => c.id === inv.customer_id);
      state.receipts.push({
        id: `rc-${p.id}`,
        business_id: business.id,
        number: receiptNumber(state, business),
        kind: "invoices",
        status: "issued",
        is_fiscal: false,
        customer_name: inv.customer_name,
        customer_phone: customer?.phone ?? null,
        customer_email: null,
        notes: null,
        currency: p.currency,
        total_minor: p.amount_minor,
        issued_at: p.occurred_at,
        invoice_id: inv.id,
        invoice_number: inv.invoice_number,
        source_label: "Invoice payment",
        transaction_id: p.id,
        void_reason: null,
        money_location_id: p.money_location_id,
        operator_name: "Amina Nakato",
        lines: [{ name: `Payment on ${inv.invoice_number}`, qty: 1, unit_price_minor: p.amount_minor, product_id: null }],
        template_id: "tpl-classic",
        share_token: null,
        replaced_by_id: null,
        replaces_id: null,
        history: [{ what: "Issued for an invoice payment", by: null, at: p.occurred_at, reason: null }],
      });
    }
  }
}

// The receipt a template preview is drawn on.
export function latestReceipt(state: DemoState, business: Business): IssuedReceipt | undefined {
  syncReceipts(state, business);
  return state.receipts.filter((r) => r.business_id === business.id).reduce<IssuedReceipt | undefined>((a, r) => (!a || r.issued_at > a.issued_at ? r : a), undefined);
}
