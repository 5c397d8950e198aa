// @vitest-environment jsdom
// Every address key the invoices page takes, and that each is cleared once used.
import { screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { renderPage } from "@web/lib/page-kit/test-support";

const invoice = {
  id: "i1", invoice_number: "INV-0001", customer_id: "c2", customer_name: "Amina", currency: "KES", issued_at: "2026-03-01T00:00:00Z",
  due_at: "2026-03-15T00:00:00Z", note: null, fiscal: null, payments: [], status: "sent", total_minor: 30_000, amount_paid_minor: 0,
  balance_due_minor: 30_000, lines: [{ id: "l1", name: "Rice", description: null, qty: 1, unit_price_minor: 30_000, line_total_minor: 30_000, line_kind: "goods" }],
};
const serve = (req: { path: string }) => {
  if (req.path === "/invoices") return { status: 200, json: [invoice] };
  if (req.path.startsWith("/customers")) return { status: 200, json: [{ id: "c2", name: "Amina", phone: null, email: null }] };
  if (req.path.startsWith("/products")) return { status: 200, json: [] };
  return undefined;
};

it.each([
  ["?new=1&customer=c2", "region", "New invoice"],
  ["?open=i1", "complementary", "Invoice INV-0001"],
])("%s opens the %s named %s and leaves the address bare", async (query, role, name) => {
  await renderPage(() => import("./page"), { path: `/light/invoices${query}`, serve });
  const opened = screen.getByRole(role as "region", { name });
  if (query.includes("customer")) expect((opened.querySelector("input[placeholder='Search, or type a new name']") as HTMLInputElement).value).toBe("Amina");
  expect(window.location.search).toBe("");
  // every module is loaded afresh, the sheet grid included
}, 30_000);
