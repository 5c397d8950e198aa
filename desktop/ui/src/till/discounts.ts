import { divRoundHalfUp, scaleDecimalText } from "./exact";

// Percent steps offered by the ticket discount and the line editor.
export const TICKET_DISCOUNTS = [5, 10, 15, 20] as const;
export const LINE_DISCOUNTS = [5, 10, 20] as const;

// A percent with at most one decimal as whole tenths (12.5 → 125).
export function percentTenths(pct: number): bigint {
  return BigInt(Math.round(pct * 10));
}

// round(price × (100 − pct) / 100), halves up, worked in tenths of a percent
// so 12.5 % is exact: 1,005 at 10 % → 905.
export function discountedPrice(priceMinor: number, pct: number): number {
  const kept = 1000n - percentTenths(pct);
  return Number(divRoundHalfUp(BigInt(priceMinor) * kept, 1000n));
}

// What the "Other %" field keeps of a keystroke: digits and ".".
export function keepPercentInput(text: string): string {
  return text.replace(/[^0-9.]/g, "");
}

// The typed "Other %" value stored with one decimal (round(v × 10) / 10), or
// null unless 0 ≤ v < 100. A value that only rounds up to 100 is refused too:
// a 100 % discount would give the ticket away.
export function parseOtherPercent(text: string): number | null {
  const tenths = scaleDecimalText(keepPercentInput(text).trim(), 10);
  if (tenths === null || tenths >= 1000n) return null;
  return Number(tenths) / 10;
}

// Label of the ticket discount button.
export function discountButtonLabel(pct: number): string {
  return pct > 0 ? `Discount ${pct}%` : "Discount";
}
