// The receipt's facts and what happened to it, below its actions.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import type { Receipt } from "./receipt-types";
import { paidByText, whenText } from "./receipts-logic";
import { FACTS } from "./receipts-texts";

export function ReceiptFacts({ r }: { r: Receipt }) {
  return (
    <>
      <dl className="vek-rc-facts">
        <dt>{FACTS.customer}</dt>
        <dd>{`${r.customer_name || FACTS.walkIn}${r.customer_phone ? ` · ${r.customer_phone}` : ""}`}</dd>
        <dt>{FACTS.paidBy}</dt>
        <dd>{paidByText(r, true)}</dd>
        {r.discount_minor > 0 ? (
          <>
            <dt>{FACTS.discount}</dt>
            <dd>{formatMoneyMinor(r.discount_minor, r.currency)}</dd>
          </>
        ) : null}
        {r.operator_name ? (
          <>
            <dt>{FACTS.servedBy}</dt>
            <dd>{r.operator_name}</dd>
          </>
        ) : null}
      </dl>
      {r.history.length > 0 ? (
        <section>
          <h3>{FACTS.history}</h3>
          <ul className="vek-plain">
            {r.history.map((h, i) => (
              <li key={i}>
                {[h.what, h.by, whenText(h.at)].filter(Boolean).join(" · ")}
                {h.reason ? ` “${h.reason}”` : ""}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </>
  );
}
