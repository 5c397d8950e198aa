// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { accountSource, readOfflineSyncQueue } from "@ui/api";
import { freshPage, ME, signIn, type Page, type SeenRequest } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import { MenuProvider } from "@ui/shared/menus";
import ReceiptsPage from "./page";
import { settle } from "@ui/shared/test-support";

let page: Page;
const receipt = {
  id: "rc1", number: "KLA-R00001", display_number: "KLA-R00001", status: "issued", is_fiscal: true, backfilled: false,
  customer_name: "<img src=x onerror=alert(1)>", customer_phone: null, customer_email: null, notes: null, currency: "UGX",
  total_minor: 30_000, discount_minor: 0, issued_at: "2026-12-16T08:00:00Z", invoice_id: null, source_label: "Sale", source: null,
  details: null, payment_methods: [{ label: "Cash drawer", amount_minor: 30_000 }], operator_name: "Amina", lines: [], fiscal: null,
  business: { name: "Nakato General Store" }, replaced_by_id: null, replaces_id: null, history: [],
};

function serve(req: SeenRequest) {
  if (req.path === "/auth/me") return { status: 200, json: ME };
  if (req.path.startsWith("/issued-receipts?")) return { status: 200, json: { items: [receipt], total: 1, page_size: 50, totals: [], counts: { all: 1, till: 0, invoices: 0, other: 1, voided: 0 } } };
  if (req.path === "/issued-receipts/rc1") return { status: 200, json: receipt };
  if (req.path === "/issued-receipts/templates") return { status: 200, json: { templates: [{ id: "t1", name: "Classic" }, { id: "t2", name: "Modern" }] } };
  if (req.path.startsWith("/issued-receipts/rc1/html")) return { status: 200, json: { html: "<p>hi</p><script>parent.x=1</script>", share_url: null, template_id: "t1" } };
  return { status: 404, json: { detail: "Not found" } };
}

beforeEach(() => {
  page = freshPage();
  signIn("tok");
  provideAccountSource(accountSource);
  page.server.handler = serve;
});


it("opens a receipt from the address, shows server HTML only in a sandboxed frame and names as text", async () => {
  window.history.replaceState(null, "", "/light/receipts?open=rc1");
  render(<ReceiptsPage />);
  for (let i = 0; i < 5; i++) await settle();
  const panel = screen.getByRole("complementary", { name: "Receipt KLA-R00001" });
  const frame = panel.querySelector("iframe")!;
  expect(frame.getAttribute("sandbox")).toBe("");
  expect(frame.getAttribute("srcdoc")).toContain("<script>");
  expect(panel.querySelector("img")).toBeNull();
  expect(panel.textContent).toContain("<img src=x onerror=alert(1)>");
  // A fiscal receipt offers neither a change of money nor a void.
  expect(screen.queryByRole("button", { name: "Change the money" })).toBeNull();
  expect(screen.queryByRole("button", { name: "Void" })).toBeNull();
  expect(panel.textContent).toContain("Filed with URA (EFRIS).");
});

it.each([
  ["an empty answer", {}, /^No receipts/],
  ["a receipt missing its total and payments", { items: [{ ...receipt, total_minor: undefined, payment_methods: undefined }] }, "—"],
] as Array<[string, unknown, string | RegExp]>)("draws the list from %s", async (_name, answer, shown) => {
  page.server.handler = (req) => (req.path.startsWith("/issued-receipts?") ? { status: 200, json: answer } : serve(req));
  window.history.replaceState(null, "", "/light/receipts");
  render(<ReceiptsPage />);
  for (let i = 0; i < 5; i++) await settle();
  expect(screen.getAllByText(shown).length).toBeGreaterThan(0);
});

it("opens the new-receipt dialog on the money named by ?issue=", async () => {
  const seen: string[] = [];
  page.server.handler = (req) => {
    seen.push(req.path);
    if (req.path === "/issued-receipts/sources?transaction_id=tx9") {
      return { status: 200, json: { sources: [{ transaction_id: "tx9", counterparty_name: "Okello", note: null, account: "Cash", occurred_at: "2026-12-16T08:00:00Z", currency: "UGX", amount_minor: 12_000 }] } };
    }
    return serve(req);
  };
  window.history.replaceState(null, "", "/light/receipts?issue=tx9");
  render(<ReceiptsPage />);
  for (let i = 0; i < 5; i++) await settle();
  expect(screen.getByRole("dialog", { name: "New receipt" })).toBeTruthy();
  expect(seen).toContain("/issued-receipts/sources?transaction_id=tx9");
  expect(screen.getByRole("button", { name: "Issue the receipt" })).toBeTruthy();
});

