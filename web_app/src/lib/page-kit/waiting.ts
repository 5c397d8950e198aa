// Which records have writes waiting on this computer, read from the offline
// queue so a waiting row shows it after a reload too.
import { useEffect, useState } from "react";
import { readOfflineSyncQueue, sessionOwner, subscribeToOfflineSyncState, type OfflineQueueItem } from "@ui/api";

// The ids `idOf` finds in the signed-in owner's pending writes.
export function waitingIds(queue: readonly OfflineQueueItem[], owner: string | null, idOf: (path: string) => string | null): Set<string> {
  const ids = new Set<string>();
  for (const item of queue) {
    if (item.status !== "pending" || (owner !== null && item.owner !== null && item.owner !== owner)) continue;
    const id = idOf(item.path);
    if (id) ids.add(id);
  }
  return ids;
}

// `idOf` is read once per change of the queue; pass a module-level function.
export function useWaitingIds(token: string | null, idOf: (path: string) => string | null): Set<string> {
  const read = () => waitingIds(readOfflineSyncQueue(), sessionOwner(token), idOf);
  const [ids, setIds] = useState(read);
  useEffect(() => {
    const again = () => setIds(read());
    again();
    const stop = subscribeToOfflineSyncState(again);
    window.addEventListener("vek:workspace-changed", again);
    return () => {
      stop();
      window.removeEventListener("vek:workspace-changed", again);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [token, idOf]);
  return ids;
}
