// What goes to the recycle bin when it is deleted, kept for the business's
// retention days (none when it deletes at once).
import { binEntryFor } from "../seed-recycle-bin.js";
import type { TransactionRecord } from "../seed-money.js";
import { nextId, type DemoState, type Invoice } from "../state.js";

export function retentionOf(state: DemoState, businessId: string): number {
  return state.recycleBin.retention.find((r) => r.business_id === businessId)?.retention_days ?? 14;
}

// A deleted invoice goes to the bin unless the business deletes at once.
export function binInvoice(state: DemoState, inv: Invoice, by: string | null): void {
  const days = retentionOf(state, inv.business_id);
  if (days === 0) return;
  state.recycleBin.entries.push(binEntryFor(nextId(state, "bin"), inv, state.now().getTime(), days, by, null));
}

// A deleted money entry goes to the bin too; put back, it returns to its account.
export function binTransaction(state: DemoState, t: TransactionRecord, by: string | null, reason: string | null): void {
  const days = retentionOf(state, t.business_id);
  if (days === 0) return;
  const now = state.now().getTime();
  state.recycleBin.entries.push({
    id: nextId(state, "bin"), business_id: t.business_id, entity_type: "transaction",
    entity_label: `${t.type === "income" ? "Money in" : "Money out"} · ${t.counterparty_name ?? t.note ?? t.category_code}`,
    entity_snapshot_json: { amount_minor: t.amount_minor, currency: t.currency, type: t.type, note: t.note },
    deleted_at: new Date(now).toISOString(), deleted_by_display_name: by, deleted_reason: reason, expires_at: new Date(now + days * 86_400_000).toISOString(),
    restored_at: null, permanently_deleted_at: null, invoice: null, transaction_id: t.id,
  });
}

