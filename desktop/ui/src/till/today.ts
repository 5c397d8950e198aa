// The tab bar's "Today" figures from the loaded recent sales.
import type { LocalSale } from "./records";

export interface TodayFigures {
  total: number;
  count: number;
  last: string | null;
}

// Sales created since local midnight, not returned, in the till currency; the
// newest one's time is the last sale.
export function todayFigures(sales: readonly LocalSale[], currency: string, since: string): TodayFigures {
  const start = Date.parse(since);
  let total = 0n;
  let count = 0;
  let last: string | null = null;
  let lastAt = Number.NEGATIVE_INFINITY;
  for (const s of sales) {
    const at = Date.parse(s.created_at);
    if (!(at >= start) || s.returned_at || s.currency !== currency) continue;
    total += BigInt(s.total_minor);
    count++;
    if (at > lastAt) {
      lastAt = at;
      last = s.created_at;
    }
  }
  return { total: Number(total), count, last };
}

export function salesCountText(count: number): string {
  return count === 1 ? "1 sale" : `${count} sales`;
}
