// @vitest-environment jsdom
import { fireEvent, render, screen, within } from "@testing-library/react";
import { beforeEach, expect, it } from "vitest";
import { accountSource } from "@ui/api";
import { freshPage, ME, signIn, type Page, type SeenRequest } from "@ui/api/test-support";
import { MenuProvider, usePageMenuHost, useContextMenu } from "@ui/shared/menus";
import { provideAccountSource } from "@ui/shared/auth-session";
import InvoicesPage from "./page";
import { settle } from "@ui/shared/test-support";

let page: Page;
let created: unknown[] = [];
const base = {
  customer_id: "c1", customer_name: "Kato Traders", currency: "UGX", issued_at: "2026-03-01T00:00:00Z", due_at: "2026-03-15T00:00:00Z",
  note: null, fiscal: null, payments: [], amount_paid_minor: 0,
};
const list = [
  { ...base, id: "i1", invoice_number: "INV-0001", status: "overdue", total_minor: 30_000, balance_due_minor: 30_000, lines: [] },
  { ...base, id: "i2", invoice_number: "INV-0002", status: "paid", total_minor: 5_000, amount_paid_minor: 5_000, balance_due_minor: 0, lines: [] },
];

function serve(req: SeenRequest) {
  if (req.path === "/auth/me") return { status: 200, json: ME };
  if (req.path === "/invoices" && req.method === "GET") return { status: 200, json: [...list, ...created] };
  if (req.path === "/invoices" && req.method === "POST") {
    const rec = { ...base, ...(req.body as object), id: "i9", invoice_number: "INV-0009", total_minor: 0, balance_due_minor: 0, lines: [] };
    created.push(rec);
    return { status: 201, json: rec };
  }
  if (req.path.startsWith("/customers")) return { status: 200, json: [{ id: "c1", name: "Kato Traders", phone: "0772 123456" }] };
  if (req.path.startsWith("/products")) return { status: 200, json: [] };
  return { status: 404, json: { detail: "Not found" } };
}

beforeEach(() => {
  page = freshPage();
  signIn("tok");
  provideAccountSource(accountSource);
  created = [];
  page.server.handler = serve;
  window.history.replaceState(null, "", "/light/invoices");
});


it("counts the tabs and sends a new invoice with its tax line", async () => {
  render(<InvoicesPage />);
  await settle();
  await settle();
  expect(screen.getByRole("tab", { name: "Overdue 1" })).toBeTruthy();
  expect(screen.getByRole("tab", { name: "Paid 1" })).toBeTruthy();

  fireEvent.click(screen.getByRole("button", { name: "New invoice" }));
  await settle();
  fireEvent.change(screen.getByPlaceholderText("Search, or type a new name"), { target: { value: "Kato" } });
  fireEvent.mouseDown(screen.getByRole("option", { name: /Kato Traders/ }));
  fireEvent.change(screen.getByLabelText("Item"), { target: { value: "Rice 5kg" } });
  fireEvent.change(screen.getByLabelText("Qty 1"), { target: { value: "2" } });
  fireEvent.change(screen.getByLabelText("Unit price 1"), { target: { value: "1500" } });
  fireEvent.change(screen.getByLabelText("Discount 1"), { target: { value: "10" } });
  fireEvent.change(screen.getByRole("combobox", { name: "Tax" }), { target: { value: "18" } });
  expect(screen.getByText("UGX 3,186")).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Save invoice" }));
  await settle();
  await settle();

  const post = page.server.seen.find((r) => r.method === "POST" && r.path === "/invoices")!;
  expect(post.body).toMatchObject({
    customer_id: "c1",
    customer_name: null,
    status: "sent",
    currency: "UGX",
    lines: [
      { name: "Rice 5kg", qty: 2, unit_price_minor: 1350, line_kind: "goods" },
      { name: "Tax (18%)", qty: 1, unit_price_minor: 486, line_kind: "tax" },
    ],
  });
  expect(screen.getByText("INV-0009 created.")).toBeTruthy();
});

it("refuses to save without a customer", async () => {
  render(<InvoicesPage />);
  await settle();
  fireEvent.click(screen.getByRole("button", { name: "New invoice" }));
  fireEvent.click(screen.getByRole("button", { name: "Save invoice" }));
  expect(screen.getByRole("alert").textContent).toBe("Choose a saved customer, or type a new name.");
  expect(page.server.seen.some((r) => r.method === "POST")).toBe(false);
});

// Right-clicking opens what the page registered, as the workspace's menu does.
function PageMenuOpener() {
  const host = usePageMenuHost();
  const menu = useContextMenu();
  return <div data-testid="frame" onContextMenu={(e) => menu.open(e, host()?.items ?? [], host()?.title ?? "")} />;
}

it("offers its own menu to the workspace, with the selection's bulk entries", async () => {
  render(
    <MenuProvider>
      <PageMenuOpener />
      <InvoicesPage />
    </MenuProvider>,
  );
  await settle();
  await settle();
  const entries = () => {
    fireEvent.contextMenu(screen.getByTestId("frame"));
    return within(screen.getByRole("menu", { name: "Invoices" })).getAllByRole("menuitem");
  };
  expect(entries().map((b) => b.textContent)).toEqual(["New invoiceN", "Search invoices/", "Export CSV"]);
  fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
  fireEvent.click(screen.getAllByRole("checkbox")[1]!);
  const withSelection = entries();
  expect(withSelection.map((b) => b.textContent).slice(3)).toEqual(["Void 1 selected…", "Delete 1 selected…"]);
  fireEvent.click(withSelection[0]!);
  await settle();
  expect(screen.getByRole("button", { name: "Save invoice" })).toBeTruthy();
});

it("offline, a bulk void is refused with the connection text: nothing waits and no count is claimed", async () => {
  render(<InvoicesPage />);
  await settle();
  await settle();
  fireEvent.click(screen.getAllByRole("checkbox")[1]!);
  page.online.value = false;
  fireEvent.click(within(screen.getByRole("toolbar", { name: "Selected invoices" })).getByRole("button", { name: "Void" }));
  fireEvent.change(screen.getByLabelText("Why"), { target: { value: "Wrong customer" } });
  fireEvent.click(screen.getByRole("button", { name: "Void them" }));
  await settle();
  await settle();
  expect(screen.getByText("You are offline. This needs a connection — try again when you are back online.")).toBeTruthy();
  expect(screen.queryByText(/invoices? voided/)).toBeNull();
  const { readOfflineSyncQueue } = await import("@ui/api");
  expect(readOfflineSyncQueue()).toEqual([]);
});
