// The profit and loss tab: income and expense by category for the period.
import { useState } from "react";
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import { barPercent, categoryLines, incomeExpenseSplit, signed, txnCount, type CategoryLine, type Figures } from "./ledger-logic";
import { PNL } from "./ledger-texts";
import type { LedgerTxn } from "./ledger-types";

type Side = "all" | "income" | "expense";
const SIDES: ReadonlyArray<{ key: Side; label: string }> = [
  { key: "all", label: PNL.all },
  { key: "income", label: PNL.income },
  { key: "expense", label: PNL.expense },
];

export function PnlTab({ entries, base, figures }: { entries: LedgerTxn[]; base: string; figures: Figures }) {
  const [side, setSide] = useState<Side>("all");
  const lines = categoryLines(entries, base);
  const split = incomeExpenseSplit(figures.income, figures.expense);
  return (
    <section className="vek-lg-tab" aria-label={PNL.label}>
      <div className="vek-kit-tabs" role="group" aria-label={PNL.side}>
        {SIDES.map((s) => (
          <button key={s.key} type="button" className="vek-kit-tab" aria-pressed={side === s.key} onClick={() => setSide(s.key)}>
            {s.label}
          </button>
        ))}
      </div>
      {side !== "expense" ? (
        <Lines title={PNL.income} total={figures.income} base={base} lines={lines.filter((l) => l.direction === "income")} empty={PNL.noIncome} />
      ) : null}
      {side !== "income" ? (
        <Lines title={PNL.expense} total={figures.expense} base={base} lines={lines.filter((l) => l.direction === "expense")} empty={PNL.noExpenses} />
      ) : null}
      {side === "all" ? (
        <div className="vek-lg-result">
          <div className="vek-row vek-between">
            <strong>{PNL.net}</strong>
            <strong className={figures.net < 0 ? "vek-lg-neg" : undefined}>{signed(figures.net, base)}</strong>
          </div>
          <div className="vek-row vek-between">
            <span>{PNL.margin}</span>
            <span>{PNL.percent(figures.margin)}</span>
          </div>
          <div className="vek-lg-bar vek-lg-bar-split" aria-hidden="true">
            <span style={{ width: `${split.income}%` }} />
          </div>
          <div className="vek-row vek-between vek-muted">
            <span>{PNL.incomeShare(split.income)}</span>
            <span>{PNL.expenseShare(split.expense)}</span>
          </div>
        </div>
      ) : null}
    </section>
  );
}

function Lines({ title, total, base, lines, empty }: { title: string; total: number; base: string; lines: CategoryLine[]; empty: string }) {
  const largest = lines.reduce((m, l) => Math.max(m, l.total), 0);
  return (
    <div className="vek-lg-side">
      <div className="vek-row vek-between">
        <h3>{title}</h3>
        <strong>{formatMoneyMinor(total, base)}</strong>
      </div>
      {lines.length === 0 ? (
        <p className="vek-muted">{empty}</p>
      ) : (
        <ul className="vek-plain">
          {lines.map((l) => {
            const p = barPercent(l.total, largest);
            return (
              <li key={l.code} className="vek-lg-line">
                <span>{wordsForCode(l.code) || "—"}</span>
                <span className="vek-lg-bar" aria-hidden="true">
                  <span style={{ width: `${p}%` }} />
                </span>
                <span className="vek-muted">{PNL.percent(p)}</span>
                <span className="vek-muted">{txnCount(l.count)}</span>
                <strong className="vek-num">{formatMoneyMinor(l.total, l.currency)}</strong>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
