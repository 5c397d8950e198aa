// @vitest-environment jsdom
// The creditors' ageing over the scripted server: rows, colours, the footer per
// currency, the empty state, a failed load and the CSV download.
import { fireEvent, screen, within } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const BUCKETS = [
  { key: "current", label: "Not yet due" },
  { key: "d30", label: "1–30 days" },
  { key: "d60", label: "31–60 days" },
  { key: "d90", label: "61–90 days" },
  { key: "d90plus", label: "Over 90 days" },
];
const row = (name: string, currency: string, amounts: Record<string, number>, bills = 1, late = 0) => ({
  supplier_name: name, currency, bills, oldest_days_late: late, current: 0, d30: 0, d60: 0, d90: 0, d90plus: 0, ...amounts,
  total: Object.values(amounts).reduce((a, b) => a + b, 0),
});
const twoCurrencies = {
  buckets: BUCKETS,
  suppliers: [row("Kakira Sugar depot", "UGX", { d90plus: 95_000 }, 2, 120), row("Dormans Coffee", "KES", { d60: 1_450_000 }, 1, 40), row("Mukwano", "UGX", { current: 380_000 })],
  totals: [
    { currency: "UGX", current: 380_000, d30: 0, d60: 0, d90: 0, d90plus: 95_000, total: 475_000 },
    { currency: "KES", current: 0, d30: 0, d60: 1_450_000, d90: 0, d90plus: 0, total: 1_450_000 },
  ],
};

const open = (serve: (req: SeenRequest) => Reply | undefined) => renderPage(() => import("./page"), { path: "/light/bills/ageing", serve });
const answering = (json: unknown) => (req: SeenRequest): Reply | undefined => (req.path === "/bills/ageing" ? { status: 200, json } : undefined);

it("lists suppliers by bucket, coloured by lateness, with a total row per currency", async () => {
  await open(answering(twoCurrencies));
  expect(screen.getByRole("heading", { name: "What you owe, by age" })).toBeTruthy();
  expect(screen.getByRole("link", { name: "← Bills" }).getAttribute("href")).toBe("/light/bills");
  const table = screen.getByRole("table");
  expect([...table.querySelectorAll("thead th")].map((t) => t.textContent)).toEqual(["Supplier", "Not yet due", "1–30 days", "31–60 days", "61–90 days", "Over 90 days", "Total"]);
  const kakira = within(table).getByRole("link", { name: "Kakira Sugar depot" });
  expect(kakira.getAttribute("href")).toBe("/light/bills/statement?supplier=Kakira%20Sugar%20depot");
  const cells = [...kakira.closest("tr")!.querySelectorAll("td")];
  expect(cells[0]!.textContent).toBe("Kakira Sugar depot2 bills · oldest 120 days late");
  expect(cells.slice(1).map((c) => c.textContent)).toEqual(["—", "—", "—", "—", "UGX 95,000", "UGX 95,000"]);
  expect(cells[5]!.className).toContain("vek-bp-strong-danger");
  const dormans = within(table).getByRole("link", { name: "Dormans Coffee" }).closest("tr")!;
  expect(dormans.querySelectorAll("td")[3]!.className).toContain("vek-bp-amber");
  expect(within(table).getByText("1 bill")).toBeTruthy();
  const foot = [...table.querySelectorAll("tfoot tr")].map((r) => [...r.children].map((c) => c.textContent));
  expect(foot).toEqual([
    ["Total (UGX)", "UGX 380,000", "—", "—", "—", "UGX 95,000", "UGX 475,000"],
    ["Total (KES)", "—", "—", "KES 14,500", "—", "—", "KES 14,500"],
  ]);
}, 30_000);

it("says so when no supplier is owed, and shows the banner for a failed load", async () => {
  await open(answering({ buckets: BUCKETS, suppliers: [], totals: [] }));
  expect(screen.getByRole("heading", { name: "You owe no supplier anything" })).toBeTruthy();
  expect(screen.getByText("Unpaid bills appear here by how late they are.")).toBeTruthy();
  await open((req) => (req.path === "/bills/ageing" ? { status: 503, json: { detail: "Try later" } } : undefined));
  expect(screen.getByRole("alert").textContent).toContain("Try later");
  expect(screen.getByRole("button", { name: "Try loading the ageing again" })).toBeTruthy();
});

it("Download (CSV) saves the server's file under today's UTC name, and nothing when the answer failed", async () => {
  await open(answering(twoCurrencies));
  const saved: string[] = [];
  const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    saved.push(this.download);
  });
  const url = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:x");
  let status = 200;
  const fetch = vi.spyOn(globalThis, "fetch").mockImplementation(async (input, init) => {
    expect(String(input)).toMatch(/\/bills\/ageing\.csv$/);
    expect((init?.headers as Record<string, string>).Authorization).toBe("Bearer tok");
    return new Response("Supplier\n", { status });
  });
  fireEvent.click(screen.getByRole("button", { name: "Download (CSV)" }));
  await vi.waitFor(() => expect(saved).toEqual([`creditors-ageing-${new Date().toISOString().slice(0, 10)}.csv`]));
  status = 500;
  fireEvent.click(screen.getByRole("button", { name: "Download (CSV)" }));
  await vi.waitFor(() => expect(fetch).toHaveBeenCalledTimes(2));
  await new Promise((r) => setTimeout(r, 0));
  expect(saved).toHaveLength(1);
  fetch.mockRestore();
  url.mockRestore();
  click.mockRestore();
});
