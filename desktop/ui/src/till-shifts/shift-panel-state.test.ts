import { describe, expect, it } from "vitest";
import type { Workspace } from "./shift-flows";
import {
  MONEY_FORM_START,
  moneyFormReducer,
  SHIFT_PANEL_START,
  shiftPanelReducer,
  type MoneyFormAction,
  type MoneyFormState,
  type ShiftPanelAction,
  type ShiftPanelState,
} from "./shift-panel-state";

const ws = { currency: "UGX", active_shift: null } as unknown as Workspace;

describe("shift panel", () => {
  const cases: [string, ShiftPanelState, ShiftPanelAction, Partial<ShiftPanelState>][] = [
    ["a first load that fails says so", SHIFT_PANEL_START, { type: "loadFailed", text: "Could not load" }, { loadError: "Could not load" }],
    ["a later failure keeps the workspace shown, without a word", { ...SHIFT_PANEL_START, workspace: ws }, { type: "loadFailed", text: "Could not load" }, {}],
    ["a load after a failure clears it", { ...SHIFT_PANEL_START, loadError: "Could not load" }, { type: "loaded", workspace: ws }, { workspace: ws, loadError: null }],
    ["money being recorded blocks the other actions", SHIFT_PANEL_START, { type: "busy", busy: "move" }, { busy: "move" }],
  ];
  it.each(cases)("%s", (_, state, action, change) => {
    expect(shiftPanelReducer(state, action)).toEqual({ ...state, ...change });
  });
});

describe("money in and out form", () => {
  const filled: MoneyFormState = { ...MONEY_FORM_START, amount: "5,000", reason: "Tea" };
  const cases: [string, MoneyFormState, MoneyFormAction, Partial<MoneyFormState>][] = [
    ["a refused entry keeps the text typed", filled, { type: "refused", error: "Enter an amount" }, { error: "Enter an amount" }],
    ["sending clears the last error", { ...filled, error: "Enter an amount" }, { type: "sending" }, { error: null, busy: true }],
    ["a recorded entry empties the fields", { ...filled, busy: true }, { type: "recorded" }, { amount: "", reason: "" }],
    ["a failed entry keeps the fields and says why", { ...filled, busy: true }, { type: "failed", error: "Outbox full" }, { error: "Outbox full" }],
    ["either way the form is free again", { ...filled, busy: true }, { type: "done" }, { busy: false }],
    ["the kind changes, the fields stay", filled, { type: "kind", kind: "drop" }, { kind: "drop" }],
  ];
  it.each(cases)("%s", (_, state, action, change) => {
    expect(moneyFormReducer(state, action)).toEqual({ ...state, ...change });
  });
});
