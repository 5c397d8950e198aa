// Who worked and who did not: a grid of people by day, marked a tap at a
// time, with the corrections staff have asked for.
import { useCallback, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import {
  attendancePath,
  correctionLine,
  correctionNotice,
  CORRECTIONS_PATH,
  DEFAULT_WINDOW,
  headline,
  keptAttendance,
  TEXT,
  windowDays,
  WINDOWS,
  type Correction,
  type WindowKey,
} from "./attendance-logic";
import { AttendanceGrid } from "./attendance-grid";
import "./attendance.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/attendance";
export const ENTRY_KEYS = [] as const;

export default function AttendancePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [span, setSpan] = useState<WindowKey>(DEFAULT_WINDOW);
  const days = useMemo(() => windowDays(new Date(), Number(span)), [span]);
  const page = useBusinessData<unknown>(auth, auth.session ? attendancePath(days[0]!) : null);
  const answer = useMemo(() => keptAttendance(page.data), [page.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [cellError, setCellError] = useState<string | null>(null);
  const onCellError = useCallback((e: string | null) => setCellError(e), []);
  if (!auth.token) return null;
  const answered = page.data !== null;

  const decide = (c: Correction, accepted: boolean) =>
    runner.run(
      `c-${c.id}`,
      () => pageWrite(`${CORRECTIONS_PATH}/${encodeURIComponent(c.id)}/${accepted ? "approved" : "rejected"}`, { method: "POST", body: { response_note: null }, queue: "never" }),
      correctionNotice(c, accepted),
      TEXT.askFailed,
    );

  const error = runner.error ?? cellError;
  return (
    <PageHeader title={TEXT.title} subtitle={answered ? headline(answer) : TEXT.detailNone}>
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {answered && answer.employees.length === 0 ? (
        <div className="vek-att-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <PageLink href="/light/people/directory">{TEXT.emptyLink}</PageLink>
        </div>
      ) : answered ? (
        <>
          {answer.corrections.length > 0 ? (
            <section className="vek-att-corrections" aria-label={TEXT.corrections}>
              <h2>{TEXT.corrections}</h2>
              <ul>
                {answer.corrections.map((c) => (
                  <li key={c.id}>
                    <div>
                      <strong>{c.employee_name}</strong>
                      <p className="vek-muted">{correctionLine(c, new Date())}</p>
                    </div>
                    <button type="button" className="vek-primary" disabled={runner.busy !== null} onClick={() => void decide(c, true)}>
                      {TEXT.accept}
                    </button>
                    <button type="button" disabled={runner.busy !== null} onClick={() => void decide(c, false)}>
                      {TEXT.turnDown}
                    </button>
                  </li>
                ))}
              </ul>
            </section>
          ) : null}
          <ListTabs tabs={WINDOWS} value={span} onChange={setSpan} />
          <AttendanceGrid answer={answer} days={days} reload={page.reload} onError={onCellError} />
        </>
      ) : null}
    </PageHeader>
  );
}
