// @vitest-environment jsdom
// "Categories" over the scripted server: the two directions, a search, adding
// and placing a category, and a list that failed to load and is tried again.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const LIST = [
  { id: "c1", name: "Fuel", code: "fuel", direction: "expense", is_active: true, account_group: null },
  { id: "c2", name: "Rent", code: "rent", direction: "expense", is_active: true, account_group: "operating_expenses" },
  { id: "c3", name: "Deliveries", code: "deliveries", direction: "income", is_active: true, account_group: "revenue" },
  { id: "c4", name: "Old stamps", code: "stamps", direction: "expense", is_active: false, account_group: null },
];
const GROUPS = [
  { code: "operating_expenses", label: "Operating expenses", direction: "expense" },
  { code: "cost_of_sales", label: "Cost of sales", direction: "expense" },
  { code: "revenue", label: "Sales", direction: "income" },
];

function server(opts: { failList?: () => boolean } = {}) {
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.path === "/businesses/current/categories?include_inactive=true") return opts.failList?.() ? { status: 503, json: { detail: "Categories are resting." } } : { status: 200, json: LIST };
    if (req.path === "/businesses/current/categories/account-groups") return { status: 200, json: GROUPS };
    if (req.method !== "GET") return { status: 200, json: req.body };
    return undefined;
  };
  return serve;
}
const open = (serve: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/categories", serve, role });
const names = () => [...document.querySelectorAll(".vek-set-item strong")].map((n) => n.textContent);

describe("categories", { timeout: 30_000 }, () => {
  it("shows money out first, money in on its tab, archived ones on request, and a search over name and code", async () => {
    await open(server());
    expect(screen.getByText(/1 category is not placed in the profit and loss yet/)).toBeTruthy();
    expect(names()).toEqual(["Fuel", "Rent"]);
    expect(screen.getByText("Unclassified in the profit and loss")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Show archived" }));
    expect(names()).toEqual(["Fuel", "Old stamps · archived", "Rent"]);
    fireEvent.change(screen.getByRole("searchbox", { name: "Search categories" }), { target: { value: "stamps" } });
    expect(names()).toEqual(["Old stamps · archived"]);
    fireEvent.change(screen.getByRole("searchbox", { name: "Search categories" }), { target: { value: "zz" } });
    expect(screen.getByText("Nothing matches")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Money in" }));
    fireEvent.change(screen.getByRole("searchbox", { name: "Search categories" }), { target: { value: "" } });
    expect(names()).toEqual(["Deliveries"]);
  });

  it("adds a category and places one on a line of the profit and loss", async () => {
    const t = await open(server());
    fireEvent.change(screen.getByRole("textbox", { name: "New expense category — e.g. Fuel" }), { target: { value: " Airtime " } });
    fireEvent.click(screen.getByRole("button", { name: "Add" }));
    await t.settle();
    expect(t.asked("/businesses/current/categories").find((r) => r.method === "POST")?.body).toEqual({ name: "Airtime", direction: "expense" });
    expect(screen.getByText("Category added.")).toBeTruthy();
    const fuel = within(screen.getByText("Fuel").closest("li")!);
    fireEvent.click(fuel.getByRole("button", { name: "Where it lands" }));
    await t.settle();
    const d = within(screen.getByRole("dialog"));
    expect(d.getAllByRole("button").map((b) => b.textContent).filter((x) => x !== "Close" && x !== "×")).toEqual(["Operating expenses", "Cost of sales"]);
    fireEvent.click(d.getByRole("button", { name: "Cost of sales" }));
    await t.settle();
    expect(t.asked("/businesses/current/categories/c1").map((r) => [r.method, r.body])).toEqual([["PATCH", { account_group: "cost_of_sales" }]]);
  });

  it("says when the list could not load, and tries again", async () => {
    let fail = true;
    const t = await open(server({ failList: () => fail }));
    expect(screen.getByRole("alert").textContent).toContain("Categories are resting.");
    expect(screen.queryByText("No categories yet")).toBeNull();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Try loading your categories again" }));
    await t.settle();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(names()).toEqual(["Fuel", "Rent"]);
  });
});
