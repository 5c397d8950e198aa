// "What your sharing is doing": the period's figures and a bar per day.
import type { Activity, Summary } from "./referral-types";
import { activityBars, figureNotes, PERIODS, type PeriodDays } from "./referrals-logic";
import { ACTIVITY } from "./referrals-texts";

interface Props {
  summary: Summary | null;
  activity: Activity | null;
  days: PeriodDays;
  onDays: (d: PeriodDays) => void;
}

export function ActivityCard({ summary, activity, days, onDays }: Props) {
  const totals = activity?.totals ?? { clicks: 0, signups: 0, paying: 0 };
  const notes = summary ? figureNotes(summary, totals) : null;
  const bars = activityBars(activity?.series ?? []);
  return (
    <section className="vek-rf-card" aria-label={ACTIVITY.title}>
      <div className="vek-row vek-between">
        <h2>{ACTIVITY.title}</h2>
        <div className="vek-kit-tabs" role="tablist" aria-label={ACTIVITY.period}>
          {PERIODS.map((p) => (
            <button key={p.key} type="button" role="tab" className="vek-kit-tab" aria-selected={p.key === days} onClick={() => onDays(p.key)}>
              {p.label}
            </button>
          ))}
        </div>
      </div>
      <div className="vek-rf-figures">
        <div>
          <span className="vek-muted">{ACTIVITY.clicks}</span>
          <strong>{totals.clicks}</strong>
          <span className="vek-muted">{notes?.clicks}</span>
        </div>
        <div>
          <span className="vek-muted">{ACTIVITY.signedUp}</span>
          <strong>{totals.signups}</strong>
          <span className="vek-muted">{notes?.signups}</span>
        </div>
        <div>
          <span className="vek-muted">{ACTIVITY.paying}</span>
          <strong>{totals.paying}</strong>
          <span className="vek-muted">{notes?.paying}</span>
        </div>
      </div>
      <div className="vek-rf-bars" role="group" aria-label={ACTIVITY.perDay}>
        {bars.map((b) => (
          <div key={b.date} className="vek-rf-bar" title={b.title}>
            <span className="vek-rf-bar-fill" style={{ height: `${b.height}%` }} />
            {b.signups ? <span className="vek-rf-bar-mark" role="img" aria-label={ACTIVITY.signupDay} /> : null}
          </div>
        ))}
      </div>
      <div className="vek-row vek-muted">
        <span className="vek-rf-key vek-rf-key-bar" /> {ACTIVITY.clicks} <span className="vek-rf-key vek-rf-key-mark" /> {ACTIVITY.signupDay}
      </div>
    </section>
  );
}
