// The customer display follows every change of what it shows; the button
// opens or closes its window.
import { useEffect, useState } from "react";
import { displayFeed } from "./display-host";
import { displayState } from "./display-state";
import type { LocalSale } from "./records";
import type { Ticket } from "./ticket";
import { tillFormats as F } from "./till-formats";

export function useCustomerDisplay(ticket: Ticket, currency: string, businessName: string, sale: LocalSale | null) {
  const [displayOn, setDisplayOn] = useState(false);
  useEffect(() => {
    displayFeed().send(displayState({ ticket, currency, business: businessName, sale, formatAmount: F.formatAmount }));
  }, [ticket, currency, businessName, sale]);
  useEffect(() => {
    void displayFeed()
      .exists()
      .then((on) => setDisplayOn(on));
  }, []);
  const toggleDisplay = async () => {
    const feed = displayFeed();
    if (await feed.exists()) await feed.close();
    else await feed.open();
    setDisplayOn(await feed.exists());
  };
  return { displayOn, toggleDisplay };
}
