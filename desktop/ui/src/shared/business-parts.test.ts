import { describe, expect, it } from "vitest";
import { buildApps, groupApps } from "../desktop-shell/launcher-apps";
import { pageInUse, partIsOn, usesEverything } from "./business-parts";

describe("the parts a business uses", () => {
  it.each([
    [["business"], true],
    [[], true],
    [undefined, true],
    [["pos", "money"], true],
    [["accounts", "hr"], false],
    [["circles"], false],
  ])("%j is everything: %s", (modules, everything) => {
    expect(usesEverything(modules)).toBe(everything);
  });

  it.each([
    [["accounts", "hr"], "hr", true],
    [["accounts", "hr"], "inventory", false],
    [["business"], "ngo", true],
  ] as const)("in %j the part %s is on: %s", (modules, part, on) => {
    expect(partIsOn(modules, part)).toBe(on);
  });

  it.each([
    ["/light/payroll", ["accounts", "inventory"], false],
    ["/light/customers", ["inventory"], true],
    ["/light/customers", ["hr"], false],
    ["/light/settings", ["hr"], true],
    ["/light/sell", ["business"], true],
  ])("%s with %j is in the navigation: %s", (href, modules, shown) => {
    expect(pageInUse(href, modules)).toBe(shown);
  });

  it("takes a part's pages out of the workspace's apps and keeps the rest", () => {
    const all = buildApps("UG", ["business"]).map((a) => a.name);
    const noStaff = buildApps("UG", ["accounts", "inventory", "ngo", "circles"]).map((a) => a.name);
    expect(all.filter((n) => !noStaff.includes(n))).toEqual(["Pay staff", "People"]);
    const booksOnly = groupApps(buildApps("KE", ["accounts"]));
    expect(booksOnly.find((g) => g.group === "Every day")!.apps.map((a) => a.name)).toEqual([
      "Home", "Today's brief", "Invoices", "Receipts", "Transactions", "Bills", "Team",
    ]);
  });
});
