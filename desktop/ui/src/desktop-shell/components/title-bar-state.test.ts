import { describe, expect, it } from "vitest";
import {
  asBusinesses,
  SWITCHER_CLOSED,
  switcherReducer,
  USER_MENU_CLOSED,
  userMenuReducer,
  type SwitcherAction,
  type SwitcherState,
  type UserMenuAction,
  type UserMenuState,
} from "./title-bar-state";

const shop = { id: "b1", name: "Shop", base_currency: "UGX", membership_role: "owner" };

describe("business switcher", () => {
  const cases: [string, SwitcherState, SwitcherAction, SwitcherState][] = [
    ["opening asks for the list afresh", { open: false, list: [shop], switching: null, error: "old" }, { type: "open" }, { open: true, list: null, switching: null, error: null }],
    ["a list that cannot be read shows none and the error", { ...SWITCHER_CLOSED, open: true }, { type: "listFailed", error: "Offline" }, { open: true, list: [], switching: null, error: "Offline" }],
    ["a switch clears the last error", { open: true, list: [shop], switching: null, error: "Offline" }, { type: "switching", id: "b1" }, { open: true, list: [shop], switching: "b1", error: null }],
    ["a switch that failed says why", { open: true, list: [shop], switching: "b1", error: null }, { type: "switched", error: "Denied" }, { open: true, list: [shop], switching: null, error: "Denied" }],
    ["a switch done keeps what the list showed", { open: false, list: [shop], switching: "b1", error: null }, { type: "switched", error: null }, { open: false, list: [shop], switching: null, error: null }],
    ["closing keeps the list for the next look", { open: true, list: [shop], switching: null, error: null }, { type: "close" }, { open: false, list: [shop], switching: null, error: null }],
  ];
  it.each(cases)("%s", (_, state, action, want) => {
    expect(switcherReducer(state, action)).toEqual(want);
  });

  it("keeps the rows with an id, naming a row without a name by its id", () => {
    expect(asBusinesses(null)).toEqual([]);
    expect(asBusinesses([null, 3, { name: "No id" }, { id: "b2" }, shop])).toEqual([
      { id: "b2", name: "b2", base_currency: null, membership_role: null },
      shop,
    ]);
  });
});

describe("user menu", () => {
  const cases: [string, UserMenuState, UserMenuAction, UserMenuState][] = [
    ["closing drops the sign-out warning", { open: true, warning: "3 sales wait", error: null }, { type: "close" }, { open: false, warning: null, error: null }],
    ["a sign-out clears the last error", { open: true, warning: null, error: "Offline" }, { type: "signingOut" }, { open: true, warning: null, error: null }],
    ["a warning first", { ...USER_MENU_CLOSED, open: true }, { type: "warn", text: "3 sales wait" }, { open: true, warning: "3 sales wait", error: null }],
    ["a failed sign-out says why", { open: true, warning: "3 sales wait", error: null }, { type: "failed", error: "Offline" }, { open: true, warning: "3 sales wait", error: "Offline" }],
  ];
  it.each(cases)("%s", (_, state, action, want) => {
    expect(userMenuReducer(state, action)).toEqual(want);
  });
});
