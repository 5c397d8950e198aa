// The stock tray's form as a reducer: the account the stock goes into, the
// cost and quantity texts as typed per tray line, and the receive call.

export interface TrayFormState {
  account: string;
  // By tray line.
  costs: Record<number, string>;
  qtyText: Record<number, string>;
  busy: boolean;
  message: string | null;
}

export type TrayFormAction =
  | { type: "account"; id: string }
  | { type: "cost"; seq: number; text: string }
  | { type: "qty"; seq: number; text: string }
  // The quantity field left: the line shows its quantity again.
  | { type: "qtyDone"; seq: number }
  | { type: "receiving" }
  | { type: "received"; message: string | null };

export function trayFormStart(account: string): TrayFormState {
  return { account, costs: {}, qtyText: {}, busy: false, message: null };
}

// A typed quantity keeps its digits; an empty one counts as 1.
export function readQty(text: string): { digits: string; qty: number } {
  const digits = text.replace(/\D/g, "");
  return { digits, qty: digits === "" ? 1 : Number(digits) };
}

export function trayFormReducer(s: TrayFormState, a: TrayFormAction): TrayFormState {
  switch (a.type) {
    case "account":
      return a.id === s.account ? s : { ...s, account: a.id };
    case "cost":
      return { ...s, costs: { ...s.costs, [a.seq]: a.text } };
    case "qty":
      return { ...s, qtyText: { ...s.qtyText, [a.seq]: a.text } };
    case "qtyDone": {
      const qtyText = { ...s.qtyText };
      delete qtyText[a.seq];
      return { ...s, qtyText };
    }
    case "receiving":
      return { ...s, busy: true };
    case "received":
      return { ...s, busy: false, message: a.message };
  }
}
