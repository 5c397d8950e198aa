// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc } from "../platform/fake-ipc";
import { SessionProvider } from "../shared/session";
import { signedInSession } from "../shared/test-session";
import type { SessionView } from "../start/native-types";
import { SyncLogPage } from "./sync-log-page";
import { SyncPanel } from "./sync-panel";
import { settle } from "../shared/test-support";

const session = (over: Partial<SessionView> = {}): SessionView =>
  signedInSession({
    business: { id: "b1", name: "Acme Shop", base_currency: "UGX", country_code: "UG", membership_role: "owner" },
    queue: { queued: 1, failed: 1, oldest_queued_at: null },
    ...over,
  });

const refused = {
  client_ref: "r-1",
  kind: "pos_sale",
  status: "failed",
  attempts: 3,
  error: "",
  created_at: "2026-03-03T10:00:00Z",
};
const waiting = { client_ref: "r-2", kind: "cash_movement", status: "queued", attempts: 1, error: null, created_at: "2026-03-03T11:00:00Z" };


afterEach(() => {
  delete window.__VEK_FAKE__;
});

describe("sync panel", () => {
  it("lists refused rows and reports a sync with refusals", async () => {
    const fake = installFakeIpc({
      answers: {
        session: session(),
        outbox_pending: [refused, waiting],
        sync_now: { push: { pushed: 2, failed: 1 }, pulled: false, error: null },
        outbox_retry: true,
      },
    });
    const closed = vi.fn();
    const logs = vi.fn();
    render(
      <SessionProvider>
        <SyncPanel onClose={closed} onSignInAgain={() => {}} onOpenLogs={logs} />
      </SessionProvider>,
    );
    expect(await screen.findByText("Refused")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "1 need attention" })).toBeTruthy();
    expect(screen.getByText("cash_movement")).toBeTruthy();
    expect(screen.getByText(/· 3 attempts$/)).toBeTruthy();
    expect(screen.getByText(/· 1 attempt$/)).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Sync now" }));
    expect(screen.getByRole("button", { name: "Syncing…" })).toHaveProperty("disabled", true);
    expect(await screen.findByText("Done: 2 sent, 1 refused.")).toBeTruthy();

    const before = fake.callsOf("outbox_pending").length;
    fireEvent.click(screen.getByRole("button", { name: "Fixed it on the server. Try again." }));
    await settle();
    expect(fake.callsOf("outbox_retry")).toEqual([{ clientRef: "r-1" }]);
    expect(fake.callsOf("outbox_pending").length).toBe(before + 1);

    fireEvent.click(screen.getByRole("button", { name: "Open the logs" }));
    expect(closed).toHaveBeenCalled();
    expect(logs).toHaveBeenCalled();
  });

  it("says a clean run was already up to date and shows an ended session", async () => {
    installFakeIpc({
      answers: {
        session: session({ auth_expired: true, queue: { queued: 0, failed: 0, oldest_queued_at: null } }),
        outbox_pending: [],
        sync_now: { push: { pushed: 0, failed: 0 }, pulled: false, error: null },
      },
    });
    const signIn = vi.fn();
    render(
      <SessionProvider>
        <SyncPanel onClose={() => {}} onSignInAgain={signIn} onOpenLogs={() => {}} />
      </SessionProvider>,
    );
    expect(await screen.findByText("Nothing waiting. Every sale on this till has reached your books.")).toBeTruthy();
    await screen.findByText(/Your session has ended on the server/);
    fireEvent.click(screen.getByRole("button", { name: "Sync now" }));
    expect(await screen.findByText("Everything was already up to date.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Sign in again" }));
    expect(signIn).toHaveBeenCalledOnce();
  });

  it("closes on Escape and on the dimmed area", async () => {
    installFakeIpc({ answers: { session: session(), outbox_pending: [] } });
    const closed = vi.fn();
    render(
      <SessionProvider>
        <SyncPanel onClose={closed} onSignInAgain={() => {}} onOpenLogs={() => {}} />
      </SessionProvider>,
    );
    await settle();
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(screen.getByRole("dialog", { name: "Sync" }));
    expect(closed).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("dialog", { name: "Sync" }).parentElement as HTMLElement);
    expect(closed).toHaveBeenCalledTimes(2);
  });
});

