import { describe, expect, it } from "vitest";
import type { SelectedCustomer } from "./holds";
import { account, product, sale } from "./test-fixtures";
import { INITIAL_TILL_STATE, tillScreenReducer, type TillScreenAction, type TillScreenState } from "./till-screen-state";

const cash = account("cash", "cash");
const milk = product({ id: "milk" });
const ann: SelectedCustomer = { id: "c1", name: "Ann", phone: "+256700000001", owes: 0 };
const done = sale();
const at = (change: Partial<TillScreenState>): TillScreenState => ({ ...INITIAL_TILL_STATE, ...change });

describe("till screen state", () => {
  const cases: [string, TillScreenState, TillScreenAction, TillScreenState][] = [
    ["a typed key adds to the box", at({ search: "mil" }), { type: "typed", text: "k" }, at({ search: "milk" })],
    ["Escape clears the term first", at({ search: "milk", category: "Dairy" }), { type: "escape" }, at({ category: "Dairy" })],
    ["Escape on an empty box drops the category", at({ category: "Dairy" }), { type: "escape" }, at({})],
    ["a charge closes the sheet and shows its sale", at({ sheet: { kind: "single", account: cash }, recording: true }), { type: "charged", sale: done }, at({ sale: done, recording: true })],
    ["a resumed ticket brings its customer to the Sell tab", at({ tab: "held" }), { type: "resumed", customer: ann }, at({ customer: ann })],
    [
      "closing the sale-done panel starts the next sale with its seed",
      at({ tab: "held", sale: done, customer: ann, search: "old" }),
      { type: "done", seed: "4" },
      at({ search: "4" }),
    ],
    ["a product to weigh opens the dialog", at({}), { type: "weigh", product: milk }, at({ weighing: milk })],
  ];
  it.each(cases)("%s", (_name, before, action, after) => {
    expect(tillScreenReducer(before, action)).toEqual(after);
  });

  // The same state back lets React skip the redraw, as a state setter did.
  const unchanged: [string, TillScreenState, TillScreenAction][] = [
    ["the same tab", at({ tab: "shift" }), { type: "tab", tab: "shift" }],
    ["the same search", at({ search: "milk" }), { type: "search", search: "milk" }],
    ["Escape with nothing to clear", at({}), { type: "escape" }],
    ["closing a sheet that is not open", at({}), { type: "sheet", sheet: null }],
    ["the same customer", at({ customer: ann }), { type: "customer", customer: ann }],
    ["recording already off", at({}), { type: "recording", recording: false }],
  ];
  it.each(unchanged)("keeps the state for %s", (_name, before, action) => {
    expect(tillScreenReducer(before, action)).toBe(before);
  });
});
