// @vitest-environment jsdom
import { screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { renderPage } from "@web/lib/page-kit/test-support";

it("leads each 'needs you' item to the business page of the path the server gave", async () => {
  const dashboard = {
    currency: "UGX", business_name: "Kato", country_code: "UG", today: { in_minor: 0, out_minor: 0 }, bank: { total_minor: 0, other_currencies: [] },
    counts: { products: 0, customers: 0 }, to_chase: [], recent: [],
    needs_you: [
      { key: "bills_due", label: "2 bills due", tone: "warn", href: "/bills?status=due", action: "Pay" },
      { key: "elsewhere", label: "Something", tone: "neutral", href: "https://evil.example/", action: "Look" },
    ],
  };
  await renderPage(() => import("./page"), { path: "/light", serve: (req) => (req.path === "/dashboard-light" ? { status: 200, json: dashboard } : undefined) });
  expect(screen.getByRole("link", { name: "Pay" }).getAttribute("href")).toBe("/light/bills?status=due");
  expect(screen.getByRole("link", { name: "Look" }).getAttribute("href")).toBe("/light");
}, 30_000);
