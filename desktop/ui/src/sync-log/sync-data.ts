// Reading the native outbox and sync log for the sync screens.
import { useEffect, useRef } from "react";
import { bridge } from "../start/bridge";
import type { SessionView } from "../start/native-types";
import type { LogRun, OutboxItem, SentItem, SyncReport } from "./sync-texts";

export interface SyncLogAnswer {
  runs: LogRun[];
  sent: SentItem[];
}

export async function readPending(): Promise<OutboxItem[]> {
  return (await bridge.outboxPending()) as OutboxItem[];
}

export async function readSyncLog(): Promise<SyncLogAnswer> {
  const answer = (await bridge.syncLog({ limit: 300 })) as unknown as Partial<SyncLogAnswer>;
  return { runs: answer.runs ?? [], sent: answer.sent ?? [] };
}

export async function runSync(): Promise<SyncReport> {
  return (await bridge.syncNow()) as SyncReport;
}

// Runs `load` now and whenever the queued count, failed count or last sync time
// of the session changes, once the session is known (a background sync announces itself that way).
export function useReloadOnSync(session: SessionView | null, load: () => void): void {
  const loadRef = useRef(load);
  loadRef.current = load;
  const queued = session?.queue.queued ?? 0;
  const failed = session?.queue.failed ?? 0;
  const lastSync = session?.last_sync_at ?? null;
  const known = session !== null;
  useEffect(() => {
    if (known) loadRef.current();
  }, [known, queued, failed, lastSync]);
}
