import { describe, expect, it } from "vitest";
import { syncBadge, type SyncFacts } from "./sync-badge";

const relative = (t: string | null) => (t === null ? "never" : `rel(${t})`);

function view(change: Partial<SyncFacts> & { queued?: number; failed?: number; oldest?: string | null }): SyncFacts {
  return {
    auth_expired: change.auth_expired ?? false,
    last_sync_at: change.last_sync_at ?? null,
    last_sync_error: change.last_sync_error ?? null,
    queue: { queued: change.queued ?? 0, failed: change.failed ?? 0, oldest_queued_at: change.oldest ?? null },
  };
}

describe("syncBadge", () => {
  it.each([
    ["expired wins over everything", { auth_expired: true, queued: 3, failed: 2, last_sync_error: "x" }, "danger", "Sign in again", "3 waiting on this till"],
    ["expired with nothing queued", { auth_expired: true }, "danger", "Sign in again", "0 waiting on this till"],
    ["refused writes", { failed: 2, queued: 5, last_sync_error: "x" }, "danger", "2 need attention", "The server refused them"],
    ["offline with a queue", { last_sync_error: "down", queued: 4, oldest: "T1", last_sync_at: "T0" }, "warn", "Offline · 4 queued", "Oldest waiting since rel(T1)"],
    ["offline with nothing queued", { last_sync_error: "down", last_sync_at: "T0" }, "warn", "Offline", "Last synced rel(T0)"],
    ["offline, never synced", { last_sync_error: "down" }, "warn", "Offline", "Last synced never"],
    ["sending", { queued: 1, oldest: "T1", last_sync_at: "T0" }, "warn", "Sending 1…", "Going up now"],
    ["synced", { last_sync_at: "T0" }, "ok", "Online", "Synced rel(T0)"],
    ["never synced", {}, "ok", "Online", "Synced never"],
  ] as const)("%s", (_, change, tone, title, detail) => {
    expect(syncBadge(view(change), relative)).toEqual({ tone, title, detail });
  });
});
