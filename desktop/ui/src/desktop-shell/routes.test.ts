import { describe, expect, it } from "vitest";
import { buildRouteTable, kioskStartPath, matchRoute, routePathFromSource, workspaceScreen } from "./routes";

// The business pages' routes, as the page modules will name them.
const PAGE_ROUTES = [
  "/light", "/light/assets", "/light/balances", "/light/bills", "/light/bills/[id]", "/light/bills/ageing",
  "/light/bills/statement", "/light/branches", "/light/branches/transfers", "/light/brief", "/light/classes",
  "/light/collaboration", "/light/collaboration/manage", "/light/credit", "/light/customers", "/light/documents",
  "/light/efris", "/light/export", "/light/fleet", "/light/hr", "/light/hr/access", "/light/hr/analytics",
  "/light/hr/inbox", "/light/hr/manage", "/light/hr/operations", "/light/hr/people", "/light/hr/policies",
  "/light/hr/structure", "/light/installments", "/light/invoices", "/light/ledger", "/light/locations",
  "/light/migration", "/light/money", "/light/notifications", "/light/payroll", "/light/people",
  "/light/people/[employeeId]", "/light/people/access", "/light/people/attendance", "/light/people/benefits",
  "/light/people/cases", "/light/people/cover", "/light/people/departments", "/light/people/directory",
  "/light/people/leave", "/light/people/letters", "/light/people/licences", "/light/people/onboarding",
  "/light/people/recruitment", "/light/people/recruitment/candidates/[id]", "/light/people/recruitment/roles/[id]",
  "/light/people/roles", "/light/people/roster", "/light/people/sites", "/light/people/structure",
  "/light/people/time", "/light/products", "/light/products/categories", "/light/products/units",
  "/light/purchase-orders", "/light/receipts", "/light/reconciliation", "/light/recycle-bin", "/light/referrals",
  "/light/reports", "/light/sell", "/light/sell/display", "/light/settings", "/light/settings/business",
  "/light/settings/categories", "/light/settings/controls", "/light/settings/notifications",
  "/light/settings/payments", "/light/settings/plan", "/light/settings/receipts", "/light/settings/recycle-bin",
  "/light/settings/sidebar", "/light/settings/till", "/light/settings/you", "/light/staff", "/light/suppliers",
  "/light/tax", "/light/transactions/[transactionId]",
];

// Loaders that answer their own route, so a match shows which module it would load.
function modulesFor(routes: readonly string[]): Record<string, () => Promise<string>> {
  const modules: Record<string, () => Promise<string>> = {};
  for (const r of routes) modules[`../../../web_app/src/app${r}/page.tsx`] = () => Promise.resolve(r);
  return modules;
}

describe("routePathFromSource", () => {
  it.each([
    ["../../web_app/src/app/light/page.tsx", "/light"],
    ["../../web_app/src/app/light/people/[employeeId]/page.tsx", "/light/people/[employeeId]"],
    ["/x/src/app/(shell)/light/(money)/balances/page.tsx", "/light/balances"],
    ["/x/src/app/page.tsx", "/"],
    ["/x/src/app/light/layout.tsx", null],
    ["/x/src/other/light/page.tsx", null],
  ])("%s → %s", (source, path) => {
    expect(routePathFromSource(source)).toBe(path);
  });
});

describe("the page table", () => {
  const table = buildRouteTable(modulesFor(PAGE_ROUTES));

  it("holds every page, fewer bracketed segments first, then longer paths first", () => {
    expect(table).toHaveLength(84);
    const order = table.map((r) => [r.dynamic, r.segments.length]);
    const sorted = [...order].sort((a, b) => (a[0] as number) - (b[0] as number) || (b[1] as number) - (a[1] as number));
    expect(order).toEqual(sorted);
    expect(table.slice(-5).map((r) => r.path)).toEqual([
      "/light/people/recruitment/candidates/[id]",
      "/light/people/recruitment/roles/[id]",
      "/light/bills/[id]",
      "/light/people/[employeeId]",
      "/light/transactions/[transactionId]",
    ]);
  });

  it("keeps the modules' own order among equals", () => {
    const t = buildRouteTable(modulesFor(["/light/b", "/light/a/[x]", "/light/a", "/light/c/d", "/light/z/[y]"]));
    expect(t.map((r) => r.path)).toEqual(["/light/c/d", "/light/b", "/light/a", "/light/a/[x]", "/light/z/[y]"]);
  });

  it.each([
    ["/light", "/light", {}],
    ["/light/", "/light", {}],
    ["/light/people/directory", "/light/people/directory", {}],
    ["/light/people/3f2a9c10", "/light/people/[employeeId]", { employeeId: "3f2a9c10" }],
    ["/light/bills/ageing", "/light/bills/ageing", {}],
    ["/light/bills/b-1/", "/light/bills/[id]", { id: "b-1" }],
    ["/light/people/recruitment/candidates/ama%20k", "/light/people/recruitment/candidates/[id]", { id: "ama k" }],
    ["/light/transactions/%E0%A4%A", "/light/transactions/[transactionId]", { transactionId: "%E0%A4%A" }],
    ["/light/sell/display", "/light/sell/display", {}],
  ])("%s is served by %s", async (path, route, params) => {
    const m = matchRoute(table, path);
    expect(m?.route.path).toBe(route);
    expect(m?.params).toEqual(params);
    await expect(m?.route.load()).resolves.toBe(route);
  });

  it.each(["/light/nowhere", "/light/people/a/b", "/light/bills/x/ageing", "/people/3f2a9c10", "/"])(
    "%s is not on the desktop",
    (path) => {
      expect(matchRoute(table, path)).toBeNull();
    },
  );

  it("lets a catch-all take the decoded rest of the path, but not nothing", () => {
    const t = buildRouteTable(modulesFor(["/light/docs/[...slug]", "/light/docs/index"]));
    expect(matchRoute(t, "/light/docs/index")?.route.path).toBe("/light/docs/index");
    expect(matchRoute(t, "/light/docs/a%20b/c")?.params).toEqual({ slug: "a b/c" });
    expect(matchRoute(t, "/light/docs")).toBeNull();
  });
});

describe("workspaceScreen", () => {
  it.each([
    ["", "home"],
    ["/", "home"],
    ["/index.html", "home"],
    ["/till", "till"],
    ["/till/", "till"],
    ["/light/sell", "till"],
    ["/light/sell/", "till"],
    ["/till/receipts", "till-receipts"],
    ["/device", "device"],
    ["/logs", "logs"],
    ["/light", "page"],
    ["/light/sell/display", "page"],
    ["/logs/x", "page"],
  ])("%s shows %s", (path, screen) => {
    expect(workspaceScreen(path)).toBe(screen);
  });
});

describe("kioskStartPath", () => {
  it.each([
    ["/", "/till"],
    ["/index.html", "/till"],
    ["/light", "/till"],
    ["/light/money", null],
    ["/till", null],
  ])("%s → %s", (path, next) => {
    expect(kioskStartPath(path)).toBe(next);
  });
});
