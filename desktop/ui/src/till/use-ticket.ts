// The ticket with a mirror that handlers (and phones) read between renders:
// every change goes through `setTicket`, which keeps both the same.
import { useCallback, useRef, useState } from "react";
import { EMPTY_TICKET, type Ticket } from "./ticket";

export function useTicket() {
  const [ticket, setTicketState] = useState<Ticket>(EMPTY_TICKET);
  const ticketRef = useRef(ticket);
  const setTicket = useCallback((t: Ticket) => {
    ticketRef.current = t;
    setTicketState(t);
  }, []);
  return { ticket, ticketRef, setTicket };
}
