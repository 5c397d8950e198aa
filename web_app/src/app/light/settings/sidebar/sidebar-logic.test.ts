import { describe, expect, it } from "vitest";
import { essentials, hidePage, listToSave, moveBefore, offeredPages, savedLine, showPage, startingList } from "./sidebar-logic";

describe("sidebar pages", () => {
  it("offers the country's pages only", () => {
    expect(offeredPages("UG").some((p) => p.href === "/light/efris")).toBe(true);
    expect(offeredPages("KE").some((p) => p.href === "/light/efris")).toBe(false);
    expect(offeredPages(null)[0]).toEqual({ href: "/light", label: "Home", group: "Every day" });
  });

  it.each([
    ["accounts only", ["accounts"], ["/light/invoices", "/light/customers"], ["/light/sell", "/light/products", "/light/people", "/light/payroll"]],
    ["inventory and hr", ["inventory", "hr"], ["/light/sell", "/light/customers", "/light/payroll"], ["/light/invoices", "/light/bills"]],
    ["everything", ["business"], ["/light/invoices", "/light/sell", "/light/payroll"], []],
    ["an empty list (everything)", [], ["/light/invoices", "/light/sell", "/light/payroll"], []],
    ["no list (everything)", undefined, ["/light/invoices", "/light/sell", "/light/payroll"], []],
  ])("offers only the pages of parts in use: %s", (_what, modules, offered, left) => {
    const hrefs = offeredPages("UG", modules).map((p) => p.href);
    for (const h of offered) expect(hrefs).toContain(h);
    for (const h of left) expect(hrefs).not.toContain(h);
    // pages of no part stay whatever is in use
    expect(hrefs).toEqual(expect.arrayContaining(["/light", "/light/settings"]));
  });

  it("starts from the saved pages still offered, else every page", () => {
    const ke = offeredPages("KE");
    expect(startingList(["/light/efris", "/light/sell", "/light", "/light/sell"], ke)).toEqual(["/light/sell", "/light"]);
    expect(startingList(null, ke)).toEqual(ke.map((p) => p.href));
    // the always-shown brief stays, next to Home
    expect(essentials(ke)).toEqual(["/light", "/light/brief", "/light/sell", "/light/money", "/light/invoices", "/light/products", "/light/customers", "/light/reports", "/light/settings"]);
    expect(essentials(ke.filter((p) => p.href !== "/light/brief"))).not.toContain("/light/brief");
  });

  it("keeps saved pages of a part turned off in what is saved, and drops what the country never offers", () => {
    const saved = ["/light", "/light/payroll", "/light/invoices", "/light/efris", "/light/people"];
    // accounts only: payroll and people are away for now; EFRIS is not a Kenyan page
    expect(listToSave(["/light", "/light/invoices"], saved, "KE", ["accounts"])).toEqual(["/light", "/light/invoices", "/light/payroll", "/light/people"]);
    // a page hidden while its part is in use is not brought back
    expect(listToSave(["/light"], saved, "UG", ["business"])).toEqual(["/light"]);
    expect(listToSave(["/light", "/light/sell"], null, "UG", ["accounts"])).toEqual(["/light", "/light/sell"]);
  });

  it.each([
    ["before an earlier page", ["/light", "/a", "/b", "/c"], "/c", "/a", ["/light", "/c", "/a", "/b"]],
    ["before a later page", ["/light", "/a", "/b", "/c"], "/a", "/c", ["/light", "/b", "/a", "/c"]],
    ["before itself", ["/light", "/a"], "/a", "/a", ["/light", "/a"]],
    ["an always-shown page", ["/light", "/a"], "/light", "/a", ["/light", "/a"]],
  ])("moves %s", (_what, list, href, before, out) => {
    expect(moveBefore(list, href, before)).toEqual(out);
  });

  it("never hides an always-shown page, and puts a page back at the end", () => {
    expect(hidePage(["/light", "/a"], "/light")).toEqual(["/light", "/a"]);
    expect(hidePage(["/light", "/a"], "/a")).toEqual(["/light"]);
    expect(showPage(["/light"], "/a")).toEqual(["/light", "/a"]);
    expect([savedLine(1), savedLine(8)]).toEqual(["Your sidebar has 1 page.", "Your sidebar has 8 pages."]);
  });
});
