// The sync status pair the title bar shows, for the sync screens.
import { syncBadge } from "../desktop-shell/sync-badge";
import { relativeTime } from "../shared/formats";
import type { SessionView } from "../start/native-types";

export function syncStatus(session: SessionView | null, now: Date = new Date()): { title: string; detail: string } {
  if (!session) return { title: "", detail: "" };
  const badge = syncBadge(session, (t) => relativeTime(t, now));
  return { title: badge.title, detail: badge.detail };
}
