// Absence patterns: the Bradford factor of each person with absences.
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { useBusinessData } from "@web/lib/page-kit/data";
import { fileTimeHref, patternLine, PATTERNS_PATH, readPatterns, TEXT } from "./time-logic";

export function PatternsTab() {
  const auth = useAuthSession({ requireBusiness: true });
  const data = useBusinessData<unknown>(auth, auth.session ? PATTERNS_PATH : null);
  const rows = readPatterns(data.data);
  return (
    <section className="vek-time-section">
      <p className="vek-muted">{TEXT.bradford}</p>
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={data.data !== null} what="absence patterns" />
      {data.data !== null && rows.length === 0 ? <p>{TEXT.noAbsences}</p> : null}
      <ul className="vek-time-patterns">
        {rows.map((p) => (
          <li key={p.employee_id}>
            <div>
              <PageLink href={fileTimeHref(p.employee_id)}>{p.employee_name}</PageLink>
              <p className="vek-muted">{patternLine(p)}</p>
            </div>
            <strong className={p.score > 250 ? "vek-time-high" : p.score > 50 ? "vek-time-mid" : undefined}>{p.score}</strong>
          </li>
        ))}
      </ul>
    </section>
  );
}
