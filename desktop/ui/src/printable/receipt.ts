// The printable 80 mm sale receipt of the business pages: one standalone HTML
// document with every field escaped.
import { escapeHtml as e } from "./escape";
import { moneyAmount, moneyText, receiptDateTime } from "./money";
import { qrSvg, type QrEncoder } from "./qr-svg";

export interface ReceiptLine {
  name: string;
  qty: number | string;
  unit_price_minor: number | null;
  line_total_minor: number;
}

export interface ReceiptSale {
  receipt_number: string;
  occurred_at: string | null;
  customer_name: string | null;
  currency: string;
  total_minor: number;
  lines: ReceiptLine[];
  fiscal: { fiscal_number?: string | null; antifake_code?: string | null } | null;
}

export interface ReceiptBusiness {
  name: string;
  phone?: string | null;
  email?: string | null;
  website?: string | null;
  tin?: string | null;
  vat_number?: string | null;
  branding?: { email?: string | null; website?: string | null } | null;
}

export interface ReceiptOptions {
  banner?: string | null;
  shareUrl?: string | null;
  taxIncludedMinor?: number | null;
  paidInto?: string | null;
  secondPayment?: { label: string; minor: number } | null;
  tenderedMinor?: number | null;
  rows?: { label: string; value: string }[];
  changeMinor?: number | null;
}

export interface ReceiptContext {
  // The web site origin pages open in the browser; the share address falls back to it.
  siteOrigin: string;
  qr: QrEncoder;
  now?: Date;
  timeZone?: string;
}

export const RECEIPT_WINDOW = { width: 420, height: 680 } as const;

const STYLE = `@page{size:80mm auto;margin:4mm}
body{max-width:320px;margin:0 auto;font:12px/1.45 monospace;color:#000}
.banner{border:1px solid #000;padding:4px;text-align:center;font-weight:700;letter-spacing:.15em;margin-bottom:6px}
.biz{text-align:center}.biz .name{font-weight:700;font-size:15px}
hr{border:0;border-top:1px dashed #000;margin:6px 0}
table{width:100%;border-collapse:collapse}td{vertical-align:top;padding:1px 0}td.r{text-align:right;white-space:nowrap}
.sub{color:#000;opacity:.75}.b td{font-weight:700}
.center{text-align:center}.qr{text-align:center;margin-top:8px}.qr svg{display:block;margin:0 auto;max-width:90px;max-height:90px}`;

function row(label: string, value: string, bold = false): string {
  return `<tr${bold ? ' class="b"' : ""}><td>${e(label)}</td><td class="r">${e(value)}</td></tr>`;
}

function set(minor: number | null | undefined): minor is number {
  return minor !== null && minor !== undefined && minor !== 0;
}

export function shareAddress(sale: Pick<ReceiptSale, "receipt_number">, options: ReceiptOptions, siteOrigin: string): string {
  return options.shareUrl || `${siteOrigin.replace(/\/+$/, "")}/r/${encodeURIComponent(sale.receipt_number)}`;
}

export function buildReceiptHtml(
  sale: ReceiptSale,
  business: ReceiptBusiness,
  options: ReceiptOptions,
  ctx: ReceiptContext,
): string {
  const code = sale.currency;
  const amount = (minor: number) => moneyAmount(minor, code);
  const out: string[] = [];
  if (options.banner) out.push(`<div class="banner">${e(options.banner)}</div>`);

  const email = business.email || business.branding?.email;
  const website = business.website || business.branding?.website;
  const tin = business.tin || business.vat_number;
  out.push(`<div class="biz"><div class="name">${e(business.name)}</div>`);
  if (business.phone) out.push(`<div>Tel: ${e(business.phone)}</div>`);
  if (email) out.push(`<div>Email: ${e(email)}</div>`);
  if (website) out.push(`<div>Web: ${e(website)}</div>`);
  if (tin) out.push(`<div>TIN ${e(tin)}</div>`);
  out.push("</div><hr>");

  out.push("<table>");
  out.push(row("Receipt", sale.receipt_number));
  out.push(row("When", receiptDateTime(sale.occurred_at, ctx.now ?? new Date(), { timeZone: ctx.timeZone })));
  if (sale.customer_name) out.push(row("Customer", sale.customer_name));
  out.push("</table><hr><table>");
  for (const line of sale.lines) {
    const each = line.unit_price_minor !== null && line.unit_price_minor !== undefined ? ` × ${amount(line.unit_price_minor)}` : "";
    out.push(
      `<tr><td>${e(line.name)}<div class="sub">${e(String(line.qty))}${e(each)}</div></td>` +
        `<td class="r">${e(amount(line.line_total_minor))}</td></tr>`,
    );
  }
  out.push("</table><hr><table>");
  if (set(options.taxIncludedMinor)) {
    out.push(row("Before tax", amount(sale.total_minor - options.taxIncludedMinor)));
    out.push(row("Tax included", amount(options.taxIncludedMinor)));
  }
  out.push(row("TOTAL", moneyText(sale.total_minor, code), true));
  if (options.paidInto) out.push(row("Paid into", options.paidInto));
  if (options.secondPayment) out.push(row(options.secondPayment.label, amount(options.secondPayment.minor)));
  if (set(options.tenderedMinor)) out.push(row("Cash", amount(options.tenderedMinor)));
  for (const extra of options.rows ?? []) out.push(row(extra.label, extra.value));
  if (options.changeMinor !== null && options.changeMinor !== undefined && options.changeMinor > 0) {
    out.push(row("Change", amount(options.changeMinor), true));
  }
  out.push("</table>");

  if (sale.fiscal) {
    out.push("<hr>");
    if (sale.fiscal.fiscal_number) {
      out.push(`<div>FDN ${e(sale.fiscal.fiscal_number)}</div>`);
      if (sale.fiscal.antifake_code) out.push(`<div>Code ${e(sale.fiscal.antifake_code)}</div>`);
      out.push("<div>Fiscalised by URA EFRIS</div>");
    } else {
      out.push("<div>Not yet fiscalised with URA</div>");
    }
  }

  const svg = qrSvg(ctx.qr, shareAddress(sale, options, ctx.siteOrigin));
  if (svg) out.push(`<div class="qr">${svg}<div>Scan to view receipt online</div></div>`);
  out.push('<p class="center">Thank you</p>');

  return (
    `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>${e(`Receipt ${sale.receipt_number}`)}</title>` +
    `<style>${STYLE}</style></head><body>${out.join("")}</body></html>`
  );
}
