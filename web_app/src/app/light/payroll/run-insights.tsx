// An opened run's comparison with the last run and its costing, and the
// "Statutory" files of any run.
import { useMemo, useState } from "react";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import type { PayRun } from "./payroll-logic";
import { COSTING_BY, costLine, moverLine, readCosting, readVariance, RUN_VIEWS as V, type StatutoryReturn } from "./run-views-logic";

const runPath = (id: string, what: string) => `/payroll/runs/${encodeURIComponent(id)}/${what}`;

// Shown while nobody in the run is paid yet.
export function RunComparison({ account, run }: { account: PageAccount; run: PayRun }) {
  const data = useBusinessData<unknown>(account, runPath(run.id, "variance"));
  const v = useMemo(() => readVariance(data.data), [data.data]);
  if (!v) return null;
  return (
    <div className="vek-pr-compare" aria-label={V.compared} role="group">
      <h3>{V.compared}</h3>
      {v.sentences.map((s, i) => (
        <p key={i}>{s}</p>
      ))}
      <p>{costLine(v, run.currency)}</p>
      {v.movers.length > 0 ? (
        <ul>
          {v.movers.map((m, i) => (
            <li key={i}>{moverLine(m, run.currency)}</li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

export function RunCosting({ account, run }: { account: PageAccount; run: PayRun }) {
  const data = useBusinessData<unknown>(account, runPath(run.id, "costing"));
  const c = useMemo(() => readCosting(data.data), [data.data]);
  const [by, setBy] = useState<(typeof COSTING_BY)[number][0]>("departments");
  if (!c) return null;
  const heading = COSTING_BY.find(([k]) => k === by)![1];
  const money = (m: number) => formatMoneyMinor(m, run.currency);
  return (
    <div className="vek-pr-costing">
      <div className="vek-pr-section-head">
        <h3>{V.costs(money(c.cost_minor))}</h3>
        <span className="vek-pr-row-actions" role="group">
          {COSTING_BY.map(([k, word]) => (
            <button key={k} type="button" aria-pressed={by === k} onClick={() => setBy(k)}>
              {word}
            </button>
          ))}
        </span>
      </div>
      <table className="vek-pr-cost-table">
        <thead>
          <tr>
            <th>{heading}</th>
            <th>{V.people}</th>
            <th>{V.gross}</th>
            <th>{V.yourPart}</th>
            <th>{V.cost}</th>
          </tr>
        </thead>
        <tbody>
          {c[by].map((r) => (
            <tr key={r.name}>
              <td>{r.name}</td>
              <td className="vek-num">{r.people}</td>
              <td className="vek-num">{money(r.gross_minor)}</td>
              <td className="vek-num">{money(r.employer_minor)}</td>
              <td className="vek-num">{money(r.cost_minor)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// "Statutory" opens the country's returns, each a file of this run.
export function StatutoryFiles({ returns, onDownload }: { returns: StatutoryReturn[]; onDownload: (key: string) => void }) {
  const [open, setOpen] = useState(false);
  if (returns.length === 0) return null;
  return (
    <span className="vek-pr-statutory">
      <button type="button" aria-expanded={open} onClick={() => setOpen(!open)}>
        {V.statutory}
      </button>
      {open
        ? returns.map((r) => (
            <button key={r.key} type="button" className="vek-pr-link" onClick={() => onDownload(r.key)}>
              {r.title}
            </button>
          ))
        : null}
    </span>
  );
}
