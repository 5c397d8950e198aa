// The native till records as the page receives and sends them. Amounts are
// integer minor units; JSON keys are the native snake_case names.

// The catalog and sale records are the native answers' own types.
export type { CartLine, ChargeRequest, Customer, MoneyLocation, PaymentLeg, Product, SaleLine } from "../start/native-types";
import type { SaleLine } from "../start/native-types";

// A held line comes back with only the keys it was stored with.
export interface CartLineOut {
  product_id: string;
  qty: number;
  unit_price_minor?: number | null;
  note?: string | null;
}

export interface LocalSale {
  client_ref: string;
  provisional_no: string;
  receipt_no: string | null;
  status: string;
  error: string | null;
  money_location_id: string;
  money_location_label: string;
  customer_name: string | null;
  currency: string;
  total_minor: number;
  tendered_minor: number | null;
  change_minor: number | null;
  lines: SaleLine[];
  fiscal: unknown;
  created_at: string;
  transaction_id: string | null;
  returned_at: string | null;
  return_reason: string | null;
  rounding_minor: number;
}

export interface HeldSale {
  id: string;
  label: string;
  customer_name: string | null;
  lines: CartLineOut[];
  total_minor: number;
  currency: string;
  created_at: string;
}

// The desktop screens' shared money, quantity and date texts, passed in so the
// till's pure logic stays free of the page modules.
export interface TillFormats {
  formatAmount(minor: number, currency: string): string;
  parseAmount(text: string, currency: string): number | null;
  formatDateTime(time: string): string;
  decimals(currency: string): number;
}
