// The profit and loss, balance sheet and cash flow tabs.
import {
  balanceCheck,
  balanceFigures,
  balanceRows,
  cashFlowRows,
  changeCell,
  money,
  pnlFigures,
  pnlRows,
  withCode,
} from "./reports-logic";
import type { Workspace } from "./reports-types";
import { StatementTable } from "./statement-table";
import { UnclassifiedNote } from "./summary-tab";

type Open = (code: string, name: string) => void;

export function Figures({ items }: { items: ReadonlyArray<{ label: string; value: string; note?: string | null; tone?: string | null }> }) {
  return (
    <div className="vek-rp-figures">
      {items.map((f) => (
        <div key={f.label} className="vek-rp-figure">
          <span>{f.label}</span>
          <strong>{f.value}</strong>
          {f.note ? <small className={f.tone ? `vek-rp-${f.tone}` : undefined}>{f.note}</small> : null}
        </div>
      ))}
    </div>
  );
}

export function PnlTab({ ws, onOpen }: { ws: Workspace; onOpen: Open }) {
  return (
    <>
      <Figures items={pnlFigures(ws)} />
      <UnclassifiedNote ws={ws} />
      <StatementTable
        caption="Statement of profit or loss"
        hint="Click a line to see its transactions"
        rows={pnlRows(ws.profit_and_loss)}
        currency={ws.currency}
        amountLabel={`This period (${ws.currency})`}
        comparisonLabel={ws.comparison_label}
        revenue={ws.profit_and_loss.total_revenue_minor}
        tab="Profit & loss"
        onOpen={onOpen}
      />
    </>
  );
}

export function BalanceTab({ ws, onOpen }: { ws: Workspace; onOpen: Open }) {
  const check = balanceCheck(ws.balance_sheet, ws.currency);
  return (
    <>
      <Figures items={balanceFigures(ws)} />
      <StatementTable
        caption={`Statement of financial position · as at ${ws.period_end ?? ""}`}
        rows={balanceRows(ws.balance_sheet)}
        currency={ws.currency}
        amountLabel={`Balance (${ws.currency})`}
        comparisonLabel={ws.comparison_label}
        tab="Balance sheet"
        onOpen={onOpen}
      />
      <p className={check.ok ? "vek-rp-check vek-rp-good" : "vek-rp-check vek-rp-bad"} role={check.ok ? undefined : "alert"}>
        {check.text}
      </p>
    </>
  );
}

export function CashTab({ ws, onOpen }: { ws: Workspace; onOpen: Open }) {
  const cf = ws.cash_flow;
  const s = ws.comparison_summary;
  const c = ws.currency;
  const changeOf = (now: number, prev: number, goodUp: boolean) => {
    const cell = changeCell(now, prev, c, goodUp);
    return { note: cell.percent ? `${cell.text} ${cell.percent}` : cell.text, tone: cell.tone };
  };
  return (
    <>
      <Figures
        items={[
          { label: "Money in", value: withCode(cf.inflow_minor, c), ...changeOf(s.inflow.current_minor, s.inflow.previous_minor, true) },
          { label: "Money out", value: withCode(cf.outflow_minor, c), ...changeOf(s.outflow.current_minor, s.outflow.previous_minor, false) },
          { label: "Net cash movement", value: withCode(cf.net_minor, c) },
        ]}
      />
      <StatementTable
        caption="What money came in for and went out on"
        rows={cashFlowRows(cf)}
        currency={c}
        amountLabel={`This period (${c})`}
        comparisonLabel={ws.comparison_label}
        tab="Cash flow"
        onOpen={onOpen}
      />
      <ByAccount ws={ws} />
    </>
  );
}

export function ByAccount({ ws, caption = "By account" }: { ws: Workspace; caption?: string }) {
  const cf = ws.cash_flow;
  const c = ws.currency;
  const total = (k: "inflow_minor" | "outflow_minor" | "net_minor") => cf.by_location.reduce((n, l) => n + l[k], 0);
  return (
    <section className="vek-rp-statement" aria-label={caption}>
      <h3>{caption}</h3>
      <table className="vek-rp-table">
        <thead>
          <tr>
            <th>Account</th>
            <th className="vek-num">In</th>
            <th className="vek-num">Out</th>
            <th className="vek-num">Net</th>
          </tr>
        </thead>
        <tbody>
          {cf.by_location.map((l) => (
            <tr key={l.money_location_id}>
              <td>{l.money_location_label}</td>
              <td className="vek-num">{money(l.inflow_minor, c)}</td>
              <td className="vek-num">{money(l.outflow_minor, c)}</td>
              <td className={`vek-num${l.net_minor < 0 ? " vek-rp-bad" : ""}`}>{money(l.net_minor, c)}</td>
            </tr>
          ))}
        </tbody>
        <tfoot>
          <tr className="vek-rp-total">
            <td>All accounts</td>
            <td className="vek-num">{money(total("inflow_minor"), c)}</td>
            <td className="vek-num">{money(total("outflow_minor"), c)}</td>
            <td className="vek-num">{money(total("net_minor"), c)}</td>
          </tr>
        </tfoot>
      </table>
    </section>
  );
}
