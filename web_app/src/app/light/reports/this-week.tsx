// The last seven days' money in and out, and how many days in a row the
// books were kept: from the home page's answer, shown only when it has both.
import { PageLink } from "@ui/shared/page-link";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { bestText, DASHBOARD_PATH, dayLabel, hasWeek, inARow, streakMarks, streakMessage, WEEK, weekBar, weekChange, weekIn, weekInText, type WeekAnswer } from "./week-logic";

export function ThisWeek({ account, currency }: { account: PageAccount; currency: string }) {
  const d = useBusinessData<WeekAnswer>(account, DASHBOARD_PATH);
  const a = d.data;
  if (!a || !hasWeek(a) || !a.pulse || !a.streak) return null;
  const c = a.currency ?? currency;
  const days = a.pulse.days;
  const change = weekChange(weekIn(days), a.pulse.previous_week?.in_minor ?? 0);
  const largest = days.reduce((m, x) => Math.max(m, x.in_minor ?? 0, x.out_minor ?? 0), 0);
  const s = a.streak;
  const best = s.best ?? s.current;
  const today = s.recorded_today === true;
  return (
    <section className="vek-rp-week" aria-label={WEEK.title}>
      <div className="vek-rp-card vek-rp-pulse">
        <div className="vek-row vek-between">
          <h3>{WEEK.last7}</h3>
          <PageLink href={WEEK.everyHref}>{WEEK.every}</PageLink>
        </div>
        <p className="vek-rp-weekin">
          <strong>{weekInText(days, c)}</strong>
          {change ? <span className={change.up ? "vek-rp-good" : "vek-rp-bad"}>{` ${change.text}`}</span> : null}
        </p>
        <div className="vek-rp-days">
          {days.map((x, i) => (
            <div key={x.date} className="vek-rp-day">
              <div className="vek-rp-daybars" aria-hidden="true">
                <span className="vek-rp-in" style={{ height: `${weekBar(x.in_minor ?? 0, largest)}%` }} />
                <span className="vek-rp-out" style={{ height: `${weekBar(x.out_minor ?? 0, largest)}%` }} />
              </div>
              <small>{dayLabel(x.date, i === days.length - 1)}</small>
            </div>
          ))}
        </div>
        <p className="vek-rp-legend">
          <span className="vek-rp-key vek-rp-in" /> {WEEK.moneyIn} <span className="vek-rp-key vek-rp-out" /> {WEEK.moneyOut}
        </p>
      </div>
      <div className="vek-rp-card vek-rp-streak">
        <h3>{WEEK.streak}</h3>
        <strong>{inARow(s.current)}</strong>
        <div className="vek-rp-marks" aria-hidden="true">
          {streakMarks(s.days).map((on, i) => (
            <span key={i} className={on ? "vek-rp-mark vek-rp-mark-on" : "vek-rp-mark"} />
          ))}
        </div>
        <p>{streakMessage(s.current, best, today)}</p>
        {best > s.current ? <p className="vek-muted">{bestText(best)}</p> : null}
        {!today ? (
          <p className="vek-row">
            <PageLink className="vek-rp-button" href={WEEK.sellHref}>
              {WEEK.sell}
            </PageLink>
            <PageLink className="vek-rp-button" href={WEEK.expenseHref}>
              {WEEK.expense}
            </PageLink>
          </p>
        ) : null}
      </div>
    </section>
  );
}
