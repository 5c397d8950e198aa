// The week's timesheets: a row a person, each opened to its days, approved,
// reopened or turned down with a reason.
import { Fragment, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { LoadError } from "@ui/shared/widgets";
import { addDays } from "@web/lib/page-helpers";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import {
  actionPath,
  approvedNotice,
  canApprove,
  lineCells,
  mondayOf,
  rangeText,
  readTimesheets,
  rejectedNotice,
  reopenedNotice,
  rowCells,
  TEXT,
  timesheetsPath,
  totalsLine,
  turnDownTitle,
  type SheetRow,
  type WeekAction,
} from "./time-logic";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

export function TimesheetsTab() {
  const auth = useAuthSession({ requireBusiness: true });
  const [monday, setMonday] = useState(() => mondayOf(new Date()));
  const data = useBusinessData<unknown>(auth, auth.session ? timesheetsPath(monday) : null);
  const sheet = useMemo(() => (data.data === null ? null : readTimesheets(data.data)), [data.data]);
  const runner = usePeopleActionRunner(data.reload);
  const [open, setOpen] = useState<string | null>(null);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const busy = runner.busy !== null;
  const act = (r: SheetRow, action: WeekAction, note: string | null, notice: string) =>
    runner.run(`${action}-${r.employee_id}`, () => pageWrite(actionPath(r.employee_id, monday, action), { method: "POST", body: { note }, queue: "never" }), notice, TEXT.failed);
  const turnDown = (r: SheetRow) =>
    setAsk({
      title: turnDownTitle(r),
      detail: TEXT.turnDownDetail,
      reason: { label: TEXT.why, placeholder: TEXT.whyPlaceholder },
      confirmLabel: TEXT.turnItDown,
      danger: true,
      onConfirm: async (note) => {
        await act(r, "reject", note, rejectedNotice(r));
      },
    });

  return (
    <section className="vek-time-section">
      <div className="vek-time-week">
        <button type="button" aria-label="Previous week" onClick={() => setMonday((m) => addDays(m, -7))}>
          ←
        </button>
        <strong>{monday}</strong>
        <button type="button" aria-label="Next week" onClick={() => setMonday((m) => addDays(m, 7))}>
          →
        </button>
        <span>{rangeText(sheet)}</span>
        {sheet ? <span className="vek-muted">{totalsLine(sheet)}</span> : null}
      </div>
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={sheet !== null} what={TEXT.loadWhat} />
      {runner.error ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {sheet && sheet.rows.length === 0 ? <p>{TEXT.nobody}</p> : null}
      {sheet && sheet.rows.length > 0 ? (
        <div className="vek-time-box">
          <table className="vek-time-table">
            <thead>
              <tr>
                {TEXT.columns.map((c) => (
                  <th key={c} scope="col">
                    {c}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {sheet.rows.map((r) => {
                const c = rowCells(r, sheet.currency);
                const shown = open === r.employee_id;
                return (
                  <Fragment key={r.employee_id}>
                    <tr>
                      <th scope="row">
                        <button type="button" className="vek-link-button" aria-expanded={shown} onClick={() => setOpen(shown ? null : r.employee_id)}>
                          {r.employee_name}
                        </button>
                      </th>
                      <td>{c.days}</td>
                      <td>{c.normal}</td>
                      <td>{c.overtime}</td>
                      <td>{c.premium}</td>
                      <td>{c.late}</td>
                      <td>{c.extra}</td>
                      <td className="vek-time-actions">
                        {r.saved === "approved" ? (
                          <>
                            <span className="vek-time-approved">{TEXT.approved}</span>
                            <button type="button" disabled={busy} onClick={() => void act(r, "reopen", null, reopenedNotice(r))}>
                              {TEXT.reopen}
                            </button>
                          </>
                        ) : (
                          <>
                            {r.saved === "rejected" ? <span className="vek-muted">{TEXT.turnedDown}</span> : null}
                            <button type="button" className="vek-primary" disabled={busy || !canApprove(r)} onClick={() => void act(r, "approve", null, approvedNotice(r, sheet.currency))}>
                              {TEXT.approve}
                            </button>
                            {r.saved !== "rejected" ? (
                              <button type="button" disabled={busy} onClick={() => turnDown(r)}>
                                {TEXT.turnDown}
                              </button>
                            ) : null}
                          </>
                        )}
                      </td>
                    </tr>
                    {shown ? (
                      <tr className="vek-time-days">
                        <td colSpan={8}>
                          <ul>
                            {r.lines.map((l) => {
                              const x = lineCells(l);
                              return (
                                <li key={l.date}>
                                  <span>{x.date}</span>
                                  <span>{x.kind}</span>
                                  <span>{x.times}</span>
                                  <span>{x.minutes}</span>
                                  <span className="vek-time-late">{x.late}</span>
                                </li>
                              );
                            })}
                          </ul>
                        </td>
                      </tr>
                    ) : null}
                  </Fragment>
                );
              })}
            </tbody>
          </table>
        </div>
      ) : null}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </section>
  );
}
