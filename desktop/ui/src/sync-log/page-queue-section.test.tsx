// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { apiRequest, drainOfflineQueue } from "../api/client";
import { readOfflineSyncQueue } from "../api/queue";
import { freshPage, signIn, type Page } from "../api/test-support";
import { installFakeIpc } from "../platform/fake-ipc";
import { SessionProvider } from "../shared/session";
import { signedInSession } from "../shared/test-session";
import { SyncPanel } from "./sync-panel";

let page: Page;
beforeEach(() => {
  page = freshPage();
  signIn("tok");
});
afterEach(() => {
  delete window.__VEK_FAKE__;
});

const tillRow = { client_ref: "r-1", kind: "pos_sale", status: "queued", attempts: 1, error: null, created_at: "2026-03-03T09:00:00Z" };

function renderPanel() {
  installFakeIpc({ answers: { session: signedInSession({ queue: { queued: 1, failed: 0, oldest_queued_at: null } }), outbox_pending: [tillRow] } });
  return render(
    <SessionProvider>
      <SyncPanel onClose={() => {}} onSignInAgain={() => {}} onOpenLogs={() => {}} />
    </SessionProvider>,
  );
}

describe("the business pages' queue in the sync panel", () => {
  it("lists waiting and refused page writes below the till's rows, with retry and discard", async () => {
    page.online.value = false;
    await apiRequest("/invoices/i1/payments", { method: "POST", body: { amount_minor: 500 } });
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "0700" } });
    page.online.value = true;
    page.server.handler = (r) =>
      r.path === "/invoices/i1/payments" ? { status: 409, json: { detail: "Invoice is already paid" } } : { status: 503, json: {} };
    await drainOfflineQueue();

    renderPanel();
    const section = await screen.findByRole("region", { name: "From the business pages" });
    // below the till's own rows
    const till = await screen.findByText("Sale");
    expect(till.compareDocumentPosition(section) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    const rows = within(section).getAllByRole("listitem");
    expect(rows.map((r) => within(r).getByRole("strong", { hidden: true }).textContent)).toEqual(["Invoice payment", "Customer edit"]);
    expect(within(rows[0]!).getByText("Refused")).toBeTruthy();
    expect(within(rows[0]!).getByText("Invoice is already paid")).toBeTruthy();
    expect(within(rows[1]!).getByText("Waiting")).toBeTruthy();
    expect(within(rows[1]!).queryByRole("button", { name: "Try again" })).toBeNull();

    // "Try again" sends it once more; this time the server takes it
    page.server.handler = () => ({ status: 200, json: { id: "pay1" } });
    await act(async () => {
      fireEvent.click(within(rows[0]!).getByRole("button", { name: "Try again" }));
    });
    expect(readOfflineSyncQueue()).toEqual([]);
    expect(screen.queryByRole("region", { name: "From the business pages" })).toBeNull();
  });

  it("discards a page write after the confirmation", async () => {
    page.online.value = false;
    await apiRequest("/customers/c1", { method: "PATCH", body: { phone: "0700" } });
    renderPanel();
    const section = await screen.findByRole("region", { name: "From the business pages" });
    fireEvent.click(within(section).getByRole("button", { name: "Discard" }));
    expect(screen.getByText('Discard "Customer edit"? It will not be recorded.')).toBeTruthy();
    await act(async () => {
      fireEvent.click(screen.getAllByRole("button", { name: "Discard" }).at(-1)!);
    });
    expect(readOfflineSyncQueue()).toEqual([]);
    expect(screen.queryByRole("region", { name: "From the business pages" })).toBeNull();
  });
});
