// Today's side panel: this month's joiners, leavers and wages, and the week ahead.
import { PageLink } from "@ui/shared/page-link";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { fileHref, payRunsText, TODAY, wagesChange, weekMark, whenText, type Overview } from "./today-logic";

export function TodaySide({ overview }: { overview: Overview }) {
  const h = overview.headline;
  return (
    <aside className="vek-today-side">
      <section aria-label={TODAY.thisMonth}>
        <h2>{TODAY.thisMonth}</h2>
        <dl>
          <div>
            <dt>{TODAY.joined}</dt>
            <dd>{h.joiners}</dd>
          </div>
          <div>
            <dt>{TODAY.left}</dt>
            <dd>{h.leavers}</dd>
          </div>
          <div>
            <dt>{TODAY.wages}</dt>
            <dd>{formatMoneyMinor(h.thisMonth, h.currency)}</dd>
          </div>
        </dl>
        <p className="vek-muted">{wagesChange(h.thisMonth, h.lastMonth, h.currency)}</p>
        {overview.payroll_waiting > 0 ? <PageLink href={TODAY.payHref}>{payRunsText(overview.payroll_waiting)}</PageLink> : null}
      </section>
      <section aria-label={TODAY.weekAhead}>
        <h2>{TODAY.weekAhead}</h2>
        {overview.this_week.length === 0 ? (
          <p className="vek-muted">{TODAY.quietWeek}</p>
        ) : (
          <ul>
            {overview.this_week.map((w, i) => (
              <li key={`${w.employee_id}:${w.kind}:${i}`}>
                <span aria-hidden="true">{weekMark(w.kind)}</span>{" "}
                <PageLink href={fileHref(w.employee_id)}>
                  {w.employee_name} · {w.detail}
                </PageLink>{" "}
                <span className="vek-muted">{whenText(w.in_days)}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
    </aside>
  );
}
