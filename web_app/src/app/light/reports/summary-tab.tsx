// The plain-language summary: the result, six figures against the comparison,
// where the money came from and went, the profit bridge, cash by account and
// the classes.
import { PageLink } from "@ui/shared/page-link";
import {
  drillCode,
  money,
  NO_GROSS,
  profitBridge,
  summaryFigures,
  summaryHeadline,
  summarySentence,
  topLines,
  UNCLASSIFIED_NOTE,
  unclassifiedMinor,
  withCode,
  type TopLine,
} from "./reports-logic";
import type { Workspace } from "./reports-types";

type Open = (code: string, name: string) => void;

export const NOTHING_RECORDED = "Nothing recorded in this period.";

export function UnclassifiedNote({ ws }: { ws: Workspace }) {
  const amount = unclassifiedMinor(ws.profit_and_loss);
  if (amount === 0) return null;
  return (
    <p className="vek-rp-note">
      {`${withCode(amount, ws.currency)} ${UNCLASSIFIED_NOTE.sits} `}
      <PageLink href={UNCLASSIFIED_NOTE.href}>{UNCLASSIFIED_NOTE.link}</PageLink>
      {` ${UNCLASSIFIED_NOTE.after}`}
    </p>
  );
}

export function SummaryTab({ ws, onOpen }: { ws: Workspace; onOpen: Open }) {
  const pl = ws.profit_and_loss;
  const c = ws.currency;
  return (
    <div className="vek-rp-summary">
      <div className="vek-rp-lead">
        <h3 className={pl.net_income_minor < 0 ? "vek-rp-bad" : undefined}>{summaryHeadline(ws)}</h3>
        <p>{summarySentence(ws)}</p>
      </div>
      <div className="vek-rp-figures">
        {summaryFigures(ws).map((f) => (
          <div key={f.label} className="vek-rp-figure">
            <span>{f.label}</span>
            <strong>{f.value}</strong>
            {f.note ? <small>{f.note}</small> : null}
            <small>
              <span className={f.tone ? `vek-rp-${f.tone}` : undefined}>{f.change}</span>
              {f.from}
            </small>
          </div>
        ))}
      </div>
      <UnclassifiedNote ws={ws} />
      <div className="vek-rp-columns">
        <Biggest title="Where the money came from" items={topLines(pl.revenue, pl.total_revenue_minor)} currency={c} onOpen={onOpen} />
        <Biggest title="Biggest costs" items={topLines(pl.expenses, pl.total_expense_minor, (l) => drillCode(l.code))} currency={c} onOpen={onOpen} />
      </div>
      <div className="vek-rp-columns">
        <section className="vek-rp-card" aria-label="Where the profit came from">
          <h3>Where the profit came from</h3>
          <table className="vek-rp-table">
            <tbody>
              {profitBridge(ws).map((b) => (
                <tr key={b.label} className={b.result ? "vek-rp-result" : undefined}>
                  <td>{b.label}</td>
                  <td className={`vek-num${b.result && b.amount < 0 ? " vek-rp-bad" : ""}`}>{`${b.minus && b.amount !== 0 ? "−" : ""}${money(b.result ? Math.abs(b.amount) : b.amount, c)}`}</td>
                </tr>
              ))}
            </tbody>
          </table>
          {pl.gross_profit_minor === null ? <p className="vek-muted">{NO_GROSS}</p> : null}
        </section>
        <section className="vek-rp-card" aria-label="Cash by account">
          <h3>Cash by account</h3>
          <table className="vek-rp-table">
            <thead>
              <tr>
                <th>Account</th>
                <th className="vek-num">Net movement</th>
              </tr>
            </thead>
            <tbody>
              {ws.cash_flow.by_location.map((l) => (
                <tr key={l.money_location_id}>
                  <td>{l.money_location_label}</td>
                  <td className={`vek-num${l.net_minor < 0 ? " vek-rp-bad" : ""}`}>{money(l.net_minor, c)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      </div>
      {pl.by_class.length > 1 ? (
        <section className="vek-rp-card" aria-label="By class">
          <h3>By class</h3>
          <table className="vek-rp-table">
            <thead>
              <tr>
                <th>Class</th>
                <th className="vek-num">Revenue</th>
                <th className="vek-num">Expenses</th>
                <th className="vek-num">Net</th>
              </tr>
            </thead>
            <tbody>
              {pl.by_class.map((r) => (
                <tr key={r.class_name}>
                  <td>{r.class_name}</td>
                  <td className="vek-num">{money(r.revenue_minor, c)}</td>
                  <td className="vek-num">{money(r.expense_minor, c)}</td>
                  <td className={`vek-num${r.net_income_minor < 0 ? " vek-rp-bad" : ""}`}>{money(r.net_income_minor, c)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      ) : null}
    </div>
  );
}

function Biggest({ title, items, currency, onOpen }: { title: string; items: TopLine[]; currency: string; onOpen: Open }) {
  return (
    <section className="vek-rp-card" aria-label={title}>
      <h3>{title}</h3>
      {items.length === 0 ? (
        <p className="vek-muted">{NOTHING_RECORDED}</p>
      ) : (
        <ul className="vek-plain vek-rp-top">
          {items.map((t) => (
            <li key={t.line.code}>
              <button type="button" className="vek-rp-topline" disabled={!t.drill} onClick={() => t.drill && onOpen(t.drill, t.line.name)}>
                <span className="vek-rp-topname">{t.line.name}</span>
                <span className="vek-num">{withCode(t.line.amount_minor, currency)}</span>
                <span className="vek-muted vek-num">{`${t.share.toFixed(1)}%`}</span>
                <span className="vek-rp-bar" aria-hidden="true">
                  <span style={{ width: `${Math.max(2, Math.min(100, t.share))}%` }} />
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
