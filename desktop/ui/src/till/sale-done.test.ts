import { describe, expect, it } from "vitest";
import {
  autoPrintArgs,
  autoPrints,
  panelKey,
  panelLines,
  printButtonText,
  printedText,
  receiptLine,
  receiptPhone,
  reprintArgs,
  roundingLine,
  stamp,
  whatsappTitle,
} from "./sale-done";
import { formats, sale, saleLine } from "./test-fixtures";

const key = (k: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; altKey: boolean }> = {}) => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  ...mods,
});

describe("panelKey", () => {
  it.each([
    ["Enter too soon is the charge's own key", key("Enter"), 249, { action: "ignore" }],
    ["Enter closes", key("Enter"), 250, { action: "close", seed: "" }],
    ["Escape closes", key("Escape"), 900, { action: "close", seed: "" }],
    ["7 starts the next search", key("7"), 300, { action: "close", seed: "7" }],
    ["a letter too soon", key("a"), 10, { action: "ignore" }],
    ["Ctrl with a letter", key("p", { ctrlKey: true }), 300, { action: "ignore" }],
    ["Alt with a letter", key("p", { altKey: true }), 300, { action: "ignore" }],
    ["Cmd with a letter", key("p", { metaKey: true }), 300, { action: "ignore" }],
    ["a named key", key("Shift"), 300, { action: "ignore" }],
  ])("%s", (_, e, elapsed, result) => {
    expect(panelKey(e, 1000, 1000 + elapsed)).toEqual(result);
  });
});

describe("panel texts", () => {
  it.each([
    ["Cash", "PAID"],
    ["Cash 4,000 + MTN 6,000", "PAID"],
    ["On account · Aisha", "ON ACCOUNT"],
  ])("%s is stamped %s", (label, text) => {
    expect(stamp({ money_location_label: label })).toBe(text);
  });

  it.each([
    [10, "Cash rounding +10 · paid UGX 12,350"],
    [-40, "Cash rounding −40 · paid UGX 12,300"],
    [0, null],
  ])("rounding %i", (rounding, text) => {
    expect(roundingLine(sale({ rounding_minor: rounding }), formats.formatAmount)).toBe(text);
  });

  it("writes lines with notes and overridden prices", () => {
    const s = sale({
      lines: [
        saleLine({ name: "Soap", qty: 2, unit_price_minor: 800, original_unit_price_minor: 1000, line_total_minor: 1600, note: "gift" }),
        saleLine({ name: "Rice", qty: 250, unit: "kg", unit_scale: 1000, line_total_minor: 1000 }),
      ],
    });
    expect(panelLines(s, formats.formatAmount)).toEqual([
      { qty: "2 ×", name: "Soap", detail: " · gift · was 1,000", total: "1,600" },
      { qty: "0.25 kg", name: "Rice", detail: "", total: "1,000" },
    ]);
  });

  it("says the books number arrives until the sale has one", () => {
    expect(receiptLine(sale({ customer_name: "Aisha" }))).toBe("Receipt P-0007 · the books number arrives when it syncs · Aisha");
    expect(receiptLine(sale({ receipt_no: "R-12" }))).toBe("Receipt R-12");
  });
});

describe("printing", () => {
  const settings = { target: { kind: "network", host: "127.0.0.1" }, auto_print: true, kick_drawer: true };

  it.each([
    ["cash sale kicks the drawer", "cash", false, true],
    ["mobile money does not", "mobile_money", false, false],
    ["on account does not", "cash", true, false],
  ])("%s", (_, type, onAccount, drawer) => {
    expect(autoPrintArgs(sale(), type, onAccount, settings, formats.formatDateTime)).toEqual({
      clientRef: "dsk-1",
      printedAt: "at 2026-01-05T14:03:00Z",
      openDrawer: drawer,
    });
  });

  it("prints again without the drawer, and says where it went", () => {
    expect(reprintArgs(sale(), formats.formatDateTime).openDrawer).toBe(false);
    expect([autoPrints(settings), autoPrints({ ...settings, target: null }), autoPrints(null)]).toEqual([true, false, false]);
    expect([printButtonText(settings, false), printButtonText(null, false), printButtonText(settings, true)]).toEqual(["Print again", "Print", "Printing…"]);
    expect([printedText(settings), printedText(null)]).toEqual(["Sent to the printer.", "Opened in the print window."]);
  });
});

describe("receiptPhone", () => {
  const customers = [{ id: "c1", name: "Aisha", phone: "0772123456", credit_balance_minor: 0 }];
  it("prefers the selected customer, else the one named on the sale", () => {
    expect(receiptPhone("0700000000", sale({ customer_name: "Aisha" }), customers)).toBe("0700000000");
    expect(receiptPhone(null, sale({ customer_name: "Aisha" }), customers)).toBe("0772123456");
    expect(receiptPhone(null, sale({ customer_name: "Bob" }), customers)).toBeNull();
    expect([whatsappTitle("0772123456"), whatsappTitle(null)]).toEqual(["To 0772123456", "Pick who to send it to in WhatsApp"]);
  });
});
