// Quick keys 1 to 9: the products this till sold most in the loaded sales.
import type { LocalSale, Product } from "./records";

export function quickKeys(products: readonly Product[], recentSales: readonly LocalSale[]): Product[] {
  const counts = new Map<string, number>();
  for (const sale of recentSales) {
    if (sale.returned_at) continue;
    for (const line of sale.lines) counts.set(line.product_id, (counts.get(line.product_id) ?? 0) + line.qty);
  }
  // Only the sold products are looked up: the catalog may hold tens of thousands.
  const byId = new Map<string, Product>();
  for (const p of products) if (counts.has(p.id)) byId.set(p.id, p);
  const ranked = [...counts.entries()]
    .filter(([id]) => byId.has(id))
    .sort((a, b) => b[1] - a[1])
    .map(([id]) => byId.get(id)!);
  return (ranked.length > 0 ? ranked : products).slice(0, 9);
}
