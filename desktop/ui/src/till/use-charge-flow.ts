// The till's one charge in flight: while it runs the sheet stays open and
// holding, clearing and another charge wait for its answer. A charge takes off
// only what it sent, so a phone's scan meanwhile stays for the next sale.
import { useState, type Dispatch, type RefObject } from "react";
import { bridge, errorText } from "../start/bridge";
import { chargeArgs, chargeRequest, ChargeRunner, type ChargeOutcome } from "./charge-request";
import type { SelectedCustomer } from "./holds";
import type { PaymentChoice } from "./payment-sheet";
import type { LocalSale, MoneyLocation } from "./records";
import { autoPrintArgs, autoPrints, didntPrintText, type PrinterSettingsView } from "./sale-done";
import type { SoundName } from "./sounds";
import { cartLines, remainderAfter, type Ticket } from "./ticket";
import { tillFormats as F } from "./till-formats";
import type { TillScreenAction } from "./till-screen-state";

export interface ChargeFlow {
  ticketRef: RefObject<Ticket>;
  setTicket: (t: Ticket) => void;
  customer: SelectedCustomer | null;
  accounts: MoneyLocation[];
  printer: PrinterSettingsView | null;
  dispatch: Dispatch<TillScreenAction>;
  sound: (name: SoundName) => void;
  bad: (text: string) => void;
  reloadRecent: () => void;
}

export function useChargeFlow(x: ChargeFlow) {
  const [charges] = useState(() => new ChargeRunner((request) => bridge.charge(chargeArgs(request))));

  const onCharged = (done: LocalSale, choice: PaymentChoice, charged: Ticket) => {
    x.sound("paid");
    x.dispatch({ type: "charged", sale: done });
    // A phone may have added to the ticket while the charge ran: that stays.
    x.setTicket(remainderAfter(x.ticketRef.current, charged));
    x.reloadRecent();
    const printer = x.printer;
    if (printer && autoPrints(printer)) {
      const type = x.accounts.find((a) => a.id === choice.location)?.type ?? "";
      bridge
        .printSale(autoPrintArgs(done, type, choice.onAccount, printer, F.formatDateTime))
        .catch((e: unknown) => x.bad(didntPrintText(errorText(e))));
    }
  };
  const charge = (choice: PaymentChoice): Promise<ChargeOutcome> => {
    const ticket = x.ticketRef.current;
    const pending = charges.submit(ticket, chargeRequest(cartLines(ticket), choice, x.customer), (o) => {
      x.dispatch({ type: "recording", recording: false });
      if (o.kind === "charged") onCharged(o.sale, choice, o.charged);
    });
    if (charges.charging === ticket) x.dispatch({ type: "recording", recording: true });
    return pending;
  };
  return { charges, charge };
}
