// The title bar's sync badge, read from the session view.

export interface SyncFacts {
  auth_expired: boolean;
  last_sync_at: string | null;
  last_sync_error: string | null;
  queue: { queued: number; failed: number; oldest_queued_at: string | null };
}

export interface SyncBadge {
  tone: "danger" | "warn" | "ok";
  title: string;
  detail: string;
}

// `relative` turns a time (or null) into "just now", "5 min ago", "never", …
export function syncBadge(view: SyncFacts, relative: (time: string | null) => string): SyncBadge {
  const { queued, failed, oldest_queued_at } = view.queue;
  if (view.auth_expired) {
    return { tone: "danger", title: "Sign in again", detail: `${queued} waiting on this till` };
  }
  if (failed > 0) {
    return { tone: "danger", title: `${failed} need attention`, detail: "The server refused them" };
  }
  if (view.last_sync_error) {
    return {
      tone: "warn",
      title: queued > 0 ? `Offline · ${queued} queued` : "Offline",
      detail: oldest_queued_at
        ? `Oldest waiting since ${relative(oldest_queued_at)}`
        : `Last synced ${relative(view.last_sync_at)}`,
    };
  }
  if (queued > 0) return { tone: "warn", title: `Sending ${queued}…`, detail: "Going up now" };
  return { tone: "ok", title: "Online", detail: `Synced ${relative(view.last_sync_at)}` };
}
