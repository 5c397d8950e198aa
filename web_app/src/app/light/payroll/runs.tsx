// Runs on the go, each with its buttons; opened, its totals, lines and a
// line's payslip.
import { useState } from "react";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import type { PageAccount } from "@web/lib/page-kit/data";
import { WindowedList } from "@web/lib/page-kit/windowed-list";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { canPay, PAGE, payButtonText, payslipRows, runLine, runTotalsLine, type PayLine, type PayRun } from "./payroll-logic";
import { RunComparison, RunCosting, StatutoryFiles } from "./run-insights";
import { RUN_VIEWS, type StatutoryReturn } from "./run-views-logic";

export interface RunActions {
  approve: (r: PayRun) => void;
  sendBack: (r: PayRun) => void;
  pay: (r: PayRun) => void;
  payslips: (r: PayRun) => void;
  links: (r: PayRun) => void;
  statutory: (r: PayRun, key: string) => void;
}

export function RunsOnTheGo({ account, returns, runs, busy, waiting, actions, open, setOpen }: {
  account: PageAccount;
  returns: StatutoryReturn[];
  runs: PayRun[];
  busy: boolean;
  waiting: ReadonlySet<string>;
  actions: RunActions;
  open: string | null;
  setOpen: (id: string | null) => void;
}) {
  if (runs.length === 0) return null;
  return (
    <section className="vek-pr-section" aria-label={PAGE.onTheGo}>
      <h2>{PAGE.onTheGo}</h2>
      <ul className="vek-pr-runs">
        {runs.map((r) => {
          const waits = waiting.has(r.id) || r.id.startsWith("local-");
          return (
            <li key={r.id}>
              <div className="vek-pr-run-head">
                <button type="button" className="vek-pr-link" aria-expanded={open === r.id} onClick={() => setOpen(open === r.id ? null : r.id)}>
                  <strong>{r.label}</strong>
                </button>
                <span className="vek-muted">{waits ? WAITS_TEXT : runLine(r)}</span>
                <span className="vek-num">{formatMoneyMinor(r.total_amount_minor, r.currency)}</span>
              </div>
              {waits ? null : (
                <div className="vek-pr-row-actions">
                  {r.status === "pending_approval" ? (
                    <>
                      <button type="button" className="vek-primary" disabled={busy} onClick={() => actions.approve(r)}>
                        {PAGE.approve}
                      </button>
                      <button type="button" disabled={busy} onClick={() => actions.sendBack(r)}>
                        {PAGE.sendBack}
                      </button>
                    </>
                  ) : null}
                  {canPay(r) ? (
                    <button type="button" className="vek-primary" disabled={busy} onClick={() => actions.pay(r)}>
                      {payButtonText(r)}
                    </button>
                  ) : null}
                  <button type="button" onClick={() => actions.payslips(r)}>
                    {PAGE.payslips}
                  </button>
                  <button type="button" onClick={() => actions.links(r)}>
                    {RUN_VIEWS.whatsapp}
                  </button>
                  <StatutoryFiles returns={returns} onDownload={(key) => actions.statutory(r, key)} />
                </div>
              )}
              {open === r.id ? <RunDetail account={account} run={r} /> : null}
            </li>
          );
        })}
      </ul>
    </section>
  );
}

// Thousands of lines draw a screenful at a time; the opened line's payslip
// shows under the list.
function RunDetail({ account, run }: { account: PageAccount; run: PayRun }) {
  const [line, setLine] = useState<string | null>(null);
  const opened = run.lines.find((l) => l.id === line) ?? null;
  const unsent = run.id.startsWith("local-");
  return (
    <div className="vek-pr-run-detail">
      {run.paid_people_count === 0 && !unsent ? <RunComparison account={account} run={run} /> : null}
      <p>{runTotalsLine(run)}</p>
      <WindowedList
        items={run.lines}
        rowHeight={34}
        height={340}
        label={`Lines of ${run.label}`}
        className="vek-pr-lines"
        keyOf={(l) => l.id}
        renderRow={(l) => (
          <button type="button" className="vek-pr-line" aria-expanded={line === l.id} onClick={() => setLine(line === l.id ? null : l.id)}>
            <span>{l.employee_name}</span>
            <span className="vek-muted">{PAGE.gross(formatMoneyMinor(l.gross_amount_minor, l.currency))}</span>
            <span className="vek-num">{formatMoneyMinor(l.net_amount_minor, l.currency)}</span>
          </button>
        )}
      />
      {opened ? <Payslip line={opened} /> : null}
      {unsent ? null : <RunCosting account={account} run={run} />}
    </div>
  );
}

function Payslip({ line }: { line: PayLine }) {
  return (
    <table className="vek-pr-slip" aria-label={`Payslip of ${line.employee_name}`}>
      <tbody>
        {payslipRows(line).map((r, i) => (
          <tr key={i} className={`vek-pr-slip-${r.kind}`}>
            <td>{r.label}</td>
            <td className="vek-num">{`${r.kind === "minus" ? "−" : ""}${formatMoneyMinor(r.amount_minor, line.currency)}`}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
