// @vitest-environment jsdom
// The notifications page over the scripted server: unread first, the page each
// notification opens, marking all read, and its empty and failed states.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const load = () => import("./page");

const NOTES = [
  { id: "n1", kind: "invoice_overdue", title: "Invoice overdue", body: "Kato's invoice is 5 days late.", created_at: "2026-03-03T07:00:00Z", read_at: null },
  { id: "n2", kind: "weekly", title: "Your week", body: "Money in was up.", created_at: "2026-03-02T10:00:00Z", read_at: null },
  { id: "n3", kind: "po_approved", title: "Order approved", body: "PO-7 is approved.", created_at: "2026-02-28T10:00:00Z", read_at: "2026-02-28T11:00:00Z" },
];

let list: unknown;
let markAll: { status: number; json: unknown };

function serve(req: SeenRequest) {
  if (req.path === "/notifications") return list === "fail" ? { status: 503, json: { detail: "Notifications are resting." } } : { status: 200, json: list };
  if (req.path === "/notifications/read-all") {
    if (markAll.status === 200) list = (list as typeof NOTES).map((n) => ({ ...n, read_at: n.read_at ?? "2026-03-03T10:00:00Z" }));
    return markAll;
  }
  return undefined;
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-03T10:00:00Z"));
  list = NOTES;
  markAll = { status: 200, json: { marked: 2 } };
});
afterEach(() => vi.useRealTimers());

const open = () => renderPage(load, { path: "/light/notifications", serve });
const items = () => within(screen.getByRole("list", { name: "Notifications" })).getAllByRole("listitem");

describe("the notifications list", () => {
  it("shows the unread ones first, each with its kind, time and the page it opens", async () => {
    await open();
    expect(screen.getByText("2 you have not read.")).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Unread (2)" }).getAttribute("aria-selected")).toBe("true");
    expect(items()).toHaveLength(2);
    const first = within(items()[0]!);
    expect(first.getByRole("img", { name: "Unread" })).toBeTruthy();
    expect(first.getByText("Invoice Overdue · 3 hours ago")).toBeTruthy();
    expect(first.getByRole("link", { name: "Open" }).getAttribute("href")).toBe("/light/invoices");
    // a kind that maps to no page has no Open
    expect(within(items()[1]!).queryByRole("link", { name: "Open" })).toBeNull();
    expect(screen.getByRole("link", { name: "What reaches me" }).getAttribute("href")).toBe("/light/settings/notifications");

    fireEvent.click(screen.getByRole("tab", { name: "Everything" }));
    expect(items()).toHaveLength(3);
    expect(within(items()[2]!).getByRole("link", { name: "Open" }).getAttribute("href")).toBe("/light/purchase-orders");
  });

  it("marks everything read, then says the user is up to date and hides the action", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Mark all read" }));
    await t.settle();
    expect(t.asked("/notifications/read-all")[0]!.body).toEqual({});
    expect(screen.getByText("You are up to date.")).toBeTruthy();
    expect(screen.getByText("Nothing unread")).toBeTruthy();
    expect(screen.getByText("You have read everything. Switch to Everything to look back.")).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Unread" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Mark all read" })).toBeNull();
  });

  it.each([
    ["refused", false, "That did not go through."],
    ["offline", true, "You are offline. This needs a connection — try again when you are back online."],
  ])("marking all read %s says so and leaves them unread", async (_, offline, text) => {
    const t = await open();
    markAll = { status: 500, json: { detail: "Database busy" } };
    if (offline) t.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Mark all read" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(items()).toHaveLength(2);
  });

  it("says nothing has arrived yet", async () => {
    list = [];
    await open();
    expect(screen.getByText("Nothing yet")).toBeTruthy();
    expect(screen.getByText("When something needs you — an invoice going overdue, stock running out — it turns up here.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Mark all read" })).toBeNull();
  });

  it("shows a failed load with its retry", async () => {
    list = "fail";
    const t = await open();
    expect(screen.getByRole("alert").textContent).toContain("Notifications are resting.");
    expect(screen.getByText("Everything you have been told.")).toBeTruthy();
    list = NOTES;
    fireEvent.click(screen.getByRole("button", { name: "Try loading your notifications again" }));
    await t.settle();
    expect(items()).toHaveLength(2);
  });
});

it("takes no entry keys", async () => {
  const { ENTRY_KEYS } = await load();
  expect(ENTRY_KEYS).toEqual([]);
});
