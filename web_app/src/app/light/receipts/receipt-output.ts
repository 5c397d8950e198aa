// What leaves the receipt panel: a saved file, a printable receipt made here,
// and the text of a failed call.
import { buildReceiptHtml } from "@ui/printable/receipt";
import type { Opener } from "@ui/printable/print-window";
import { qrEncoder } from "@ui/printable/qr-encoder";
import { siteOrigin } from "@ui/start/web-session";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { errorText, isNoConnection, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import type { Receipt } from "./receipt-types";
import { FAILED, PRINTED } from "./receipts-texts";

export const failText = (e: unknown, fallback: string = FAILED) => (isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, fallback));
export const opener: Opener = (url, target, features) => window.open(url, target, features) as unknown as ReturnType<Opener>;

export function saveBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// The shared printable receipt, for receipts the server sent no HTML for.
export function fallbackHtml(r: Receipt): string {
  const rows: Array<{ label: string; value: string }> = [];
  const d = r.details ?? {};
  const money = (m: number) => formatMoneyMinor(m, r.currency);
  if (d.invoice_number) rows.push({ label: PRINTED.invoice, value: d.invoice_number });
  if (d.withholding_tax_minor) rows.push({ label: PRINTED.taxWithheld, value: money(d.withholding_tax_minor) });
  if (typeof d.balance_after_minor === "number") rows.push({ label: PRINTED.balance, value: money(d.balance_after_minor) });
  if (d.on_account) rows.push({ label: PRINTED.paid, value: PRINTED.onAccount });
  if (d.on_account && d.credit_balance_minor) rows.push({ label: PRINTED.nowOwed, value: money(d.credit_balance_minor) });
  if (r.operator_name) rows.push({ label: PRINTED.servedBy, value: r.operator_name });
  const second = r.payment_methods.length === 2 ? r.payment_methods[1] : undefined;
  const fiscal = r.fiscal as { fiscal_number?: string | null; antifake_code?: string | null } | null;
  return buildReceiptHtml(
    {
      receipt_number: r.display_number,
      total_minor: r.total_minor,
      currency: r.currency,
      customer_name: r.customer_name,
      occurred_at: r.issued_at,
      lines: r.lines.map((l) => ({ name: l.name, qty: l.qty, unit_price_minor: l.unit_price_minor, line_total_minor: (l.unit_price_minor ?? 0) * l.qty })),
      fiscal,
    },
    { name: r.business?.name ?? "" },
    {
      paidInto: d.on_account ? null : (r.payment_methods[0]?.label ?? null),
      secondPayment: second ? { label: second.label, minor: second.amount_minor } : null,
      rows,
      banner: r.status === "voided" ? PRINTED.voided : r.status === "replaced" ? PRINTED.replaced : null,
    },
    { qr: qrEncoder, siteOrigin: siteOrigin() },
  );
}
