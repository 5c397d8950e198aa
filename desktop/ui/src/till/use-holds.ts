// Holding the ticket, taking a held one back and discarding one. A ticket
// being held is not charged too, and one being charged is not held.
import { useCallback, useEffect, useRef, type Dispatch, type RefObject } from "react";
import { bridge, errorText } from "../start/bridge";
import type { ChargeRunner } from "./charge-request";
import type { Flash } from "./components/ticket-view";
import { DROPPED_MESSAGE, HELD_MESSAGE, holdSaveArgs, resumeHeld, type SelectedCustomer } from "./holds";
import type { Customer, HeldSale, Product } from "./records";
import { remainderAfter, type Ticket } from "./ticket";
import type { TillScreenAction } from "./till-screen-state";

export interface Holds {
  ticketRef: RefObject<Ticket>;
  setTicket: (t: Ticket) => void;
  customer: SelectedCustomer | null;
  products: Product[];
  customers: Customer[];
  newKey: () => string;
  charges: ChargeRunner;
  dispatch: Dispatch<TillScreenAction>;
  setFlash: (f: Flash | null) => void;
  bad: (text: string) => void;
  reloadHolds: () => void;
}

export function useHolds({ ticketRef, setTicket, customer, products, customers, newKey, charges, dispatch, setFlash, bad, reloadHolds }: Holds) {
  const holding = useRef(false);

  const hold = useCallback(async (): Promise<boolean> => {
    const current = ticketRef.current;
    if (charges.charging || holding.current) return false;
    if (current.lines.length === 0) return true;
    holding.current = true;
    try {
      await bridge.holdSave(holdSaveArgs(current, customer));
    } catch (e) {
      bad(errorText(e));
      return false;
    } finally {
      holding.current = false;
    }
    // A phone may have added while it was saved: that stays.
    setTicket(remainderAfter(ticketRef.current, current));
    dispatch({ type: "customer", customer: null });
    reloadHolds();
    setFlash({ text: HELD_MESSAGE, tone: "good" });
    return true;
  }, [ticketRef, charges, customer, bad, setFlash, setTicket, dispatch, reloadHolds]);

  const resume = async (h: HeldSale) => {
    if (ticketRef.current.lines.length > 0 && !(await hold())) return;
    let taken: HeldSale | null;
    try {
      taken = await bridge.holdTake({ id: h.id });
    } catch (e) {
      bad(errorText(e));
      return;
    }
    reloadHolds();
    if (!taken) return;
    const back = resumeHeld(taken, products, customers, newKey);
    setTicket(back.ticket);
    dispatch({ type: "resumed", customer: back.customer });
    if (back.dropped) bad(DROPPED_MESSAGE);
  };

  const discard = async (h: HeldSale) => {
    try {
      await bridge.holdTake({ id: h.id });
    } catch (e) {
      bad(errorText(e));
    }
    reloadHolds();
  };

  useEffect(() => {
    const changed = () => reloadHolds();
    window.addEventListener("vek:holds-changed", changed);
    return () => window.removeEventListener("vek:holds-changed", changed);
  }, [reloadHolds]);

  return { hold, resume, discard, holding };
}
