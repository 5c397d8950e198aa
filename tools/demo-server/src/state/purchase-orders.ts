// Goods received against purchase orders: what each line has had in, and the
// order's status that follows, whichever page took the goods in.
import type { PurchaseOrderLine, PurchaseOrderRecord } from "../seed-purchase-orders.js";
import type { DemoState } from "../state.js";

// Orders stock may still be received against.
export const OPEN_ORDER_STATUSES = new Set(["approved", "sent", "partially_received"]);

export function orderLineOf(state: DemoState, businessId: string, lineId: string): { order: PurchaseOrderRecord; line: PurchaseOrderLine } | null {
  for (const order of state.purchaseOrders.orders) {
    if (order.business_id !== businessId) continue;
    const line = order.lines.find((l) => l.id === lineId);
    if (line) return { order, line };
  }
  return null;
}

// Everything ordered in: received; something: partly received.
export function settleReceived(order: PurchaseOrderRecord): void {
  const all = order.lines.every((l) => l.quantity_received >= l.quantity - 1e-9);
  const some = order.lines.some((l) => l.quantity_received > 0);
  if (all) order.status = "received";
  else if (some) order.status = "partially_received";
}
