// Phones paired as scanners sell through the till while it is on screen: it
// lends `sell`, `undo` and `ticket` on mount and withdraws them on unmount.
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { phoneSell, phoneTicket, phoneUndo, type LendToPhones, type PhoneOutcome } from "./phone-ops";
import type { ChargeRunner } from "./charge-request";
import type { Product } from "./records";
import { chargedQty, type Ticket } from "./ticket";

export interface PhoneLending {
  lendToPhones: LendToPhones | undefined;
  ticketRef: RefObject<Ticket>;
  products: Product[];
  currency: string;
  newKey: () => string;
  charges: ChargeRunner;
  apply: (o: PhoneOutcome) => void;
}

export function usePhoneLending({ lendToPhones, ticketRef, products, currency, newKey, charges, apply }: PhoneLending): void {
  // What the phones read between renders, brought up to date after each one.
  const latest = useRef({ products, currency, apply });
  useLayoutEffect(() => {
    latest.current = { products, currency, apply };
  });
  useEffect(
    () =>
      lendToPhones?.({
        sell: (scan) => {
          const o = phoneSell(ticketRef.current, latest.current.products, scan, latest.current.currency, newKey);
          latest.current.apply(o);
          return o.answer;
        },
        undo: (scan) => {
          const o = phoneUndo(ticketRef.current, latest.current.products, scan, latest.current.currency, chargedQty(charges.charging));
          latest.current.apply(o);
          return o.answer;
        },
        ticket: () => phoneTicket(ticketRef.current, latest.current.currency),
      }),
    [newKey, lendToPhones, ticketRef, charges],
  );
}
