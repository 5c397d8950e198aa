// The stock each branch holds: a branch other than the main one keeps what
// transfers brought it; the main one holds the rest, less what is on the road.
import type { Branch } from "../seed-staff.js";
import type { Business, DemoState, Product } from "../state.js";

export const toUnits = (p: Product | undefined, steps: number) => steps / (p?.unit_scale ?? 1);

export function primaryOf(branches: Branch[]): Branch | null {
  return branches.find((b) => b.is_primary) ?? branches[0] ?? null;
}

export function branchOf(state: DemoState, businessId: string, id: unknown): Branch | undefined {
  return state.staff.branches.find((b) => b.business_id === businessId && b.id === id);
}

export function branchStock(state: DemoState, business: Business) {
  const book = state.transfers;
  const branches = state.staff.branches.filter((b) => b.business_id === business.id);
  const products = state.products.filter((p) => p.business_id === business.id);
  const primary = () => primaryOf(branches);
  const kept = (branchId: string, productId: string) =>
    book.stock.find((s) => s.business_id === business.id && s.branch_id === branchId && s.product_id === productId);
  const onRoad = (productId: string) =>
    book.transfers
      .filter((t) => t.business_id === business.id && t.status === "sent")
      .reduce((n, t) => n + t.lines.filter((l) => l.product_id === productId).reduce((m, l) => m + l.qty_sent, 0), 0);
  // Steps of a product at a branch; the main branch holds what is nowhere else.
  const at = (branchId: string, productId: string): number => {
    if (branchId !== primary()?.id) return kept(branchId, productId)?.qty ?? 0;
    const p = products.find((x) => x.id === productId);
    const elsewhere = book.stock.filter((s) => s.business_id === business.id && s.product_id === productId && s.branch_id !== branchId).reduce((n, s) => n + s.qty, 0);
    return (p?.stock_qty ?? 0) - elsewhere - onRoad(productId);
  };
  const add = (branchId: string, productId: string, steps: number) => {
    if (branchId === primary()?.id) return;
    const row = kept(branchId, productId);
    if (row) row.qty += steps;
    else book.stock.push({ business_id: business.id, branch_id: branchId, product_id: productId, qty: steps });
  };
  return {
    business, book, branches, products, at, add, onRoad,
    unitsAt: (branchId: string) =>
      Math.round(products.filter((p) => p.track_stock).reduce((n, p) => n + Math.max(0, toUnits(p, at(branchId, p.id))), 0)),
    // The old main branch keeps what it held; the new one's kept rows become the remainder.
    movePrimary(oldId: string, newId: string) {
      for (const p of products.filter((x) => x.track_stock)) {
        const held = at(oldId, p.id);
        book.stock = book.stock.filter((s) => !(s.business_id === business.id && s.product_id === p.id && (s.branch_id === newId || s.branch_id === oldId)));
        if (held !== 0) book.stock.push({ business_id: business.id, branch_id: oldId, product_id: p.id, qty: held });
      }
    },
  };
}
