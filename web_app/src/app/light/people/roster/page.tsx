// Who is working, and when: the week's shifts by person and day, moved by
// dragging or by their menu, added a cell or a dialog at a time, and the
// swaps staff have asked for.
import { useCallback, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { addDays } from "@web/lib/page-helpers";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { AddShiftDialog } from "./add-shift-dialog";
import { RosterGrid } from "./roster-grid";
import {
  emptyShiftForm,
  headline,
  mondayOf,
  moveBody,
  movedNotice,
  placeShifts,
  rangeText,
  readRoster,
  rosterPath,
  SHIFTS_PATH,
  shiftBody,
  swapDetail,
  swapLine,
  SWAPS_PATH,
  TEXT,
  weekDays,
  type Shift,
  type ShiftForm,
  type Swap,
} from "./roster-logic";
import "./roster.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/roster";
export const ENTRY_KEYS = [] as const;

export default function RosterPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const thisMonday = useMemo(() => mondayOf(new Date()), []);
  const [monday, setMonday] = useState(thisMonday);
  const days = useMemo(() => weekDays(monday), [monday]);
  const page = useBusinessData<unknown>(auth, auth.session ? rosterPath(monday) : null);
  const answer = useMemo(() => readRoster(page.data), [page.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [adding, setAdding] = useState<ShiftForm | null>(null);
  const add = useCallback(() => setAdding(emptyShiftForm(monday)), [monday]);
  usePageKeys({ onNew: add });
  const people = useMemo(() => answer.employees.map((p) => ({ id: p.employee_id, name: p.employee_name, hint: p.role_title ?? p.department_name })), [answer.employees]);
  // placed once an answer: the grid draws from it on every hover of a drag
  const placed = useMemo(() => placeShifts(answer.shifts, monday), [answer.shifts, monday]);
  const shiftCount = useMemo(() => [...placed.values()].reduce((n, row) => n + row.reduce((m, c) => m + c.length, 0), 0), [placed]);
  if (!auth.token) return null;
  const answered = page.data !== null;

  const move = async (s: Shift, employeeId: string, day: string) => {
    const name = answer.employees.find((p) => p.employee_id === employeeId)?.employee_name ?? null;
    const done = await runner.run(`move-${s.id}`, () => pageWrite(`${SHIFTS_PATH}/${encodeURIComponent(s.id)}`, { method: "PATCH", body: moveBody(employeeId, day), queue: "never" }), movedNotice(s.shift_label, name, day), TEXT.moveFailed);
    // a refused move may mean the week changed under us
    if (done === null) page.reload();
  };
  const approve = (w: Swap) =>
    runner.run(`swap-${w.id}`, () => pageWrite(`${SWAPS_PATH}/${encodeURIComponent(w.id)}/approved`, { method: "POST", body: { response_note: null }, queue: "never" }), TEXT.swapApproved, TEXT.askFailed);
  const save = async (f: ShiftForm) => {
    const done = await runner.run("add", () => pageWrite(SHIFTS_PATH, { method: "POST", body: shiftBody(f), queue: "never" }), TEXT.added, TEXT.saveFailed);
    if (done !== null) setAdding(null);
  };

  return (
    <PageHeader title={TEXT.title} subtitle={answered ? headline(shiftCount) : TEXT.detailNone} actions={[{ label: TEXT.addShift, icon: "plus", primary: true, onClick: add }]}>
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !adding ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <div className="vek-roster-week">
        <button type="button" onClick={() => setMonday(addDays(monday, -7))}>
          {TEXT.lastWeek}
        </button>
        <button type="button" disabled={monday === thisMonday} onClick={() => setMonday(thisMonday)}>
          {TEXT.thisWeek}
        </button>
        <button type="button" onClick={() => setMonday(addDays(monday, 7))}>
          {TEXT.nextWeek}
        </button>
        <strong>{rangeText(monday)}</strong>
        {/* In the bar, not above it: a notice going after a few seconds would
            otherwise shorten the page, and the scroll that follows closes an
            open Move menu. */}
        <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice vek-roster-notice" />
      </div>
      {!answered && !page.error ? <p className="vek-muted">{TEXT.loading}</p> : null}
      {answered && answer.employees.length === 0 ? (
        <div className="vek-roster-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <PageLink href="/light/people/directory">{TEXT.emptyLink}</PageLink>
        </div>
      ) : answered ? (
        <>
          {answer.swaps.length > 0 ? (
            <section className="vek-roster-swaps" aria-label={TEXT.swaps}>
              <h2>{TEXT.swaps}</h2>
              <ul>
                {answer.swaps.map((w) => (
                  <li key={w.id}>
                    <div>
                      <strong>{swapLine(w)}</strong>
                      <p className="vek-muted">{swapDetail(w)}</p>
                    </div>
                    <button type="button" className="vek-primary" disabled={runner.busy !== null} onClick={() => void approve(w)}>
                      {TEXT.approve}
                    </button>
                  </li>
                ))}
              </ul>
            </section>
          ) : null}
          <RosterGrid answer={answer} placed={placed} days={days} busy={runner.busy !== null} onMove={(s, e, d) => void move(s, e, d)} onAdd={(e, d) => setAdding(emptyShiftForm(d, e))} />
          <p className="vek-muted vek-roster-hint">
            {TEXT.hintBefore}
            <strong>{TEXT.move}</strong>
            {TEXT.hintAfter}
          </p>
        </>
      ) : null}
      {adding ? (
        <AddShiftDialog
          start={adding}
          days={days}
          people={people}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={() => {
            setAdding(null);
            runner.setError(null);
          }}
          onSave={(f) => void save(f)}
        />
      ) : null}
    </PageHeader>
  );
}
