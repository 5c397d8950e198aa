// The printable invoice: one HTML document where every inserted text is escaped.
import { escapeHtml as e } from "@ui/printable/escape";
import { qrSvg, type QrEncoder } from "@ui/printable/qr-svg";
import { amountText, readTime } from "@web/lib/page-helpers";
import type { BusinessRecord, Invoice } from "./invoice-types";
import { dateFormat } from "@ui/shared/intl-format";

function longDate(t: string | null | undefined): string {
  const d = readTime(t);
  return d ? dateFormat("en-GB", { day: "numeric", month: "long", year: "numeric", timeZone: "UTC" }).format(d) : "";
}

// Only web addresses and inline images go into the logo's src.
function safeImageUrl(url: string | null | undefined): string | null {
  if (!url) return null;
  return /^(https?:\/\/|data:image\/(png|jpeg|gif|webp);)/i.test(url.trim()) ? url.trim() : null;
}

export function invoiceQrText(inv: Pick<Invoice, "id" | "etims_qr_code">, origin: string): string {
  return inv.etims_qr_code || `${origin}/invoices/${encodeURIComponent(inv.id)}`;
}

export function buildInvoiceHtml(inv: Invoice, business: BusinessRecord | null, origin: string, qr: QrEncoder): string {
  const cur = inv.currency;
  const amt = (m: number) => amountText(m, cur);
  const b = business ?? { name: "" };
  const email = b.email || b.branding?.email;
  const website = b.website || b.branding?.website;
  const tin = b.tin || b.vat_number;
  const logo = safeImageUrl(b.branding?.logo_url);
  const goods = inv.lines.filter((l) => l.line_kind !== "tax");
  const taxes = inv.lines.filter((l) => l.line_kind === "tax");
  const subtotal = goods.reduce((s, l) => s + l.line_total_minor, 0);
  const svg = qrSvg(qr, invoiceQrText(inv, origin));

  const head = [
    logo ? `<img class="logo" src="${e(logo)}" alt="">` : "",
    `<div class="biz">${e(b.name)}</div>`,
    b.phone ? `<div>Tel: ${e(b.phone)}</div>` : "",
    email ? `<div>Email: ${e(email)}</div>` : "",
    website ? `<div>Web: ${e(website)}</div>` : "",
    tin ? `<div>TIN / VAT: ${e(tin)}</div>` : "",
  ].join("");
  const right = [
    `<div class="title">Invoice</div>`,
    `<div class="num">${e(inv.invoice_number)}</div>`,
    `<div>Issued ${e(longDate(inv.issued_at))}</div>`,
    inv.due_at ? `<div>Due ${e(longDate(inv.due_at))}</div>` : "",
    inv.balance_due_minor === 0 ? `<div class="badge">Paid in full</div>` : "",
    svg ? `<div class="qr">${svg}<div class="cap">Scan to view or pay online</div></div>` : "",
  ].join("");
  const rows = goods
    .map(
      (l) =>
        `<tr><td>${e(l.name)}${l.description ? `<div class="desc">${e(l.description)}</div>` : ""}</td>` +
        `<td class="r">${e(l.qty)}</td><td class="r">${e(amt(l.unit_price_minor))}</td><td class="r">${e(amt(l.line_total_minor))}</td></tr>`,
    )
    .join("");
  const totals = [
    `<tr><td>Subtotal</td><td class="r">${e(amt(subtotal))}</td></tr>`,
    ...taxes.map((t) => `<tr><td>${e(t.name)}</td><td class="r">${e(amt(t.line_total_minor))}</td></tr>`),
    `<tr class="strong"><td>Total</td><td class="r">${e(cur)} ${e(amt(inv.total_minor))}</td></tr>`,
    inv.amount_paid_minor > 0
      ? `<tr><td>Paid</td><td class="r">−${e(amt(inv.amount_paid_minor))}</td></tr><tr class="strong"><td>Balance due</td><td class="r">${e(amt(inv.balance_due_minor))}</td></tr>`
      : "",
  ].join("");
  const payments =
    inv.payments.length > 0
      ? `<h3>Payments received</h3><table>${inv.payments
          .map((p) => `<tr><td>${e(longDate(p.occurred_at))}${p.note ? ` — ${e(p.note)}` : ""}</td><td class="r">${e(amt(p.amount_minor))}</td></tr>`)
          .join("")}</table>`
      : "";
  const note = inv.note ? `<h3>Note</h3><p class="note">${e(inv.note)}</p>` : "";
  const fiscal = inv.fiscal?.fiscal_number
    ? `<div class="fiscal"><div>Fiscal number ${e(inv.fiscal.fiscal_number)}</div>${
        inv.fiscal.antifake_code ? `<div>Verification code ${e(inv.fiscal.antifake_code)}</div>` : ""
      }</div>`
    : "";

  return `<!doctype html><html><head><meta charset="utf-8"><title>${e(`Invoice ${inv.invoice_number}`)}</title><style>
@page{size:A4;margin:16mm}body{font:12px system-ui,-apple-system,"Segoe UI",sans-serif;color:#111;margin:0}
.page{max-width:820px;margin:0 auto;padding:16px}.head{display:flex;justify-content:space-between;gap:24px}
.logo{max-height:56px;max-width:180px}.biz{font-size:16px;font-weight:600}.title{font-size:22px;font-weight:700}
.right{text-align:right}.badge{display:inline-block;margin-top:4px;padding:2px 8px;border:1px solid #1f6f4a;color:#1f6f4a;border-radius:4px}
.qr{margin-top:8px}.cap{font-size:10px;color:#555}.bill{display:flex;justify-content:space-between;margin:20px 0}
table{width:100%;border-collapse:collapse}th,td{padding:6px 4px;border-bottom:1px solid #e5e5e5;text-align:left;vertical-align:top}
.r{text-align:right}.desc{color:#555;font-size:11px}.totals{width:50%;margin-left:auto;margin-top:10px}.strong td{font-weight:700}
.note{white-space:pre-wrap}.fiscal{margin-top:16px;padding:8px;border:1px solid #ccc}@media print{.page{max-width:none;padding:0}}
</style></head><body><div class="page">
<div class="head"><div>${head}</div><div class="right">${right}</div></div>
<div class="bill"><div><div class="cap">Billed to</div><div class="biz">${e(inv.customer_name)}</div></div>
<div class="right"><div class="cap">Amount due</div><div class="biz">${e(cur)} ${e(amt(inv.balance_due_minor))}</div></div></div>
<table><thead><tr><th>Description</th><th class="r">Qty</th><th class="r">Unit price</th><th class="r">Amount</th></tr></thead><tbody>${rows}</tbody></table>
<table class="totals">${totals}</table>${payments}${note}${fiscal}
</div></body></html>`;
}
