// @vitest-environment jsdom
// The recycle bin over the scripted server: retention choices and typed days,
// the entries and their states, filters and paging, putting back and deleting
// for good, a failed list, the owner-only rule and the old address.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";
import type { BinEntry } from "./bin-logic";

// The first test loads the page's modules afresh; a loaded machine takes a while.
vi.setConfig({ testTimeout: 20_000 });

const NOW = Date.now();
const at = (h: number) => new Date(NOW + h * 3_600_000).toISOString();

const entry = (id: string, over: Partial<BinEntry> = {}): BinEntry => ({
  id, entity_type: "invoice", entity_label: `Invoice INV-${id}`,
  entity_snapshot_json: { customer_name: "Kato Hardware", total_minor: 90_000, currency: "UGX", status: "unpaid" },
  deleted_at: at(-72), deleted_by_display_name: "Amina Nakato", deleted_reason: "Sent to the wrong customer", expires_at: at(36),
  restored_at: null, permanently_deleted_at: null, ...over,
});

let entries: BinEntry[];
let days: number;
let failList = false;

function serve(req: SeenRequest) {
  const { method, path } = req;
  if (path === "/recycle-bin/settings" && method === "GET") return { status: 200, json: { retention_days: days } };
  if (path === "/recycle-bin/settings" && method === "PATCH") {
    days = (req.body as { retention_days: number }).retention_days;
    return { status: 200, json: { retention_days: days } };
  }
  if (path.startsWith("/recycle-bin?")) {
    if (failList) return { status: 500, json: { detail: "The bin is busy." } };
    const q = new URLSearchParams(path.split("?")[1]);
    const type = q.get("entity_type");
    const all = entries.filter((e) => (!type || e.entity_type === type) && (q.get("include_restored") === "true" || (!e.restored_at && !e.permanently_deleted_at)));
    const page = Number(q.get("page"));
    return { status: 200, json: { items: all.slice((page - 1) * 30, page * 30), total: all.length, per_page: 30 } };
  }
  const restore = /^\/recycle-bin\/([^/]+)\/restore$/.exec(path);
  if (restore && method === "POST") {
    entries = entries.map((e) => (e.id === restore[1] ? { ...e, restored_at: at(0) } : e));
    return { status: 204 };
  }
  const one = /^\/recycle-bin\/([^/?]+)$/.exec(path);
  if (one && method === "DELETE") {
    entries = entries.map((e) => (e.id === one[1] ? { ...e, permanently_deleted_at: at(0) } : e));
    return { status: 204 };
  }
  return undefined;
}