describe("sync log page", () => {
  const runs = [
    { at: "2026-03-03T12:00:00Z", last_at: "2026-03-03T12:40:00Z", repeats: 3, pushed: 0, failed: 0, pulled: false, error: "No connection" },
    ...Array.from({ length: 69 }, (_, i) => ({
      at: "2026-03-02T12:00:00Z",
      last_at: "2026-03-02T12:00:00Z",
      repeats: 1,
      pushed: i + 1,
      failed: 0,
      pulled: true,
      error: null,
    })),
  ];
  const sent = [
    { client_ref: "s1", kind: "sale_return", attempts: 1, created_at: "2026-03-01T09:00:00Z", synced_at: "2026-03-01T09:01:00Z" },
    { client_ref: "s2", kind: "pos_sale", attempts: 3, created_at: "2026-03-01T09:00:00Z", synced_at: null },
  ];

  it("shows pending rows, history and sent items, and syncs", async () => {
    const fake = installFakeIpc({
      answers: {
        session: session(),
        outbox_pending: [refused, waiting],
        sync_log: { runs, sent },
        sync_now: { push: { pushed: 2, failed: 1 }, pulled: true, error: null },
        outbox_retry: true,
      },
    });
    render(
      <SessionProvider>
        <SyncLogPage />
      </SessionProvider>,
    );
    expect(await screen.findByText("Refused by the server: no reason given")).toBeTruthy();
    expect(screen.getByText("Waiting for the next sync")).toBeTruthy();
    expect(screen.getByText(/^Cash in or out · .* · 1 attempt$/)).toBeTruthy();
    expect(fake.callsOf("sync_log")).toEqual([{ limit: 300 }]);

    const history = screen.getByRole("list", { name: "Sync history" });
    expect(within(history).getAllByRole("listitem")).toHaveLength(70);
    expect(within(history).getByText(/to .* · 3 times/)).toBeTruthy();
    expect(within(history).getByText("No connection").className).toContain("--bad");
    expect(screen.getByRole("tab", { name: "Sync history · 70" })).toBeTruthy();

    fireEvent.click(screen.getByRole("tab", { name: "Sent · 2" }));
    const sentList = screen.getByRole("list", { name: "Sent" });
    expect(within(sentList).getByText("Return")).toBeTruthy();
    expect(within(sentList).getByText(/reached the books .*\d$/).textContent).not.toContain("after");
    expect(within(sentList).getByText(/reached the books — · after 3 tries$/)).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await settle();
    expect(fake.callsOf("outbox_retry")).toEqual([{ clientRef: "r-1" }]);

    fireEvent.click(screen.getByRole("button", { name: "Sync now" }));
    expect(await screen.findByText("2 sent, 1 refused.")).toBeTruthy();

    // A background sync announces itself through the session event.
    const reads = fake.callsOf("sync_log").length;
    act(() => fake.fire("session", session({ queue: { queued: 0, failed: 1, oldest_queued_at: null } })));
    await waitFor(() => expect(fake.callsOf("sync_log").length).toBe(reads + 1));
  });

  it("copies a support report of at most 60 runs", async () => {
    installFakeIpc({ answers: { session: session(), outbox_pending: [refused], sync_log: { runs, sent } } });
    const writeText = vi.fn(async (_: string) => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    render(
      <SessionProvider>
        <SyncLogPage />
      </SessionProvider>,
    );
    await screen.findByText("Refused by the server: no reason given");
    fireEvent.click(screen.getByRole("button", { name: "Copy for support" }));
    expect(await screen.findByText("Copied. Paste it into WhatsApp or an email to support.")).toBeTruthy();
    const text = writeText.mock.calls[0]?.[0] ?? "";
    const lines = text.split("\n");
    expect(lines[1]).toBe("Business: Acme Shop");
    expect(lines[2]).toBe("Status: 1 need attention — The server refused them");
    expect(lines[4]).toBe("Waiting or refused (1):");
    expect(lines[5]).toMatch(/^ {2}.+ {2}Sale {2}failed {2}3 attempts {2}$/);
    expect(lines.filter((l) => l.startsWith("  ") && !l.includes("Sale"))).toHaveLength(60);
  });

  it("keeps a refusing clipboard quiet and shows a rejected sync's text", async () => {
    installFakeIpc({ answers: { session: session(), outbox_pending: [], sync_log: { runs: [], sent: [] } }, errors: { sync_now: "You're signed out." } });
    Object.defineProperty(navigator, "clipboard", { value: { writeText: async () => Promise.reject(new Error("denied")) }, configurable: true });
    render(
      <SessionProvider>
        <SyncLogPage />
      </SessionProvider>,
    );
    expect(await screen.findByText("No syncs recorded yet.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Copy for support" }));
    await settle();
    expect(screen.queryByText(/Copied/)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Sync now" }));
    expect(await screen.findByText("You're signed out.")).toBeTruthy();
  });
});
