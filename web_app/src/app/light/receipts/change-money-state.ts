// The "change the money" dialog's state as one reducer. Any edit to the
// correction drops the checked preview and the tick: they were for the old one.
import type { Preview, Receipt } from "./receipt-types";
import { blankRow, type LineRow } from "./receipts-logic";

export interface ChangeMoneyState {
  rows: LineRow[];
  day: string;
  accounts: Array<{ id: string; label: string }>;
  accountId: string;
  reason: string;
  preview: Preview | null;
  ticked: boolean;
  busy: boolean;
  error: string | null;
}

export type CorrectionField = "rows" | "day" | "accountId" | "reason";

export type ChangeMoneyEvent =
  | { type: "edit"; field: "rows"; value: LineRow[] }
  | { type: "edit"; field: Exclude<CorrectionField, "rows">; value: string }
  | { type: "accounts"; accounts: ChangeMoneyState["accounts"] }
  | { type: "preview"; preview: Preview | null }
  | { type: "tick"; ticked: boolean }
  | { type: "busy"; busy: boolean }
  | { type: "error"; error: string };

// The receipt's lines as editable rows, priced in the currency's main unit.
export function initialChangeMoney(receipt: Pick<Receipt, "lines">, decimals: number, originalDay: string): ChangeMoneyState {
  const d = decimals;
  const rows =
    receipt.lines.length > 0
      ? receipt.lines.map((l) => ({
          ...blankRow(),
          name: l.name,
          qty: String(l.qty),
          price: l.unit_price_minor === null ? "" : d === 0 ? String(l.unit_price_minor) : (l.unit_price_minor / 10 ** d).toFixed(d),
          productId: l.product_id,
        }))
      : [blankRow()];
  return { rows, day: originalDay, accounts: [], accountId: "", reason: "", preview: null, ticked: false, busy: false, error: null };
}

export function changeMoneyReducer(s: ChangeMoneyState, e: ChangeMoneyEvent): ChangeMoneyState {
  switch (e.type) {
    case "edit":
      return { ...s, [e.field]: e.value, preview: null, ticked: false };
    case "accounts":
      return { ...s, accounts: e.accounts };
    case "preview":
      return { ...s, preview: e.preview };
    case "tick":
      return { ...s, ticked: e.ticked };
    case "busy":
      return { ...s, busy: e.busy };
    case "error":
      return { ...s, error: e.error };
  }
}