async function open(list: BinEntry[] = [entry("0007")], role = "owner", path = "/light/settings/recycle-bin"): Promise<PageUnderTest> {
  entries = list;
  days = 14;
  failList = false;
  return renderPage(() => import("./page"), { path, serve, role });
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const choice = (name: string) => within(screen.getByRole("group", { name: "Keep deleted things for" })).getByRole("button", { name });
const pressed = () =>
  within(screen.getByRole("group", { name: "Keep deleted things for" }))
    .getAllByRole("button")
    .filter((b) => b.getAttribute("aria-pressed") === "true")
    .map((b) => b.textContent);
const daysField = () => screen.getByLabelText("Or a number of days") as HTMLInputElement;
const patches = (t: PageUnderTest) => t.asked("/recycle-bin/settings").filter((r) => r.method === "PATCH");

describe("how long deleted things are kept", () => {
  it("marks the server's choice; a typed number unmarks them; 3651 or words are refused; 12.7 saves 12", async () => {
    const t = await open();
    expect(pressed()).toEqual(["14 days · usual"]);
    expect(screen.queryByRole("region", { name: "Unsaved changes" })).toBeNull();

    fireEvent.change(daysField(), { target: { value: "3651" } });
    expect(pressed()).toEqual([]);
    await act(async () => void fireEvent.click(button("Save policy")));
    expect(screen.getByRole("alert").textContent).toBe("Days must be a whole number from 0 to 3650.");
    expect(patches(t)).toHaveLength(0);

    fireEvent.change(daysField(), { target: { value: "12.7" } });
    await act(async () => void fireEvent.click(button("Save policy")));
    await t.settle();
    expect(patches(t)[0]?.body).toEqual({ retention_days: 12 });
    expect(screen.getByText("Saved. Deleted things are kept for 12 days.")).toBeTruthy();
    expect(daysField().value).toBe("12");
    expect(screen.queryByRole("region", { name: "Unsaved changes" })).toBeNull();
  });

  it("typing 30 leaves every choice unmarked; after the save the field empties and 30 days is marked", async () => {
    const t = await open();
    fireEvent.change(daysField(), { target: { value: "30" } });
    expect(pressed()).toEqual([]);
    await act(async () => void fireEvent.click(button("Save policy")));
    await t.settle();
    expect(daysField().value).toBe("");
    expect(pressed()).toEqual(["30 days"]);
  });

  it("a choice empties the field; Undo goes back to the server's value; 0 says deletes are at once", async () => {
    const t = await open();
    fireEvent.change(daysField(), { target: { value: "60" } });
    fireEvent.click(choice("Delete at once"));
    expect(daysField().value).toBe("");
    fireEvent.click(button("Undo"));
    expect(pressed()).toEqual(["14 days · usual"]);
    fireEvent.click(choice("Delete at once"));
    await act(async () => void fireEvent.click(button("Save policy")));
    await t.settle();
    expect(screen.getByText("Saved. From now on, deleting something removes it at once.")).toBeTruthy();
  });
});

describe("deleted items", () => {
  it("shows each entry's badge, urgent expiry, snapshot and who deleted it", async () => {
    await open([entry("0007"), entry("x1", { entity_type: "purchase_order", entity_label: "PO-12", entity_snapshot_json: { total_minor: 1 }, expires_at: null })]);
    const card = screen.getByRole("region", { name: "Deleted items" });
    expect(within(card).getByText("2 in the bin")).toBeTruthy();
    const [inv, po] = within(card).getAllByRole("listitem");
    expect(within(inv!).getByText("Invoice")).toBeTruthy();
    expect(within(inv!).getByText("Goes for good in 2 days").className).toBe("vek-bin-urgent");
    expect(within(inv!).getByText("Kato Hardware · UGX 90,000 · Unpaid")).toBeTruthy();
    expect(within(inv!).getByText(/^Deleted .* by Amina Nakato — “Sent to the wrong customer”$/)).toBeTruthy();
    expect(within(po!).getByText("Purchase Order")).toBeTruthy();
    expect(within(po!).getByText("Kept until you remove it")).toBeTruthy();
    expect(po!.textContent).not.toContain("UGX");
  });

  it("a filter asks again from page 1 and names itself when empty; restored ones show only with the switch, without buttons", async () => {
    const t = await open([entry("0007", { entity_type: "transaction", entity_snapshot_json: null }), entry("0003", { restored_at: at(-1) })]);
    fireEvent.click(button("Invoices"));
    await t.settle();
    expect(t.asked(/^\/recycle-bin\?/).at(-1)?.path).toBe("/recycle-bin?entity_type=invoice&page=1&per_page=30");
    expect(screen.getByText("No deleted invoices.")).toBeTruthy();
    fireEvent.click(screen.getByRole("switch", { name: "Show things already put back" }));
    await t.settle();
    expect(t.asked(/^\/recycle-bin\?/).at(-1)?.path).toBe("/recycle-bin?entity_type=invoice&include_restored=true&page=1&per_page=30");
    const item = within(screen.getByRole("region", { name: "Deleted items" })).getByRole("listitem");
    expect(item.textContent).toMatch(/Put back /);
    expect(within(item).queryByRole("button")).toBeNull();
    fireEvent.click(button("Everything"));
    fireEvent.click(screen.getByRole("switch", { name: "Show things already put back" }));
    await t.settle();
    expect(t.asked(/^\/recycle-bin\?/).at(-1)?.path).toBe("/recycle-bin?page=1&per_page=30");
  });

  it.each([
    [30, null],
    [31, "Page 1 of 2"],
  ])("with %i entries the paging bar reads %j", async (n, text) => {
    const t = await open(Array.from({ length: n }, (_, i) => entry(String(i).padStart(4, "0"))));
    if (text === null) {
      expect(screen.queryByRole("navigation", { name: "Pages" })).toBeNull();
      return;
    }
    expect(screen.getByText(text)).toBeTruthy();
    expect((button("Previous") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button("Next"));
    await t.settle();
    expect(screen.getByText("Page 2 of 2")).toBeTruthy();
    expect((button("Next") as HTMLButtonElement).disabled).toBe(true);
  });

  it("putting back the only entry of the last page goes back to the page before it", async () => {
    const t = await open(Array.from({ length: 31 }, (_, i) => entry(String(i).padStart(4, "0"))));
    fireEvent.click(button("Next"));
    await t.settle();
    expect(screen.getByText("Page 2 of 2")).toBeTruthy();
    fireEvent.click(within(screen.getByRole("region", { name: "Deleted items" })).getByRole("button", { name: "Put back" }));
    await t.settle();
    expect(t.asked(/^\/recycle-bin\?/).at(-1)?.path).toBe("/recycle-bin?page=1&per_page=30");
    expect(within(screen.getByRole("region", { name: "Deleted items" })).getAllByRole("listitem")).toHaveLength(30);
    expect(screen.queryByText("Nothing has been deleted.")).toBeNull();
  });

  it("puts an entry back and deletes one for good, each with its notice", async () => {
    const t = await open([entry("0007"), entry("0008")]);
    const [first] = within(screen.getByRole("region", { name: "Deleted items" })).getAllByRole("listitem");
    fireEvent.click(within(first!).getByRole("button", { name: "Put back" }));
    expect(within(first!).getByRole("button", { name: "Putting back…" })).toBeTruthy();
    await t.settle();
    const restore = t.asked("/recycle-bin/0007/restore")[0];
    expect([restore?.method, restore?.body]).toEqual(["POST", null]);
    expect(screen.getByText("Invoice INV-0007 is back where it was.")).toBeTruthy();

    fireEvent.click(button("Delete forever"));
    const d = screen.getByRole("dialog");
    expect(within(d).getByText("Delete Invoice INV-0008 for good?")).toBeTruthy();
    expect(within(d).getByText("It cannot be put back afterwards.")).toBeTruthy();
    await act(async () => void fireEvent.click(within(d).getByRole("button", { name: "Delete forever" })));
    await t.settle();
    expect(t.asked("/recycle-bin/0008").map((r) => r.method)).toEqual(["DELETE"]);
    expect(screen.getByText("Invoice INV-0008 was deleted for good.")).toBeTruthy();
    expect(screen.getByText("Nothing has been deleted.")).toBeTruthy();
  });

  it.each([
    ["an empty answer", {}],
    ["an entry missing its fields", { items: [{ id: "z" }, null], total: 1 }],
  ] as Array<[string, unknown]>)("draws the list from %s", async (_name, answer) => {
    entries = [];
    days = 14;
    failList = false;
    await renderPage(() => import("./page"), {
      path: "/light/settings/recycle-bin",
      serve: (req) => (req.path.startsWith("/recycle-bin?") ? { status: 200, json: answer } : serve(req)),
    });
    expect(screen.getByRole("region", { name: "Deleted items" })).toBeTruthy();
  });

  it("a failed list shows the banner for the recycle bin", async () => {
    entries = [];
    days = 14;
    failList = true;
    await renderPage(() => import("./page"), { path: "/light/settings/recycle-bin", serve });
    expect(screen.getByRole("alert").textContent).toContain("The bin is busy.");
    expect(screen.getByRole("button", { name: "Try loading the recycle bin again" })).toBeTruthy();
  });
});

it("somebody who is not the owner sees only the refusal and makes no bin request", async () => {
  const t = await open([entry("0007")], "accountant");
  expect(screen.getByText("Only the owner can open the recycle bin.")).toBeTruthy();
  expect(t.asked(/^\/recycle-bin/)).toHaveLength(0);
  expect(screen.queryByRole("region", { name: "Deleted items" })).toBeNull();
});

it("the old address shows nothing and becomes the settings page's without a history entry", async () => {
  const length = window.history.length;
  entries = [];
  days = 14;
  const t = await renderPage(() => import("../../recycle-bin/page"), { path: "/light/recycle-bin", serve });
  expect(t.view.container.textContent).toBe("");
  await t.settle();
  expect(window.location.pathname).toBe("/light/settings/recycle-bin");
  expect(window.history.length).toBe(length);
});
