// Where the money is heading: today's cash carried forward.
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { withCode } from "./reports-logic";
import { balanceOnDay, chartTitle, FORECAST_PATH, OUTLOOK, outlookSentence, type Forecast } from "./outlook-logic";
import { Figures } from "./statement-tabs";

export function OutlookTab({ account }: { account: PageAccount }) {
  const d = useBusinessData<Forecast>(account, FORECAST_PATH);
  const f = d.data && d.data.summary && Array.isArray(d.data.baseline_projection) ? d.data : null;
  if (!f) return <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? OUTLOOK.loading}</p>;
  if (f.baseline_projection.length === 0) return <p className="vek-muted">{OUTLOOK.noData}</p>;
  const s = f.summary;
  const c = s.currency;
  const on = (day: number) => withCode(balanceOnDay(f.baseline_projection, day) ?? 0, c);
  return (
    <div className="vek-rp-tab">
      <p className={s.zero_cross_date ? "vek-rp-note" : undefined}>{outlookSentence(f)}</p>
      <Figures
        items={[
          { label: "Cash now", value: withCode(s.current_balance_minor, c) },
          { label: "In 30 days", value: on(30) },
          { label: "In 60 days", value: on(60) },
          { label: "In 90 days", value: on(90) },
          { label: "Usually in, a day", value: withCode(s.avg_daily_income_minor, c) },
          { label: "Usually out, a day", value: withCode(s.avg_daily_expense_minor, c) },
          { label: "Expected in (invoices)", value: withCode(s.scheduled_income_minor, c) },
          { label: "Expected out (bills)", value: withCode(s.scheduled_expense_minor, c) },
        ]}
      />
      <section className="vek-rp-card" aria-label={chartTitle(f.baseline_projection)}>
        <h3>{chartTitle(f.baseline_projection)}</h3>
        <CashChart points={f.baseline_projection} />
        <p className="vek-muted">{OUTLOOK.note}</p>
      </section>
    </div>
  );
}

const H = 120;

function CashChart({ points }: { points: Forecast["baseline_projection"] }) {
  const values = points.map((p) => p.balance_minor);
  const top = Math.max(0, ...values);
  const low = Math.min(0, ...values);
  const span = top - low || 1;
  const y = (v: number) => H - ((v - low) / span) * H;
  const x = (i: number) => (points.length > 1 ? (i / (points.length - 1)) * 100 : 50);
  const labels = [points[0], points[Math.floor((points.length - 1) / 2)], points[points.length - 1]];
  return (
    <div className="vek-rp-chartbox">
      <svg className="vek-rp-chart" viewBox={`0 0 100 ${H}`} preserveAspectRatio="none" role="img" aria-label="Cash over the coming days">
        {low < 0 ? <line className="vek-rp-zero" x1="0" x2="100" y1={y(0)} y2={y(0)} vectorEffect="non-scaling-stroke" /> : null}
        <polyline className="vek-rp-netline" fill="none" vectorEffect="non-scaling-stroke" points={points.map((p, i) => `${x(i)},${y(p.balance_minor)}`).join(" ")} />
      </svg>
      <div className="vek-rp-chartlabels vek-between" aria-hidden="true">
        {labels.map((p, i) => (
          <span key={i}>{p?.date ?? ""}</span>
        ))}
      </div>
    </div>
  );
}
