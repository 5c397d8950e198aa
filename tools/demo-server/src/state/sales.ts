// A till sale's line total, as the till and the reports work it out.

// Price × quantity in minor units; a measured product's quantity is in 1/scale steps.
export function lineTotal(unitPrice: number, qty: number, scale: number): number {
  const amount = unitPrice * qty;
  if (scale < 2) return amount;
  const half = Math.floor(scale / 2);
  return amount >= 0 ? Math.floor((amount + half) / scale) : -Math.floor((half - amount) / scale);
}
