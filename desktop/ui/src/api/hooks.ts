// React hooks over the queue state, the pending money items and local changes.

import { useEffect, useRef, useState } from "react";
import { pendingItems, subscribeToPendingSources, type PendingItem } from "./overlay";
import { readOfflineSyncState, subscribeToOfflineSyncState, type OfflineSyncState } from "./queue";

export function subscribeToWorkspaceChanges(listener: () => void): () => void {
  if (typeof window === "undefined") return () => undefined;
  window.addEventListener("vek:workspace-changed", listener);
  return () => window.removeEventListener("vek:workspace-changed", listener);
}

export function useOfflineSyncStatus(): OfflineSyncState {
  const [state, setState] = useState<OfflineSyncState>(() => readOfflineSyncState());
  useEffect(() => subscribeToOfflineSyncState(setState), []);
  return state;
}

// Pending money of every source; `drained` counts the times the list got shorter.
export function usePendingItems(token: string | null): { items: PendingItem[]; drained: number } {
  const [view, setView] = useState(() => ({ items: pendingItems(token), drained: 0 }));
  const last = useRef(view.items.length);
  useEffect(() => {
    const reread = () => {
      const items = pendingItems(token);
      const shrank = items.length < last.current;
      last.current = items.length;
      setView((v) => ({ items, drained: shrank ? v.drained + 1 : v.drained }));
    };
    reread();
    const a = subscribeToOfflineSyncState(reread);
    const b = subscribeToPendingSources(reread);
    return () => {
      a();
      b();
    };
  }, [token]);
  return view;
}
