import { describe, expect, it } from "vitest";
import { displayState, displayWindowPlan, readDisplayState, shownLines, targetMonitor, toPayLabel } from "./display-state";
import { formats, product, sale } from "./test-fixtures";
import { EMPTY_TICKET, type Ticket } from "./ticket";

const soap = product({ id: "soap", name: "Soap", price_minor: 1005 });
const rice = product({ id: "rice", name: "Rice", price_minor: 4000, unit: "kg", unit_scale: 1000 });
const base = { currency: "UGX", business: "Mama's Shop", sale: null, formatAmount: formats.formatAmount };

describe("displayState", () => {
  it("is idle for an empty ticket", () => {
    expect(displayState({ ...base, ticket: EMPTY_TICKET })).toEqual({ kind: "idle", business: "Mama's Shop" });
    expect(displayState({ ...base, business: null, ticket: EMPTY_TICKET })).toEqual({ kind: "idle", business: "" });
  });

  it("lists every line with discounted totals", () => {
    const ticket: Ticket = {
      discountPct: 10,
      lines: [
        { key: "a", product: soap, qty: 3, price: null, note: null, by: null },
        { key: "b", product: rice, qty: 1250, price: null, note: null, by: null },
      ],
    };
    expect(displayState({ ...base, ticket })).toEqual({
      kind: "ticket",
      business: "Mama's Shop",
      currency: "UGX",
      items: 4,
      total: "UGX 7,215",
      lines: [
        { name: "Soap", qty: "3 ×", total: "2,715" },
        { name: "Rice", qty: "1.25 kg", total: "4,500" },
      ],
    });
  });

  it("shows the paid total with rounding, and change only above zero", () => {
    const paid = sale({ total_minor: 12340, rounding_minor: 10, tendered_minor: 20000, change_minor: 7650, money_location_label: "Cash" });
    expect(displayState({ ...base, ticket: EMPTY_TICKET, sale: paid })).toEqual({
      kind: "paid",
      business: "Mama's Shop",
      total: "UGX 12,350",
      method: "Cash",
      change: "UGX 7,650",
    });
    const exact = sale({ change_minor: 0 });
    expect(displayState({ ...base, ticket: EMPTY_TICKET, sale: exact })).toMatchObject({ change: null });
    expect(displayState({ ...base, ticket: EMPTY_TICKET, sale: sale() })).toMatchObject({ change: null });
  });

  it("shows the last 8 of 12 lines", () => {
    const lines = Array.from({ length: 12 }, (_, i) => ({ key: `k${i}`, product: { ...soap, name: `Item ${i + 1}` }, qty: 1, price: null, note: null, by: null }));
    const state = displayState({ ...base, ticket: { discountPct: 0, lines } });
    if (state.kind !== "ticket") throw new Error(state.kind);
    expect(shownLines(state).map((l) => l.name)).toEqual(["Item 5", "Item 6", "Item 7", "Item 8", "Item 9", "Item 10", "Item 11", "Item 12"]);
    expect([toPayLabel(1), toPayLabel(12)]).toEqual(["To pay · 1 item", "To pay · 12 items"]);
  });

  it("keeps only known kinds from the event", () => {
    expect(readDisplayState({ kind: "idle", business: "x" })).toEqual({ kind: "idle", business: "x" });
    expect([readDisplayState(null), readDisplayState({ kind: "evil" }), readDisplayState("idle")]).toEqual([null, null, null]);
  });
});

describe("display window placement", () => {
  const primary = { name: "eDP-1", position: { x: 0, y: 0 }, scaleFactor: 2 };
  const second = { name: "HDMI-1", position: { x: 3840, y: 200 }, scaleFactor: 2 };

  it("opens decorated at the default place with one monitor", () => {
    expect(targetMonitor([primary], primary)).toBeNull();
    expect(displayWindowPlan(null)).toEqual({
      label: "display",
      options: { url: "/display", title: "VEK Desktop · customer display", width: 1024, height: 640, backgroundColor: "#0b2622", decorations: true },
      fullscreen: false,
    });
  });

  it("opens borderless 40 logical pixels inside the second monitor, then full screen", () => {
    const target = targetMonitor([primary, second], primary);
    expect(target).toBe(second);
    expect(displayWindowPlan(target)).toMatchObject({ options: { x: 1960, y: 140, decorations: false }, fullscreen: true });
  });
});
