// Monthly budgets against what happened: a month, the copy from last month,
// three figures and a table per direction with a budget field on every row.
import { useState } from "react";
import { apiRequest } from "@ui/api";
import { isNoConnection, NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { amountInputText } from "@web/lib/page-helpers";
import { listOf, useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { putBudget } from "./api";
import {
  BUDGET,
  budgetPath,
  budgetRows,
  CATEGORIES_PATH,
  copyBodies,
  differenceText,
  incomeFigure,
  isFlagged,
  monthValue,
  netFigure,
  previousMonth,
  putBudgetPath,
  readBudget,
  readMonthValue,
  spendingFigure,
  thisMonth,
  usedPercent,
  type BudgetAnswer,
  type BudgetCategory,
  type BudgetRow,
  type Direction,
  type Month,
} from "./budget-logic";
import { money } from "./reports-logic";

export function BudgetTab({ account, currency }: { account: PageAccount; currency: string }) {
  const [month, setMonth] = useState<Month>(() => thisMonth(new Date()));
  const [error, setError] = useState<string | null>(null);
  const [copying, setCopying] = useState(false);
  const d = useBusinessData<BudgetAnswer>(account, budgetPath(month));
  const categories = listOf<BudgetCategory>(useBusinessData<unknown>(account, CATEGORIES_PATH).data);
  const answer = d.data && Array.isArray(d.data.lines) ? d.data : null;

  const save = async (row: BudgetRow, minor: number) => {
    setError(null);
    const out = await runWrite(() => putBudget(putBudgetPath(month), { category_code: row.code, direction: row.direction, budget_minor: minor }), { failed: BUDGET.saveFailed });
    if (out.kind === "failed") setError(out.error === NEEDS_CONNECTION ? out.error : BUDGET.saveFailed);
    d.reload();
  };

  const copy = async () => {
    setError(null);
    setCopying(true);
    try {
      const last = await apiRequest<BudgetAnswer>(budgetPath(previousMonth(month)));
      for (const body of copyBodies(Array.isArray(last?.lines) ? last.lines : [])) await putBudget(putBudgetPath(month), body);
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : BUDGET.copyFailed);
    }
    setCopying(false);
    d.reload();
  };

  return (
    <div className="vek-rp-tab">
      <div className="vek-row vek-wrap">
        <label className="vek-kit-field">
          {BUDGET.month}
          <input
            type="month"
            value={monthValue(month)}
            onChange={(e) => {
              const m = readMonthValue(e.target.value);
              if (m) setMonth(m);
            }}
          />
        </label>
        <button type="button" disabled={copying} onClick={() => void copy()}>
          {BUDGET.copy}
        </button>
      </div>
      {error ? (
        <p className="vek-rp-bad" role="alert">
          {error}
        </p>
      ) : null}
      {!answer ? (
        <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? BUDGET.loading}</p>
      ) : (
        <>
          <div className="vek-rp-figures">
            <Figure label={BUDGET.income} value={incomeFigure(answer.summary, currency)} />
            <Figure label={BUDGET.spending} value={spendingFigure(answer.summary, currency)} />
            <Figure label={BUDGET.net} value={netFigure(answer.summary, currency)} />
          </div>
          <p className="vek-muted">{BUDGET.hint}</p>
          <div className="vek-rp-columns">
            {(["income", "expense"] as Direction[]).map((dir) => (
              <BudgetTable key={`${monthValue(month)}:${dir}`} title={BUDGET.tables[dir]} rows={budgetRows(dir, categories, answer.lines)} currency={currency} onSave={save} onBad={() => setError(BUDGET.saveFailed)} />
            ))}
          </div>
        </>
      )}
    </div>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="vek-rp-figure">
      <span>{label}</span>
      <strong>{value}</strong>
    </div>
  );
}

interface TableProps {
  title: string;
  rows: BudgetRow[];
  currency: string;
  onSave: (row: BudgetRow, minor: number) => Promise<void>;
  onBad: () => void;
}

function BudgetTable({ title, rows, currency, onSave, onBad }: TableProps) {
  return (
    <section className="vek-rp-card" aria-label={title}>
      <h3>{title}</h3>
      <table className="vek-rp-table vek-rp-budget">
        <thead>
          <tr>
            <th>Category</th>
            <th className="vek-num">Budget</th>
            <th className="vek-num">Actual</th>
            <th className="vek-num">Difference</th>
            <th>Used</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r) => (
            <BudgetLineRow key={`${r.code}:${r.budget}`} row={r} currency={currency} onSave={onSave} onBad={onBad} />
          ))}
        </tbody>
      </table>
    </section>
  );
}

function BudgetLineRow({ row, currency, onSave, onBad }: { row: BudgetRow; currency: string; onSave: TableProps["onSave"]; onBad: () => void }) {
  const shown = row.budget > 0 ? amountInputText(row.budget, currency) : "";
  const [text, setText] = useState(shown);
  const used = usedPercent(row);
  const flagged = isFlagged(row);
  const leave = () => {
    if (text === shown) return;
    const minor = readBudget(text, currency);
    if (minor === null) {
      setText(shown);
      onBad();
      return;
    }
    if (minor === row.budget) return;
    void onSave(row, minor);
  };
  return (
    <tr>
      <td>{row.label}</td>
      <td className="vek-num">
        <input
          className="vek-rp-budget-field"
          aria-label={`Budget for ${row.label}`}
          inputMode="decimal"
          placeholder={BUDGET.set}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onBlur={leave}
          onKeyDown={(e) => {
            if (e.key === "Enter") e.currentTarget.blur();
          }}
        />
      </td>
      <td className="vek-num">{money(row.actual, currency)}</td>
      <td className={`vek-num${flagged ? " vek-rp-late" : ""}`}>{differenceText(row, currency)}</td>
      <td>
        {used === null ? (
          <span className="vek-muted">—</span>
        ) : (
          <span className="vek-rp-used">
            <span className="vek-rp-bar" aria-hidden="true">
              <span className={flagged ? "vek-rp-over" : undefined} style={{ width: `${Math.min(100, used)}%` }} />
            </span>
            <span className="vek-num">{`${used}%`}</span>
          </span>
        )}
      </td>
    </tr>
  );
}
