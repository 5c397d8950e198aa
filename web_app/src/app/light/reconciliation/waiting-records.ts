// Accounts with a logged statement balance still waiting on this computer,
// read from the offline queue (the write's path names no account).
import { useEffect, useState } from "react";
import { readOfflineSyncQueue, sessionOwner, subscribeToOfflineSyncState, type OfflineQueueItem } from "@ui/api";

export function waitingAccounts(queue: readonly OfflineQueueItem[], owner: string | null): Set<string> {
  const ids = new Set<string>();
  for (const item of queue) {
    if (item.status !== "pending" || item.path !== "/reconciliation/records") continue;
    if (owner !== null && item.owner !== null && item.owner !== owner) continue;
    const id = (item.body as { money_location_id?: unknown } | null)?.money_location_id;
    if (typeof id === "string") ids.add(id);
  }
  return ids;
}

export function useWaitingAccounts(token: string | null): Set<string> {
  const [ids, setIds] = useState(() => waitingAccounts(readOfflineSyncQueue(), sessionOwner(token)));
  useEffect(() => {
    const again = () => setIds(waitingAccounts(readOfflineSyncQueue(), sessionOwner(token)));
    again();
    return subscribeToOfflineSyncState(again);
  }, [token]);
  return ids;
}
