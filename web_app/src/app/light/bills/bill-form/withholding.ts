// The withholding split of a payment: what the supplier receives and what is
// held back for URA.
import type { Bill } from "./bill-types";

export interface Split {
  withheld: number;
  supplierGets: number;
}

export function withholdingSplit(amount: number, bill: Pick<Bill, "wht_rate_pct" | "subtotal_minor" | "total_minor">): Split {
  const rate = bill.wht_rate_pct ?? 0;
  if (!rate || amount <= 0 || bill.total_minor <= 0) return { withheld: 0, supplierGets: amount };
  const subtotal = bill.subtotal_minor ?? bill.total_minor;
  // one division of exact integer products
  const withheld = Math.round((amount * subtotal * rate) / (bill.total_minor * 100));
  return { withheld, supplierGets: amount - withheld };
}
