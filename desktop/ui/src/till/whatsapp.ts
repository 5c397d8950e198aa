// The sale-done panel's WhatsApp share: the customer's number by the till's
// own rule, the receipt text, and the short link that carries both.
import type { LocalSale, TillFormats } from "./records";
import { saleQtyText } from "./sale-done";

const COUNTRY_PREFIX: Record<string, string> = {
  UG: "256",
  KE: "254",
  TZ: "255",
  RW: "250",
  NG: "234",
  GH: "233",
  ZA: "27",
};

// Digits only; a leading 0 takes the country's calling code for the listed
// countries; fewer than 9 digits is no number.
export function whatsappNumber(phone: string | null | undefined, countryCode: string | null | undefined): string | null {
  let digits = (phone ?? "").replace(/\D/g, "");
  const prefix = COUNTRY_PREFIX[(countryCode ?? "").toUpperCase()];
  if (digits.startsWith("0") && prefix) digits = prefix + digits.slice(1);
  return digits.length >= 9 ? digits : null;
}

export function isOnAccount(sale: Pick<LocalSale, "money_location_label">): boolean {
  return sale.money_location_label.startsWith("On account");
}

export function whatsappText(
  sale: LocalSale,
  businessName: string | null | undefined,
  formats: Pick<TillFormats, "formatAmount" | "formatDateTime">,
): string {
  const code = sale.currency;
  const out = [
    `*${businessName || "Receipt"}*`,
    `Receipt ${sale.receipt_no ?? sale.provisional_no} · ${formats.formatDateTime(sale.created_at)}`,
    "",
  ];
  for (const line of sale.lines) {
    const note = line.note ? ` (${line.note})` : "";
    out.push(`${saleQtyText(line)} ${line.name}${note}  ${formats.formatAmount(line.line_total_minor, code)}`);
  }
  out.push(
    "",
    `*Total ${code} ${formats.formatAmount(sale.total_minor, code)}*`,
    isOnAccount(sale) ? "NOT PAID — on account" : `Paid: ${sale.money_location_label}`,
    "",
    "Thank you!",
  );
  return out.join("\n");
}

// The WhatsApp short link: the number as its path when there is one, the
// message URL-encoded in `text`.
export function whatsappLink(number: string | null, text: string): string {
  return `https://wa.me/${number ?? ""}?text=${encodeURIComponent(text)}`;
}
