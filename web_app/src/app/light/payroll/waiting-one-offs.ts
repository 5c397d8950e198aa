// One-offs added while offline: read from the offline queue so the waiting
// list shows them (as waiting on this computer) until they are sent.
import { useEffect, useState } from "react";
import { readOfflineSyncQueue, sessionOwner, subscribeToOfflineSyncState, type OfflineQueueItem } from "@ui/api";
import type { Adjustment } from "./extras-logic";

export function queuedOneOffs(queue: readonly OfflineQueueItem[], owner: string | null, nameOf: (id: string) => string): Adjustment[] {
  const out: Adjustment[] = [];
  for (const item of queue) {
    if (item.status !== "pending" || item.method !== "POST" || item.path !== "/payroll/adjustments") continue;
    if (owner !== null && item.owner !== null && item.owner !== owner) continue;
    const b = (item.body ?? {}) as Partial<Adjustment>;
    if (typeof b.employee_id !== "string" || typeof b.label !== "string" || typeof b.amount_minor !== "number") continue;
    out.push({ id: `local-${item.id}`, employee_id: b.employee_id, employee_name: nameOf(b.employee_id), kind: b.kind === "deduction" ? "deduction" : "addition", label: b.label, amount_minor: b.amount_minor });
  }
  return out;
}

export function useQueuedOneOffs(token: string | null): Array<Omit<Adjustment, "employee_name">> {
  const read = () => queuedOneOffs(readOfflineSyncQueue(), sessionOwner(token), () => "");
  const [list, setList] = useState(read);
  useEffect(() => {
    const again = () => setList(read());
    again();
    return subscribeToOfflineSyncState(again);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [token]);
  return list;
}
