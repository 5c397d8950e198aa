// What the bill page shows of one bill: its lines and totals, payments,
// credit notes and what happened to it.
import type { Bill } from "../bill-form/bill-types";
import {
  approvalsText,
  creditLine,
  historyLines,
  lineCells,
  noLinesText,
  paymentLine,
  scheduledText,
  totalRows,
  withholdingNote,
  type CreditNote,
} from "./bill-page-logic";

const LINE_COLUMNS = ["What", "Qty", "Price", "Expense", "VAT", "Amount"];

export function BillLines({ bill }: { bill: Bill }) {
  const lines = bill.lines ?? [];
  return (
    <section className="vek-bill-section">
      {lines.length === 0 ? (
        <p className="vek-muted">{noLinesText(bill)}</p>
      ) : (
        <div className="vek-bp-scroll">
          <table className="vek-bp-table" aria-label="Lines">
            <thead>
              <tr>
                {LINE_COLUMNS.map((c, i) => (
                  <th key={c} className={i === 0 || i === 3 ? undefined : "vek-bp-n"}>
                    {c}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {lines.map((l) => (
                <tr key={l.id}>
                  {lineCells(l, bill).map((v, i) => (
                    <td key={i} className={i === 0 || i === 3 ? undefined : "vek-bp-n"}>
                      {v}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      <dl className="vek-bill-totals">
        {totalRows(bill).map(([k, v]) => (
          <div key={k} className={k === "Owed" || k === "Total" ? "vek-bill-strong" : undefined}>
            <dt>{k}</dt>
            <dd>{v}</dd>
          </div>
        ))}
      </dl>
      {withholdingNote(bill) ? <p className="vek-muted">{withholdingNote(bill)}</p> : null}
      {bill.note ? (
        <p>
          <strong>Note:</strong> {bill.note}
        </p>
      ) : null}
    </section>
  );
}

export function BillRecord({ bill, credits }: { bill: Bill; credits: readonly CreditNote[] }) {
  const payments = bill.payments ?? [];
  const scheduled = scheduledText(bill);
  const approvals = approvalsText(bill);
  const history = historyLines(bill);
  return (
    <>
      <section className="vek-bill-section" aria-label="Payments">
        <h2>Payments</h2>
        {payments.length === 0 ? (
          <p className="vek-muted">Nothing paid yet.</p>
        ) : (
          <ul className="vek-bill-list">
            {payments.map((p) => {
              const line = paymentLine(p, bill);
              return (
                <li key={p.id}>
                  <span>{line.when}</span>
                  <span>{line.amount}</span>
                </li>
              );
            })}
          </ul>
        )}
        {scheduled ? <p className="vek-muted">{scheduled}</p> : null}
      </section>
      {credits.length > 0 ? (
        <section className="vek-bill-section" aria-label="Credit notes">
          <h2>Credit notes</h2>
          <ul className="vek-bill-list">
            {credits.map((c) => {
              const line = creditLine(c, bill);
              return (
                <li key={c.id}>
                  <span>{line.what}</span>
                  <span>{line.amount}</span>
                </li>
              );
            })}
          </ul>
        </section>
      ) : null}
      {approvals || history.length > 0 ? (
        <section className="vek-bill-section" aria-label="What happened to it">
          <h2>What happened to it</h2>
          {approvals ? <p>{approvals}</p> : null}
          <ul className="vek-bill-list vek-muted">
            {history.map((h, i) => (
              <li key={i}>{h}</li>
            ))}
          </ul>
        </section>
      ) : null}
    </>
  );
}
