// Where the till lends its sell, undo and ticket operations to phones paired as
// scanners while it is on screen; the scanner link calls whatever is lent.
import type { PhoneAnswer, PhoneScan, PhoneTicket } from "./phone-ops";

export interface TillPhoneOps {
  sell(scan: PhoneScan): PhoneAnswer;
  undo(scan: PhoneScan): PhoneAnswer;
  ticket(): PhoneTicket;
}

let lent: TillPhoneOps | null = null;

// Returns the withdrawal; withdrawing twice, or after another till lent its
// own, leaves the newer one in place.
export function lendTillOps(ops: TillPhoneOps): () => void {
  lent = ops;
  return () => {
    if (lent === ops) lent = null;
  };
}

export function tillOps(): TillPhoneOps | null {
  return lent;
}
