// @vitest-environment jsdom
// The supplier statement over the scripted server.
import { fireEvent, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const statement = {
  supplier_name: "Mukwano Industries",
  currency: "UGX",
  outstanding_minor: 380_000,
  open_bill_count: 1,
  overdue_bill_count: 1,
  generated_at: "2026-03-20T10:00:00Z",
  lines: [
    { occurred_at: "2026-01-01T09:00:00Z", entry_type: "bill", detail: "<b>their invoice</b>", reference: "BILL-0004", amount_minor: 150_000, running_balance_minor: 150_000 },
    { occurred_at: "2026-01-11T09:00:00Z", entry_type: "credit", detail: "Goods returned", reference: "CN-9", amount_minor: -150_000, running_balance_minor: 0 },
  ],
};

const serve = (req: SeenRequest): Reply | undefined => {
  if (req.path.startsWith("/bills/supplier-statement")) return { status: 200, json: statement };
  if (req.path === "/businesses/current") return { status: 200, json: { id: "b1", name: "Kampala Shop" } };
  return undefined;
};

it("without a supplier asks nothing for a statement and reads Supplier statement", async () => {
  const t = await renderPage(() => import("./page"), { path: "/light/bills/statement", serve });
  expect(t.asked(/supplier-statement/)).toHaveLength(0);
  expect(screen.getByRole("heading", { name: "Supplier statement" })).toBeTruthy();
  expect(screen.getByText("Every bill, payment and credit, with the running balance.")).toBeTruthy();
  expect(screen.queryByRole("button", { name: "Print / PDF" })).toBeNull();
}, 30_000);

it("shows the supplier's lines newest first and prints them escaped in one window", async () => {
  const t = await renderPage(() => import("./page"), { path: `/light/bills/statement?supplier=${encodeURIComponent("Mukwano Industries")}`, serve });
  expect(t.asked("/bills/supplier-statement?supplier_name=Mukwano%20Industries")).toHaveLength(1);
  expect(screen.getByRole("heading", { name: "Mukwano Industries" })).toBeTruthy();
  expect(screen.getByText("UGX 380,000 owed · 1 open bill · 1 late")).toBeTruthy();
  expect(screen.getByRole("link", { name: "← What you owe, by age" }).getAttribute("href")).toBe("/light/bills/ageing");
  const rows = [...screen.getByRole("table").querySelectorAll("tbody tr")].map((r) => [...r.children].slice(1).map((c) => c.textContent));
  expect(rows).toEqual([
    ["Credit note · Goods returned", "CN-9", "-UGX 150,000", "UGX 0"],
    ["Bill · <b>their invoice</b>", "BILL-0004", "UGX 150,000", "UGX 150,000"],
  ]);

  let html = "";
  const win = {
    document: { open: () => {}, write: (h: string) => void (html = h), close: () => {} },
    addEventListener: () => {},
    print: () => {},
    close: () => {},
  };
  const opened = vi.spyOn(window, "open").mockReturnValue(win as unknown as Window);
  fireEvent.click(screen.getByRole("button", { name: "Print / PDF" }));
  await t.settle();
  expect(opened).toHaveBeenCalledTimes(1);
  expect(html).toContain("<title>Statement Mukwano Industries</title>");
  expect(html).toContain("Bill: &lt;b&gt;their invoice&lt;/b&gt;");
  expect(html).toContain("As at 20 March 2026");
  opened.mockReturnValue(null);
  fireEvent.click(screen.getByRole("button", { name: "Print / PDF" }));
  expect(screen.getByRole("alert").textContent).toBe("Your browser blocked the print window — allow pop-ups for this site and try again.");
  opened.mockRestore();
});

it("a failed load shows the banner for the statement", async () => {
  await renderPage(() => import("./page"), {
    path: "/light/bills/statement?supplier=Nobody",
    serve: (req) => (req.path.startsWith("/bills/supplier-statement") ? { status: 404, json: { detail: "Supplier not found." } } : undefined),
  });
  expect(screen.getByRole("alert").textContent).toContain("Supplier not found.");
  expect(screen.getByRole("button", { name: "Try loading the statement again" })).toBeTruthy();
});
