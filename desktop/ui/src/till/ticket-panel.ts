// Texts of the ticket panel and product tiles that follow from the ticket:
// payment buttons, the discount line, the tile price and list-row details.
import type { SelectedCustomer } from "./holds";
import type { MoneyLocation, Product } from "./records";
import { isWeighed } from "./ticket";

type Amount = (minor: number, currency: string) => string;

export interface PaymentButton {
  mode: "single" | "split" | "account";
  accountId: string | null;
  label: string;
  title: string | null;
  disabled: boolean;
}

// One button per account (the first wide with the total), "Split" with more
// than one account, then "On account"; all disabled on an empty ticket.
export function paymentButtons(
  accounts: readonly MoneyLocation[],
  total: number,
  currency: string,
  customer: SelectedCustomer | null,
  empty: boolean,
  amount: Amount,
): PaymentButton[] {
  if (accounts.length === 0) return [];
  const buttons: PaymentButton[] = accounts.map((a, i) => ({
    mode: "single",
    accountId: a.id,
    label: i === 0 ? `${a.label} · ${amount(total, currency)} ▸` : a.label,
    title: i === 0 ? `${a.label} (F12)` : null,
    disabled: empty,
  }));
  if (accounts.length > 1) {
    buttons.push({ mode: "split", accountId: null, label: "Split", title: "Part cash, part mobile money…", disabled: empty });
  }
  buttons.push({
    mode: "account",
    accountId: null,
    label: "On account",
    title: customer ? `${customer.name} pays later` : "Pick a customer first",
    disabled: empty || !customer,
  });
  return buttons;
}

export const NO_ACCOUNTS = "No payment accounts on this till yet. Sync first.";

// "− {currency} {saved}" beside "Discount" once something is saved.
export function savedText(saved: number, currency: string, amount: Amount): string | null {
  return saved > 0 ? `− ${currency} ${amount(saved, currency)}` : null;
}

export function tilePrice(product: Product, amount: Amount): string {
  const text = amount(product.price_minor, product.currency);
  return isWeighed(product) ? `${text} / ${product.unit}` : text;
}

// The list row's second line: category, SKU and barcode, those present.
export function listRowDetail(product: Product): string {
  return [product.category, product.sku, product.barcode].filter((v): v is string => !!v).join(" · ");
}

export function onTicketText(qty: number): string {
  return `${qty} on ticket`;
}

// The recent sales the till loads: the last 30 days, up to 2000.
export function recentSalesArgs(now: Date): { since: string; limit: number } {
  return { since: new Date(now.getTime() - 30 * 24 * 60 * 60 * 1000).toISOString(), limit: 2000 };
}
