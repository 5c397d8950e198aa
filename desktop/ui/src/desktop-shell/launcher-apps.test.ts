import { describe, expect, it } from "vitest";
import { buildApps, currentApp, dockEntries, GROUP_TINTS, groupApps, noAppText, searchApps } from "./launcher-apps";

describe("buildApps", () => {
  const ug = buildApps("UG");

  it("lists the navigation in group order, then the desktop apps", () => {
    expect(groupApps(ug).map((g) => [g.group, g.apps.map((a) => a.name)])).toEqual([
      ["Every day", ["Home", "Today's brief", "Till", "Invoices", "Receipts", "Transactions", "Bills", "Purchases", "Team", "Pay staff"]],
      ["What you have", ["Products", "Customers", "Suppliers", "Assets", "Locations", "People", "Documents"]],
      ["The books", ["Ledger", "Balances", "Reconcile", "Credit book", "Installments"]],
      ["How it is going", ["Reports", "Classes", "Tax", "Export", "Recycle bin"]],
      ["Set up once", ["Move from QuickBooks", "EFRIS", "Settings"]],
      ["This computer", ["Till receipts", "Logs", "Desktop settings"]],
    ]);
  });

  it("offers EFRIS only to a Ugandan business", () => {
    for (const code of ["KE", "", null]) {
      expect(buildApps(code).some((a) => a.href === "/light/efris")).toBe(false);
      expect(buildApps(code)).toHaveLength(ug.length - 1);
    }
  });

  it("turns the sell page into the till and names home", () => {
    expect(ug.find((a) => a.name === "Till")).toMatchObject({
      href: "/till",
      group: "Every day",
      native: true,
      key: "s",
      detail: "Sell, online or not",
    });
    expect(ug.some((a) => a.href === "/light/sell")).toBe(false);
    expect(ug[0]).toMatchObject({
      href: "/light",
      name: "Home",
      icon: "home",
      key: "h",
      native: false,
      detail: "Today's money, what needs you, and where to start",
    });
    expect(ug.find((a) => a.href === "/logs")).toMatchObject({
      native: true,
      detail: "What synced, what is waiting, and why something was refused",
      tint: ["#26443f", "#0b2622"],
    });
  });

  it("gives keys to fourteen apps and colours by group", () => {
    expect(ug.filter((a) => a.key !== undefined).map((a) => `${a.key} ${a.href}`)).toEqual([
      "h /light", "t /light/brief", "s /till", "i /light/invoices", "r /light/receipts", "m /light/money",
      "b /light/bills", "y /light/payroll", "p /light/products", "c /light/customers", "e /light/people",
      "l /light/ledger", "o /light/reports", ", /light/settings",
    ]);
    for (const a of ug) expect(a.tint).toEqual(GROUP_TINTS[a.group]);
  });
});

describe("currentApp", () => {
  const apps = buildApps("UG");
  it.each([
    ["/light", "/light"],
    ["/light/sell", "/till"],
    ["/light/sell/", "/till"],
    ["/till", "/till"],
    ["/till/receipts", "/till/receipts"],
    ["/light/products/categories", "/light/products"],
    ["/light/people/3f2a9c10", "/light/people"],
    ["/light/settings/recycle-bin", "/light/settings"],
    ["/light/recycle-bin", "/light/recycle-bin"],
    ["/device", "/device"],
    ["/light/nowhere", null],
    ["/light/billsx", null],
    ["/", null],
  ])("%s → %s", (path, href) => {
    expect(currentApp(apps, path)?.href ?? null).toBe(href);
  });

  it("prefers the longest href that holds the path", () => {
    const extra = [...apps, { ...apps[1]!, href: "/light/products/categories", name: "Categories" }];
    expect(currentApp(extra, "/light/products/categories/x")?.name).toBe("Categories");
    expect(currentApp(extra, "/light/products/units")?.name).toBe("Products");
  });
});

describe("launcher search and dock", () => {
  const apps = buildApps("KE");

  it("finds apps by name, group or detail, grouped", () => {
    expect(searchApps(apps, "  SELL ").flatMap((g) => g.apps.map((a) => a.name))).toEqual(["Till"]);
    expect(searchApps(apps, "the books").map((g) => [g.group, g.apps.length])).toEqual([["The books", 5]]);
    expect(searchApps(apps, "printer").flatMap((g) => g.apps.map((a) => a.name))).toEqual(["Desktop settings"]);
    expect(searchApps(apps, "")).toEqual(groupApps(apps));
    expect(searchApps(apps, "efris")).toEqual([]);
    expect(noAppText("efris")).toBe("No app called “efris”.");
  });

  it("shows pinned apps after Home, skipping unknown pins, with Alt hints for nine", () => {
    const pins = ["/till", "/light", "/light/efris", "/light/brief", "/light/invoices", "/light/money", "/light/products",
      "/light/customers", "/light/reports", "/light/settings", "/logs", "/device"];
    const dock = dockEntries(apps, pins);
    expect(dock.map((d) => [d.app.href, d.hint])).toEqual([
      ["/till", "Alt 1"], ["/light/brief", "Alt 2"], ["/light/invoices", "Alt 3"], ["/light/money", "Alt 4"],
      ["/light/products", "Alt 5"], ["/light/customers", "Alt 6"], ["/light/reports", "Alt 7"],
      ["/light/settings", "Alt 8"], ["/logs", "Alt 9"], ["/device", null],
    ]);
  });
});
