// @vitest-environment jsdom
// The invoices page over the kit: the business as it is now, writes that wait,
// answers it must not invent offline.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { accountSource, readOfflineSyncQueue } from "@ui/api";
import { freshPage, ME, signIn, type Page, type SeenRequest } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import InvoicesPage from "./page";
import { taxRateOf } from "./editor";
import { whatsappMessage } from "./sheet";
import type { Invoice } from "./invoice-types";
import { settle } from "@ui/shared/test-support";

let page: Page;
let biz = "b1";
let list: Invoice[] = [];
const BUSINESSES: Record<string, { name: string; logo: string }> = {
  b1: { name: "Kato Traders", logo: "https://img.example/kato.png" },
  b2: { name: "Nile Bakery", logo: "https://img.example/nile.png" },
};
const invoice = (id: string, over: Partial<Invoice> = {}): Invoice => ({
  id, invoice_number: `INV-${id}`, customer_id: null, customer_name: "Amina", currency: "UGX", issued_at: "2026-03-01T00:00:00Z",
  due_at: "2026-03-15T00:00:00Z", note: null, fiscal: null, payments: [], status: "sent", total_minor: 30_000, amount_paid_minor: 0,
  balance_due_minor: 30_000, lines: [{ id: "l1", name: "Rice", description: null, qty: 1, unit_price_minor: 30_000, line_total_minor: 30_000, line_kind: "goods" }],
  ...over,
});

function serve(req: SeenRequest) {
  if (req.path === "/auth/me") return { status: 200, json: { ...ME, active_business: { ...ME.active_business, id: biz } } };
  if (req.path === "/invoices" && req.method === "GET") return { status: 200, json: list };
  if (req.path === "/businesses/current") {
    const b = BUSINESSES[biz]!;
    return { status: 200, json: { id: biz, name: b.name, branding: { logo_url: b.logo }, money_locations: [{ id: `${biz}-cash`, label: `${b.name} till`, currency: "UGX" }] } };
  }
  if (/^\/invoices\/[^/]+\/payments$/.test(req.path)) return { status: 201, json: { id: "p1" } };
  return { status: 404, json: { detail: "Not found" } };
}

async function settleAll() {
  for (let i = 0; i < 4; i++) await settle();
}

let printed: string[] = [];
beforeEach(() => {
  page = freshPage();
  biz = "b1";
  signIn("tok");
  provideAccountSource(accountSource);
  list = [invoice("i1")];
  page.server.handler = serve;
  printed = [];
  vi.spyOn(window, "open").mockImplementation(() => {
    const w = { document: { open() {}, write: (h: string) => printed.push(h), close() {} }, addEventListener() {}, print() {}, close() {}, location: { href: "" } };
    return w as unknown as Window;
  });
  window.history.replaceState(null, "", "/light/invoices?open=i1");
});
afterEach(() => vi.restoreAllMocks());

it("prints with the business switched to, not the one the page first saw", async () => {
  render(<InvoicesPage />);
  await settleAll();
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  expect(printed.at(-1)).toContain("Kato Traders");

  biz = "b2";
  signIn("tok", "b2");
  act(() => void window.dispatchEvent(new Event("vek:workspace-changed")));
  await settleAll();
  fireEvent.click(screen.getByRole("button", { name: "Print" }));
  expect(printed.at(-1)).toContain("Nile Bakery");
  expect(printed.at(-1)).toContain("https://img.example/nile.png");
  expect(printed.at(-1)).not.toContain("Kato Traders");
  fireEvent.click(screen.getByRole("button", { name: "Record payment" }));
  expect(screen.getByRole("option", { name: "Nile Bakery till" })).toBeTruthy();
});

it("shows an offline payment waiting and refuses a second one until it is sent", async () => {
  render(<InvoicesPage />);
  await settleAll();
  fireEvent.click(screen.getByRole("button", { name: "Record payment" }));
  await settleAll();
  page.online.value = false;
  fireEvent.click(screen.getByRole("button", { name: "Record it" }));
  await settleAll();
  expect(screen.getByText(/Invoice payment saved on this device/)).toBeTruthy();
  expect(screen.getAllByText("Waiting on this computer").length).toBeGreaterThan(0);

  expect(readOfflineSyncQueue().filter((i) => i.path === "/invoices/i1/payments")).toHaveLength(1);

  cleanup();
  window.history.replaceState(null, "", "/light/invoices?open=i1");
  render(<InvoicesPage />);
  await settleAll();
  fireEvent.click(screen.getByRole("button", { name: "Record payment" }));
  expect(screen.getByRole("button", { name: "Record it" }).hasAttribute("disabled")).toBe(true);
  expect(screen.getByText(/A payment for this invoice is waiting on this computer/)).toBeTruthy();
});

describe("offline, answers the page needs are not invented", () => {
  it("a reminder run says it needs a connection", async () => {
    list = [invoice("i1", { status: "overdue" })];
    window.history.replaceState(null, "", "/light/invoices");
    render(<InvoicesPage />);
    await settleAll();
    fireEvent.click(screen.getByRole("tab", { name: /Overdue/ }));
    page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Chase overdue" }));
    await settleAll();
    expect(screen.queryByText(/Nothing was due to be chased/)).toBeNull();
    expect(screen.getByRole("alert").textContent).toMatch(/needs a connection/);
    expect(readOfflineSyncQueue()).toHaveLength(0);
  });
});

it("opens an invoice the kept copy does not hold yet once the server answers", async () => {
  list = [];
  window.history.replaceState(null, "", "/light/invoices");
  const first = render(<InvoicesPage />);
  await settleAll();
  first.unmount();
  list = [invoice("i7")];
  window.history.replaceState(null, "", "/light/invoices?open=i7");
  render(<InvoicesPage />);
  await settleAll();
  expect(screen.queryByText(/not in this sheet/)).toBeNull();
  expect(screen.getByRole("complementary", { name: "Invoice INV-i7" })).toBeTruthy();
});

describe("rules", () => {
  it.each([
    ["named with its rate", "Tax (18%)", 5_400, "18"],
    ["named otherwise", "VAT", 5_400, "18"],
    ["odd amount", "VAT", 1_000, "3.3333"],
  ])("reads the tax rate of a line %s", (_, name, tax, rate) => {
    const inv = invoice("i1");
    const lines = [...inv.lines, { id: "t", name, description: null, qty: 1, unit_price_minor: tax, line_total_minor: tax, line_kind: "tax" as const }];
    expect(taxRateOf(lines)).toBe(rate);
  });

  it.each([
    ["draft", "Amount due: UGX 30,000", "Paid in full"],
    ["paid", "Paid in full — thank you!", "Amount due"],
  ] as const)("words a %s invoice on WhatsApp", (status, has, hasNot) => {
    const text = whatsappMessage(invoice("i1", { status, balance_due_minor: status === "paid" ? 0 : 30_000 }), { name: "Kato" }, null);
    expect(text).toContain(has);
    expect(text).not.toContain(hasNot);
  });
});