it.each([
  ["Copy link", /Share this link|undefined/],
  ["Email", /^Sent to/],
  // the look is drawn by the server into the receipt's PDF and link
  ["Keep this look for this receipt", /now uses that look/],
])("offline, %s says it needs a connection and keeps nothing for later", async (button, never) => {
  window.history.replaceState(null, "", "/light/receipts?open=rc1");
  render(<ReceiptsPage />);
  for (let i = 0; i < 5; i++) await settle();
  page.online.value = false;
  if (button === "Keep this look for this receipt") fireEvent.change(screen.getByRole("combobox", { name: "Template" }), { target: { value: "t2" } });
  fireEvent.click(screen.getByRole("button", { name: button }));
  if (button === "Email") {
    fireEvent.change(screen.getByRole("textbox", { name: /mail/i }), { target: { value: "amina@example.com" } });
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
  }
  for (let i = 0; i < 3; i++) await settle();
  const panel = screen.getByRole("complementary", { name: "Receipt KLA-R00001" });
  expect(panel.textContent).toMatch(/needs a connection/);
  expect(panel.textContent).not.toMatch(never);
  expect(readOfflineSyncQueue()).toHaveLength(0);
});

it("offline, a receipt's details wait on this computer and the dialog closes", async () => {
  window.history.replaceState(null, "", "/light/receipts?open=rc1");
  render(<ReceiptsPage />);
  for (let i = 0; i < 5; i++) await settle();
  page.online.value = false;
  fireEvent.click(screen.getByRole("button", { name: "Edit details" }));
  fireEvent.change(screen.getByRole("textbox", { name: "Note on the receipt" }), { target: { value: "Paid at the counter" } });
  fireEvent.click(screen.getByRole("button", { name: "Save" }));
  for (let i = 0; i < 3; i++) await settle();
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(readOfflineSyncQueue().map((q) => [q.method, q.path, q.body])).toEqual([["PATCH", "/issued-receipts/rc1", { notes: "Paid at the counter" }]]);
});

describe("the row menu and printing", () => {
  let written: string[];
  beforeEach(() => {
    written = [];
    vi.spyOn(window, "open").mockImplementation(() => {
      const w = { document: { open() {}, write: (h: string) => written.push(h), close() {} }, addEventListener() {}, print() {}, focus() {} };
      return w as unknown as Window;
    });
  });
  afterEach(() => {
    vi.restoreAllMocks();
    cleanup();
  });

  async function printFromMenu() {
    window.history.replaceState(null, "", "/light/receipts");
    render(<MenuProvider><ReceiptsPage /></MenuProvider>);
    for (let i = 0; i < 5; i++) await settle();
    const row = screen.getByText("KLA-R00001").closest("tr")!;
    // the keyboard's menu key: a context menu at 0,0, walked with the arrows
    fireEvent.contextMenu(row, { clientX: 0, clientY: 0 });
    const menu = screen.getByRole("menu", { name: /^KLA-R00001 · / });
    expect(within(menu).getAllByRole("menuitem").map((b) => b.textContent)).toEqual(["Open", "Download PDF", "Print", "Edit details", "Copy receipt number"]);
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    fireEvent.keyDown(menu, { key: "Enter" });
    expect(screen.queryByRole("menu")).toBeNull();
    for (let i = 0; i < 5; i++) await settle();
  }

  it("Escape closes the dialog over the panel, then the panel", async () => {
    window.history.replaceState(null, "", "/light/receipts?open=rc1");
    render(<MenuProvider><ReceiptsPage /></MenuProvider>);
    for (let i = 0; i < 5; i++) await settle();
    fireEvent.click(screen.getByRole("button", { name: "Edit details" }));
    expect(screen.getByRole("dialog", { name: "Edit receipt KLA-R00001" })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("complementary", { name: "Receipt KLA-R00001" })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.queryByRole("complementary")).toBeNull();
  });

  it("closes on Escape without touching the page", async () => {
    window.history.replaceState(null, "", "/light/receipts");
    render(<MenuProvider><ReceiptsPage /></MenuProvider>);
    for (let i = 0; i < 5; i++) await settle();
    fireEvent.contextMenu(screen.getByText("KLA-R00001").closest("tr")!, { clientX: 40, clientY: 40 });
    fireEvent.keyDown(screen.getByRole("menu"), { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.queryByRole("complementary")).toBeNull();
  });

  it("prints the printable receipt once the receipt's HTML has failed", async () => {
    page.server.handler = (req) => (req.path.startsWith("/issued-receipts/rc1/html") ? { status: 500, json: { detail: "Template broke" } } : serve(req));
    await printFromMenu();
    expect(written).toHaveLength(1);
    expect(written[0]).toContain("Nakato General Store");
  });

  it("prints the server's HTML only inside a frame without scripts", async () => {
    await printFromMenu();
    expect(written).toHaveLength(1);
    expect(written[0]).toContain('<iframe sandbox=""');
    expect(written[0]).not.toContain("<script>");
    expect(written[0]).toContain("&lt;script&gt;parent.x=1&lt;/script&gt;");
  });
});
