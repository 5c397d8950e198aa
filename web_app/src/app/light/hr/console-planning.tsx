// The Operations section's planning blocks: location coverage in the team
// schedule, shift planning over the coming week, and benefits and reviews.
import { scoped, scopedShifts, type ConsoleWorkspace } from "./console-logic";
import { BENEFITS_REVIEWS, PLANNING, coverageText, enrolmentsByPlan, planningWeek, readLocations, reviewCounts } from "./console-operations-logic";
import "./hr-console-a.css";

export function LocationCoverage({ rows }: { rows: unknown }) {
  const shown = readLocations(rows);
  if (shown.length === 0) return null;
  return (
    <>
      <h4>Location coverage</h4>
      <ul className="vek-hr-list" aria-label="Location coverage">
        {shown.map((r) => (
          <li key={r.location_label} className="vek-hr-row">
            <span>{r.location_label}</span>
            <span className="vek-muted">{coverageText(r)}</span>
          </li>
        ))}
      </ul>
    </>
  );
}

export function ShiftPlanning({ w, ids, dept, today, schedule }: { w: ConsoleWorkspace; ids: ReadonlySet<string>; dept: string; today: string; schedule: () => void }) {
  const week = planningWeek(scopedShifts(w.shift_schedules, ids, dept), today);
  return (
    <section aria-label={PLANNING.title}>
      <div className="vek-hr-card-head">
        <h3>{PLANNING.title}</h3>
        <button type="button" onClick={schedule}>
          {PLANNING.schedule}
        </button>
      </div>
      <p className="vek-muted">{PLANNING.intro}</p>
      <ul className="vek-hr-list">
        {week.map((d) => (
          <li key={d.date} className="vek-hr-row">
            <span>{d.label}</span>
            <span className={d.empty ? "vek-muted" : undefined}>{d.text}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function BenefitsReviews({ w, ids }: { w: ConsoleWorkspace; ids: ReadonlySet<string> }) {
  const plans = enrolmentsByPlan(scoped(w.benefit_enrollments, ids));
  const reviews = reviewCounts(scoped(w.performance_reviews, ids));
  return (
    <section aria-label={BENEFITS_REVIEWS.title}>
      <h3>{BENEFITS_REVIEWS.title}</h3>
      {plans.length === 0 ? (
        <p className="vek-muted">{BENEFITS_REVIEWS.noBenefits}</p>
      ) : (
        <ul className="vek-hr-list">
          {plans.map((p) => (
            <li key={p.plan} className="vek-hr-row">
              <span>{p.plan}</span>
              <span className="vek-muted">{p.text}</span>
            </li>
          ))}
        </ul>
      )}
      <h4>Performance reviews</h4>
      <p className="vek-muted">{reviews ?? BENEFITS_REVIEWS.noReviews}</p>
    </section>
  );
}
