// Reading the native outbox and sync log for the sync screens.
import { useEffect, useState } from "react";
import { bridge, errorText } from "../start/bridge";
import type { OutboxItem, SessionView, SyncLogOut, SyncReport } from "../start/native-types";
import { useLatest } from "../shared/use-latest";

export function readPending(): Promise<OutboxItem[]> {
  return bridge.outboxPending();
}

export function readSyncLog(): Promise<SyncLogOut> {
  return bridge.syncLog({ limit: 300 });
}

export function runSync(): Promise<SyncReport> {
  return bridge.syncNow();
}

// Runs `load` now and whenever the queued count, failed count or last sync time
// of the session changes, once the session is known (a background sync announces itself that way).
export function useReloadOnSync(session: SessionView | null, load: () => void): void {
  const loadRef = useLatest(load);
  const queued = session?.queue.queued ?? 0;
  const failed = session?.queue.failed ?? 0;
  const lastSync = session?.last_sync_at ?? null;
  const known = session !== null;
  useEffect(() => {
    if (known) loadRef.current();
  }, [known, queued, failed, lastSync, loadRef]);
}

export interface SyncActions {
  syncing: boolean;
  result: string | null;
  setResult: (text: string | null) => void;
  syncNow: () => Promise<void>;
  retry: (clientRef: string) => Promise<void>;
}

// "Sync now" and a row's retry, shared by the page and the panel: `summary`
// words a finished run; `clearFirst` empties the last result while a run goes.
// Both reload through `load` afterwards.
export function useSyncActions(load: () => void, summary: (report: SyncReport) => string, clearFirst: boolean): SyncActions {
  const [result, setResult] = useState<string | null>(null);
  const [syncing, setSyncing] = useState(false);

  const syncNow = async () => {
    if (clearFirst) setResult(null);
    setSyncing(true);
    try {
      setResult(summary(await runSync()));
    } catch (e) {
      setResult(errorText(e));
    } finally {
      setSyncing(false);
      load();
    }
  };

  const retry = async (clientRef: string) => {
    try {
      await bridge.outboxRetry({ clientRef });
    } catch {
      return;
    }
    load();
  };

  return { syncing, result, setResult, syncNow, retry };
}
