import { describe, expect, it } from "vitest";
import { isPlainLeftClick, linkClickAction, oldPathMapping } from "./link-mapping";

describe("oldPathMapping", () => {
  it.each([
    ["/bills/3f2a9c10-77aa", "", "/light/bills/3f2a9c10-77aa"],
    ["/transactions/3F2A9C10", "", "/light/transactions/3F2A9C10"],
    ["/bills/abc", "?x=1", "/light/bills"],
    ["/bills/3f2a9c1", "", "/light/bills"],
    ["/bills/3f2a9c10/edit", "", "/light/bills"],
    ["/transactions/abc", "", "/light/money"],
    ["/transactions", "?q=1", "/light/money"],
    ["/recycle-bin", "?x=1", "/light/settings/recycle-bin"],
    ["/recycle-bin/items", "", "/light/settings/recycle-bin"],
    ["/home", "", "/light"],
    ["/dashboard", "", "/light"],
    ["/hr/leave", "", "/light/people"],
    ["/pos", "", "/light/sell"],
    ["/forecast", "", "/light/reports"],
    ["/close/2026-01", "", "/light/reports"],
    ["/morning-briefing", "", "/light/brief"],
    ["/inbox", "", "/light/money"],
    ["/aging", "", "/light/bills/ageing"],
    ["/alerts", "", "/light/notifications"],
    ["/accounting", "", "/light/ledger"],
    ["/recurring", "", "/light/bills"],
    ["/invoices", "?new=1", "/light/invoices?new=1"],
    ["/invoices/", "?new=1", "/light/invoices?new=1"],
    ["/invoices/inv-1", "?new=1", "/light/invoices"],
    ["/purchase-orders", "", "/light/purchase-orders"],
    ["/tax", "", "/light/tax"],
  ])("%s%s → %s", (path, query, to) => {
    expect(oldPathMapping(path, query)).toBe(to);
  });

  it.each([["/people/3f2a9c10"], ["/light/invoices"], ["/light"], ["//invoices"], ["/"], ["invoices"], ["/sell"]])(
    "%s has no mapping",
    (path) => {
      expect(oldPathMapping(path, "")).toBeNull();
    },
  );
});

describe("linkClickAction", () => {
  const page = "vek://localhost/light/money?x=1";
  const click = (href: string, target = "") => linkClickAction({ href, page, target });

  it.each([
    ["mailto:ama@example.com", { kind: "system", url: "mailto:ama@example.com" }],
    ["tel:+256700000000", { kind: "system", url: "tel:+256700000000" }],
    ["sms:+256700000000", { kind: "system", url: "sms:+256700000000" }],
    ["whatsapp://send?phone=256700000000", { kind: "system", url: "whatsapp://send?phone=256700000000" }],
    ["https://example.com/a", { kind: "system", url: "https://example.com/a" }],
    ["vek://elsewhere/light", { kind: "leave" }],
    ["blob:vek://localhost/7d1c", { kind: "leave" }],
    ["data:text/csv,a,b", { kind: "leave" }],
    ["javascript:alert(1)", { kind: "leave" }],
    ["file:///etc/passwd", { kind: "leave" }],
    ["vek://localhost/bills/3f2a9c10-77aa", { kind: "navigate", to: "/light/bills/3f2a9c10-77aa" }],
    ["vek://localhost/bills/abc?x=1#y", { kind: "navigate", to: "/light/bills" }],
    ["vek://localhost/people/3f2a9c10", { kind: "navigate", to: "/people/3f2a9c10" }],
    ["vek://localhost/light/nowhere?a=1#b", { kind: "navigate", to: "/light/nowhere?a=1#b" }],
    ["vek://localhost/invoices?new=1#f", { kind: "navigate", to: "/light/invoices?new=1" }],
  ])("%s", (href, action) => {
    expect(click(href)).toEqual(action);
  });

  it("opens a link with another target on the web site, and follows _self in the window", () => {
    expect(click("vek://localhost/light/money?x=1#y", "_blank")).toEqual({ kind: "browser", path: "/light/money?x=1" });
    expect(click("vek://localhost/invoices", "_self")).toEqual({ kind: "navigate", to: "/light/invoices" });
  });

  it("tells another port of the same host apart", () => {
    const page = "http://127.0.0.1:1420/light";
    expect(linkClickAction({ href: "http://127.0.0.1:1420/invoices", page, target: "" })).toEqual({
      kind: "navigate",
      to: "/light/invoices",
    });
    expect(linkClickAction({ href: "http://127.0.0.1:9999/invoices", page, target: "" })).toEqual({
      kind: "system",
      url: "http://127.0.0.1:9999/invoices",
    });
  });

  it("takes only plain left clicks", () => {
    const plain = { button: 0, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, defaultPrevented: false };
    expect(isPlainLeftClick(plain)).toBe(true);
    for (const change of [{ button: 1 }, { ctrlKey: true }, { metaKey: true }, { shiftKey: true }, { altKey: true }, { defaultPrevented: true }]) {
      expect(isPlainLeftClick({ ...plain, ...change })).toBe(false);
    }
  });
});
