// The "Shift" tab's state as reducers: the panel (the workspace, what is
// running and the last outcome) and the money in/out form.
import type { MoneyLocation, MovementKind, PrinterSetting, Workspace } from "./shift-flows";

export type Busy = "open" | "close" | "report" | "move" | null;

export interface ShiftPanelState {
  workspace: Workspace | null;
  loadError: string | null;
  locations: MoneyLocation[];
  printer: PrinterSetting | null;
  busy: Busy;
  message: { text: string; ok: boolean } | null;
}

export type ShiftPanelAction =
  | { type: "loaded"; workspace: Workspace }
  | { type: "loadFailed"; text: string }
  | { type: "locations"; list: MoneyLocation[] }
  | { type: "printer"; printer: PrinterSetting | null }
  | { type: "busy"; busy: Busy }
  | { type: "message"; message: { text: string; ok: boolean } | null };

export const SHIFT_PANEL_START: ShiftPanelState = { workspace: null, loadError: null, locations: [], printer: null, busy: null, message: null };

export function shiftPanelReducer(s: ShiftPanelState, a: ShiftPanelAction): ShiftPanelState {
  switch (a.type) {
    case "loaded":
      return { ...s, workspace: a.workspace, loadError: null };
    case "loadFailed":
      // A later failure keeps what is shown, without a word.
      return s.workspace ? s : { ...s, loadError: a.text };
    case "locations":
      return { ...s, locations: a.list };
    case "printer":
      return { ...s, printer: a.printer };
    case "busy":
      return { ...s, busy: a.busy };
    case "message":
      return { ...s, message: a.message };
  }
}

export interface MoneyFormState {
  kind: MovementKind;
  amount: string;
  reason: string;
  error: string | null;
  busy: boolean;
}

export type MoneyFormAction =
  | { type: "kind"; kind: MovementKind }
  | { type: "amount"; text: string }
  | { type: "reason"; text: string }
  | { type: "refused"; error: string }
  | { type: "sending" }
  | { type: "recorded" }
  | { type: "failed"; error: string }
  | { type: "done" };

export const MONEY_FORM_START: MoneyFormState = { kind: "payout", amount: "", reason: "", error: null, busy: false };

export function moneyFormReducer(s: MoneyFormState, a: MoneyFormAction): MoneyFormState {
  switch (a.type) {
    case "kind":
      return { ...s, kind: a.kind };
    case "amount":
      return { ...s, amount: a.text };
    case "reason":
      return { ...s, reason: a.text };
    case "refused":
      return { ...s, error: a.error };
    case "sending":
      return { ...s, error: null, busy: true };
    case "recorded":
      return { ...s, amount: "", reason: "" };
    case "failed":
      return { ...s, error: a.error };
    case "done":
      return { ...s, busy: false };
  }
}
