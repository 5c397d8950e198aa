// @vitest-environment jsdom
import { fireEvent, screen, within } from "@testing-library/react";
import { expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const tx = {
  id: "t1", type: "expense", category_code: "stock", class_id: null, amount_minor: 420_000, currency: "UGX", money_location_id: "bank",
  note: "Cooking oil, 20 cartons", counterparty_name: "Mukwano Industries", tax_treatment: null, tax_rate_override: null, review_status: "confirmed",
  source_type: "manual", occurred_at: "2026-03-01T07:00:42.500Z", receipt_attachments: ["r1"], is_nullified: false, is_deleted: false,
};
const answer = (patch: object = {}) => ({
  transaction: { ...tx, ...patch },
  money_location: { label: "Stanbic Bank" },
  posting_summary: { posting_status: "posted", explanation: "Money out: Stanbic Bank goes down and Stock counts as an expense." },
  alerts: [{ id: "a1", message: "No receipt matches this amount." }],
  journal_entries: [
    { id: "j1", ledger_account_name: "Stock", ledger_account_code: "5000", entry_side: "debit", currency: "UGX", amount_minor: 420_000 },
    { id: "j2", ledger_account_name: "Stanbic Bank", ledger_account_code: "1020", entry_side: "credit", currency: "UGX", amount_minor: 420_000 },
  ],
  related_transactions: [{ id: "t9", note: null, counterparty_name: "Mukwano Industries", category_code: "stock", currency: "UGX", amount_minor: 210_000 }],
});

function serve(patch: object = {}, writes: (req: SeenRequest) => Reply = () => ({ status: 200, json: { id: "t1" } })) {
  return (req: SeenRequest): Reply | undefined => {
    if (req.method !== "GET") return writes(req);
    if (req.path === "/transactions/t1") return { status: 200, json: answer(patch) };
    if (req.path === "/businesses/current") {
      return { status: 200, json: { id: "b1", name: "Shop", money_locations: [{ id: "bank", label: "Stanbic Bank", currency: "UGX" }, { id: "cash", label: "Cash drawer", currency: "UGX" }] } };
    }
    if (req.path.endsWith("transaction_type=income")) return { status: 200, json: [{ code: "sales", name: "Sales" }, { code: "services", name: "Services" }] };
    if (req.path.endsWith("transaction_type=expense")) return { status: 200, json: [{ code: "stock", name: "Stock" }, { code: "rent", name: "Rent" }] };
    return undefined;
  };
}

const open = (query = "", patch: object = {}, writes?: (req: SeenRequest) => Reply) =>
  renderPage(() => import("./page"), { path: `/light/transactions/t1${query}`, serve: serve(patch, writes) });

it("shows the entry, its facts, alerts, what the books did and what is related", async () => {
  await open();
  expect(screen.getByRole("link", { name: "← Back to transactions" }).getAttribute("href")).toBe("/light/money");
  expect(screen.getByText(/^Stock · money out · 1 March 2026/)).toBeTruthy();
  expect(screen.getByText("−UGX 420,000")).toBeTruthy();
  expect(screen.getByRole("heading", { name: "Cooking oil, 20 cartons" })).toBeTruthy();
  const facts = [...document.querySelectorAll(".vek-tx-facts > div")].map((d) => d.textContent);
  expect(facts).toEqual(["AccountStanbic Bank", "WhoMukwano Industries", "Where it came fromRecorded", "StatusConfirmed", "PostingPosted", "Receipts1"]);
  expect(within(screen.getByRole("list", { name: "Alerts" })).getByText("No receipt matches this amount.")).toBeTruthy();
  const journal = screen.getAllByRole("row").slice(1).map((r) => [...r.querySelectorAll("td")].map((c) => c.textContent));
  expect(journal).toEqual([["Stock (5000)", "420,000", "—"], ["Stanbic Bank (1020)", "—", "420,000"]]);
  expect(screen.getByRole("link", { name: "Mukwano Industries" }).getAttribute("href")).toBe("/light/transactions/t9");
  for (const name of ["Edit", "Reverse", "Delete", "Edit transaction"]) expect(screen.getByRole("button", { name })).toBeTruthy();
}, 30_000);

it("opening ?do=edit on a reversed entry clears the key and opens nothing", async () => {
  await open("?do=edit", { is_nullified: true, nullify_reason: "Entered twice" });
  expect(window.location.search).toBe("");
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(screen.getByText("Reversed — Entered twice")).toBeTruthy();
  for (const name of ["Edit", "Reverse", "Delete", "Edit transaction"]) expect(screen.queryByRole("button", { name })).toBeNull();
});

it.each([
  ["?do=edit", "Edit transaction"],
  ["?do=reverse", "Reverse this entry?"],
  ["?do=delete", "Delete this entry?"],
])("%s opens %s once the entry is known, and leaves the address bare", async (query, title) => {
  await open(query);
  expect(screen.getByRole("dialog", { name: title })).toBeTruthy();
  expect(window.location.search).toBe("");
});

it("saving without touching the time keeps the stored time, then reloads", async () => {
  const t = await open("?do=edit");
  const dialog = within(screen.getByRole("dialog", { name: "Edit transaction" }));
  expect((dialog.getByLabelText("Amount") as HTMLInputElement).value).toBe("420000");
  fireEvent.change(dialog.getByLabelText("Amount"), { target: { value: "400000" } });
  fireEvent.change(dialog.getByLabelText("Note / Description"), { target: { value: "" } });
  fireEvent.click(dialog.getByRole("button", { name: "Save changes" }));
  await t.settle();
  const sent = t.page.server.writes();
  expect(sent.map((w) => [w.method, w.path])).toEqual([["PATCH", "/transactions/t1"]]);
  expect(sent[0]!.body).toEqual({
    type: "expense", amount_minor: 400_000, currency: "UGX", category_code: "stock", money_location_id: "bank", occurred_at: "2026-03-01T07:00:42.500Z",
    counterparty_name: "Mukwano Industries", note: null, tax_treatment: null, tax_rate_override: null, class_id: null,
  });
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(t.asked("/transactions/t1").length).toBeGreaterThan(1);
});

it("checks the form before sending, and switches to the new type's first category", async () => {
  const t = await open();
  fireEvent.click(screen.getByRole("button", { name: "Edit" }));
  const dialog = within(screen.getByRole("dialog", { name: "Edit transaction" }));
  const save = () => fireEvent.click(dialog.getByRole("button", { name: "Save changes" }));
  fireEvent.change(dialog.getByLabelText("Amount"), { target: { value: "0" } });
  save();
  expect(dialog.getByRole("alert").textContent).toBe("Amount must be greater than zero.");
  fireEvent.change(dialog.getByLabelText("Amount"), { target: { value: "5000" } });
  fireEvent.change(dialog.getByLabelText("Account / Money Location"), { target: { value: "" } });
  save();
  expect(dialog.getByRole("alert").textContent).toBe("Please select an account.");
  fireEvent.change(dialog.getByLabelText("Category"), { target: { value: "" } });
  save();
  expect(dialog.getByRole("alert").textContent).toBe("Please select a category.");
  fireEvent.change(dialog.getByLabelText("Type"), { target: { value: "income" } });
  expect((dialog.getByLabelText("Category") as HTMLSelectElement).value).toBe("sales");
  expect(dialog.getByRole("option", { name: "Sales (sales)" })).toBeTruthy();
  expect(dialog.getByRole("option", { name: "Cash drawer (UGX)" })).toBeTruthy();
  fireEvent.change(dialog.getByLabelText("Currency"), { target: { value: "kesxyz" } });
  expect((dialog.getByLabelText("Currency") as HTMLInputElement).value).toBe("KESXY");
  expect(t.page.server.writes()).toEqual([]);
  fireEvent.click(dialog.getByRole("button", { name: "Close" }));
  expect(screen.queryByRole("dialog")).toBeNull();
});

it("a refused edit stays in the dialog with the server's word", async () => {
  const t = await open("?do=edit", {}, () => ({ status: 422, json: { detail: "Cash drawer holds UGX, not KES." } }));
  fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
  await t.settle();
  expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe("Cash drawer holds UGX, not KES.");
});

it("reverses with a reason and goes back to the register", async () => {
  const t = await open();
  fireEvent.click(screen.getByRole("button", { name: "Reverse" }));
  const dialog = within(screen.getByRole("dialog", { name: "Reverse this entry?" }));
  expect(dialog.getByText("It stays on the books with its effect undone, so the trail is still there.")).toBeTruthy();
  fireEvent.change(dialog.getByPlaceholderText("Entered twice"), { target: { value: "Typed twice" } });
  fireEvent.click(dialog.getByRole("button", { name: "Reverse it" }));
  await t.settle();
  expect(t.page.server.writes().map((w) => [w.path, w.body])).toEqual([["/transactions/t1/nullify", { reason: "Typed twice" }]]);
  expect(window.location.pathname).toBe("/light/money");
});

it("a failed delete shows the server's reason on the page", async () => {
  const text = "This entry has already been reversed.";
  const t = await open("?do=delete", {}, () => ({ status: 409, json: { detail: text } }));
  const dialog = within(screen.getByRole("dialog", { name: "Delete this entry?" }));
  expect(dialog.getByPlaceholderText("Never happened")).toBeTruthy();
  fireEvent.change(dialog.getByLabelText("Why"), { target: { value: "Never happened" } });
  fireEvent.click(dialog.getByRole("button", { name: "Delete it" }));
  await t.settle();
  expect(screen.getByRole("alert").textContent).toBe(text);
  expect(window.location.pathname).toBe("/light/transactions/t1");
});

it("offline, the entry shows from the kept copy and a reversal is refused, not kept for later", async () => {
  const t = await open();
  t.page.online.value = false;
  fireEvent.click(screen.getByRole("button", { name: "Reverse" }));
  fireEvent.change(screen.getByLabelText("Why"), { target: { value: "Entered twice" } });
  fireEvent.click(screen.getByRole("button", { name: "Reverse it" }));
  await t.settle();
  expect(screen.getByRole("alert").textContent).toMatch(/needs a connection/);
  expect(localStorage.getItem("vek:offline-sync-queue") ?? "[]").toBe("[]");
  expect(screen.getByText("−UGX 420,000")).toBeTruthy();
});

it("Escape goes back to the register", async () => {
  await open();
  fireEvent.keyDown(window, { key: "Escape" });
  expect(window.location.pathname).toBe("/light/money");
});

it("a load failure shows as a line", async () => {
  await renderPage(() => import("./page"), { path: "/light/transactions/t404", serve: serve() });
  expect(screen.getByRole("alert").textContent).toBe("Not found");
  expect(screen.queryByText("Looking it up…")).toBeNull();
});

it("an entry without its alerts, journal, related entries or amount draws with a dash", async () => {
  const bare = { transaction: { ...tx, amount_minor: undefined } };
  await renderPage(() => import("./page"), {
    path: "/light/transactions/t1",
    serve: (req) => (req.path === "/transactions/t1" ? { status: 200, json: bare } : serve()(req)),
  });
  expect(screen.getByRole("heading", { name: "Cooking oil, 20 cartons" })).toBeTruthy();
  expect(document.querySelector(".vek-tx-amount")?.textContent).toBe("—");
  expect(screen.queryByRole("list", { name: "Alerts" })).toBeNull();
});
