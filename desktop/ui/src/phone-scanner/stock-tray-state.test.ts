import { describe, expect, it } from "vitest";
import { readQty, trayFormReducer, trayFormStart, type TrayFormAction, type TrayFormState } from "./stock-tray-state";

describe("stock tray form", () => {
  const typed: TrayFormState = { ...trayFormStart("till"), qtyText: { 1: "12", 2: "" }, costs: { 1: "500" } };
  const cases: [string, TrayFormState, TrayFormAction, Partial<TrayFormState>][] = [
    ["a quantity typed on one line leaves the others", typed, { type: "qty", seq: 2, text: "3" }, { qtyText: { 1: "12", 2: "3" } }],
    ["leaving the field shows the line's quantity again", typed, { type: "qtyDone", seq: 2 }, { qtyText: { 1: "12" } }],
    ["a cost per line", typed, { type: "cost", seq: 2, text: "750" }, { costs: { 1: "500", 2: "750" } }],
    ["receiving", typed, { type: "receiving" }, { busy: true }],
    ["received, with what happened", { ...typed, busy: true }, { type: "received", message: "Received 2 products" }, { busy: false, message: "Received 2 products" }],
    ["another account", typed, { type: "account", id: "bank" }, { account: "bank" }],
  ];
  it.each(cases)("%s", (_, state, action, change) => {
    expect(trayFormReducer(state, action)).toEqual({ ...state, ...change });
  });

  it("keeps the same state when the account is already chosen", () => {
    expect(trayFormReducer(typed, { type: "account", id: "till" })).toBe(typed);
  });

  it.each([
    ["12", "12", 12],
    ["1a2", "12", 12],
    ["", "", 1],
    ["x", "", 1],
  ])("reads %j as %j, quantity %i", (text, digits, qty) => {
    expect(readQty(text)).toEqual({ digits, qty });
  });
});
