// Month by month: revenue and expenses as bars with the net profit line, the
// figures over the months, the table and its CSV.
import { useState } from "react";
import { downloadText } from "@web/lib/csv";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { money, percentOf, withCode } from "./reports-logic";
import type { Trend, TrendMonth } from "./reports-types";
import { Figures } from "./statement-tabs";
import { monthShort, TREND_MONTHS, trendCsv, trendFigures, trendFileName, trendLoading, trendPath } from "./trend-explorer-logic";

export function TrendTab({ account }: { account: PageAccount }) {
  const [months, setMonths] = useState<number>(12);
  const d = useBusinessData<Trend>(account, trendPath(months));
  const trend = d.data && Array.isArray(d.data.months) ? d.data : null;
  return (
    <div className="vek-rp-tab">
      <div className="vek-row vek-wrap">
        <div className="vek-kit-tabs" role="group" aria-label="Months">
          {TREND_MONTHS.map((n) => (
            <button key={n} type="button" className="vek-kit-tab" aria-pressed={months === n} onClick={() => setMonths(n)}>
              {`${n} months`}
            </button>
          ))}
        </div>
        {trend ? (
          <button type="button" onClick={() => downloadText(trendCsv(trend.months, trend.currency), trendFileName(months))}>
            Download CSV
          </button>
        ) : null}
      </div>
      {!trend ? <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? trendLoading(months)}</p> : <TrendBody trend={trend} />}
    </div>
  );
}

function TrendBody({ trend }: { trend: Trend }) {
  const c = trend.currency;
  const f = trendFigures(trend.months);
  return (
    <>
      <Figures
        items={[
          { label: "Revenue", value: withCode(f.revenue, c) },
          { label: "Net profit", value: withCode(f.net, c), note: f.netShare },
          { label: "Best month", value: f.best ? f.best.month_label : "—", note: f.best ? withCode(f.best.net_income_minor, c) : null },
          { label: "Weakest month", value: f.weakest ? f.weakest.month_label : "—", note: f.weakest ? withCode(f.weakest.net_income_minor, c) : null },
        ]}
      />
      <TrendChart months={trend.months} />
      <table className="vek-rp-table">
        <thead>
          <tr>
            <th>Month</th>
            <th className="vek-num">{`Revenue (${c})`}</th>
            <th className="vek-num">Expenses</th>
            <th className="vek-num">Net income</th>
            <th className="vek-num">Margin</th>
            <th className="vek-num">Net cash</th>
          </tr>
        </thead>
        <tbody>
          {trend.months.map((m) => (
            <tr key={`${m.year}-${m.month}`}>
              <td>{m.month_label}</td>
              <td className="vek-num">{money(m.revenue_minor, c)}</td>
              <td className="vek-num">{money(m.expense_minor, c)}</td>
              <td className={`vek-num${m.net_income_minor < 0 ? " vek-rp-bad" : ""}`}>{money(m.net_income_minor, c)}</td>
              <td className="vek-num">{percentOf(m.net_income_minor, m.revenue_minor)}</td>
              <td className="vek-num">{money(m.net_cash_minor, c)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </>
  );
}

const H = 160;

function TrendChart({ months }: { months: TrendMonth[] }) {
  const top = Math.max(1, ...months.map((m) => Math.max(m.revenue_minor, m.expense_minor, Math.abs(m.net_income_minor))));
  const low = Math.min(0, ...months.map((m) => m.net_income_minor));
  const span = top - low || 1;
  const y = (v: number) => H - ((v - low) / span) * H;
  const w = 100 / Math.max(1, months.length);
  const points = months.map((m, i) => ({ x: (i + 0.5) * w, y: y(m.net_income_minor), neg: m.net_income_minor < 0 }));
  return (
    <div className="vek-rp-chartbox">
      <svg className="vek-rp-chart" viewBox={`0 0 100 ${H}`} preserveAspectRatio="none" role="img" aria-label="Revenue and expenses by month">
        {months.map((m, i) => (
          <g key={`${m.year}-${m.month}`}>
            <rect className="vek-rp-in" x={i * w + w * 0.15} width={w * 0.33} y={y(m.revenue_minor)} height={Math.max(0, y(0) - y(m.revenue_minor))} />
            <rect className="vek-rp-out" x={i * w + w * 0.52} width={w * 0.33} y={y(m.expense_minor)} height={Math.max(0, y(0) - y(m.expense_minor))} />
          </g>
        ))}
        <polyline className="vek-rp-netline" fill="none" vectorEffect="non-scaling-stroke" points={points.map((p) => `${p.x},${p.y}`).join(" ")} />
        {points.map((p, i) => (
          <line key={i} className={p.neg ? "vek-rp-netneg" : "vek-rp-netpt"} x1={p.x} y1={p.y} x2={p.x} y2={p.y} vectorEffect="non-scaling-stroke" />
        ))}
      </svg>
      <div className="vek-rp-chartlabels" aria-hidden="true">
        {months.map((m) => (
          <span key={`${m.year}-${m.month}`}>{monthShort(m)}</span>
        ))}
      </div>
    </div>
  );
}
