// Today's sections: each shown only when it holds something, each row with
// its own actions, disabled while one of them runs.
import type { ReactNode } from "react";
import { PageLink } from "@ui/shared/page-link";
import {
  ACTIONS as A,
  allLicences,
  CHECKLIST_SHOWN,
  fileHref,
  LICENCES_SHOWN,
  LINES,
  NOTICES,
  SECTIONS as S,
  str,
  TODAY,
  type Overview,
} from "./today-logic";
import { utcToday } from "@web/lib/page-kit/days";

type Rec = Record<string, unknown>;

interface RowAction {
  label: string;
  run?: () => void;
  href?: string;
  danger?: boolean;
}

export function TodaySections({ overview, now, busyKey, act, turnDown }: {
  overview: Overview;
  now: Date;
  // the row whose action is running
  busyKey: string | null;
  act: (key: string, path: string, body: unknown, notice: string) => void;
  turnDown: (rec: Rec) => void;
}) {
  const today = utcToday(now);
  const l = overview.lists;
  const id = (r: Rec) => str(r.id) || str(r.employee_id);
  const decide = (family: string, r: Rec, yes: string, no: string, yesNotice: string, noNotice: string): RowAction[] => [
    { label: yes, run: () => act(`${family}:${id(r)}`, `/hr/${family}/${encodeURIComponent(id(r))}/approved`, { response_note: null }, yesNotice) },
    { label: no, run: () => act(`${family}:${id(r)}`, `/hr/${family}/${encodeURIComponent(id(r))}/rejected`, { response_note: null }, noNotice) },
  ];
  const licences = l.credentials_expiring;
  const sections: Array<{ title: string; family: string; rows: Rec[]; line: (r: Rec) => string; actions: (r: Rec) => RowAction[]; more?: ReactNode }> = [
    {
      title: S.leave,
      family: "leave-requests",
      rows: l.leave_requests,
      line: LINES.leave,
      actions: (r) => [
        { label: A.approve, run: () => act(`leave-requests:${id(r)}`, `/hr/leave-requests/${encodeURIComponent(id(r))}/approved`, { response_note: null }, NOTICES.leaveApproved) },
        { label: A.turnDown, run: () => turnDown(r) },
      ],
    },
    { title: S.corrections, family: "attendance-corrections", rows: l.attendance_corrections, line: (r) => LINES.correction(r, now), actions: (r) => decide("attendance-corrections", r, A.accept, A.turnDown, NOTICES.correctionAccepted, NOTICES.correctionTurnedDown) },
    { title: S.swaps, family: "shift-swaps", rows: l.shift_swaps, line: LINES.swap, actions: (r) => decide("shift-swaps", r, A.approve, A.turnDown, NOTICES.swapApproved, NOTICES.swapTurnedDown) },
    { title: S.probation, family: "probation", rows: l.probation_ending, line: LINES.probation, actions: (r) => [{ label: A.open, href: fileHref(str(r.employee_id)) }] },
    {
      title: S.licences,
      family: "licences",
      rows: licences.slice(0, LICENCES_SHOWN),
      line: (r) => LINES.licence(r, today),
      actions: (r) => [{ label: A.open, href: fileHref(str(r.employee_id)) }],
      more: licences.length > LICENCES_SHOWN ? <PageLink href={TODAY.licencesHref}>{allLicences(licences.length)}</PageLink> : null,
    },
    { title: S.contracts, family: "contracts", rows: l.contracts_ending, line: (r) => LINES.contract(r, today), actions: (r) => [{ label: A.renew, href: fileHref(str(r.employee_id), "Contract") }] },
    { title: S.letters, family: "letters", rows: l.letters_waiting, line: (r) => LINES.letter(r, now), actions: (r) => [{ label: A.open, href: fileHref(str(r.employee_id), "Letters") }] },
    {
      title: S.checklist,
      family: "checklist-items",
      rows: l.checklist_open.slice(0, CHECKLIST_SHOWN),
      line: LINES.checklist,
      actions: (r) => [{ label: A.done, run: () => act(`checklist-items:${id(r)}`, `/hr/checklist-items/${encodeURIComponent(id(r))}`, { status: "completed" }, NOTICES.stepDone) }],
    },
    { title: S.away, family: "away", rows: overview.away_today, line: LINES.away, actions: () => [] },
  ];
  return (
    <>
      {sections
        .filter((s) => s.rows.length > 0)
        .map((s) => (
          <section key={s.title} className="vek-today-section" aria-label={s.title}>
            <h2>{s.title}</h2>
            <ul>
              {s.rows.map((r, i) => {
                const key = `${s.family}:${id(r)}`;
                const busy = busyKey === key;
                return (
                  <li key={`${key}:${i}`} className={busy ? "vek-today-busy" : undefined}>
                    <div className="vek-today-who">
                      <PageLink href={fileHref(str(r.employee_id))}>{str(r.employee_name)}</PageLink>
                      <span className="vek-muted"> {s.line(r)}</span>
                    </div>
                    <div className="vek-row">
                      {s.actions(r).map((a) =>
                        a.href ? (
                          <PageLink key={a.label} href={a.href} className="vek-today-link">
                            {a.label}
                          </PageLink>
                        ) : (
                          <button key={a.label} type="button" disabled={busy} onClick={a.run}>
                            {a.label}
                          </button>
                        ),
                      )}
                    </div>
                  </li>
                );
              })}
            </ul>
            {s.more ?? null}
          </section>
        ))}
    </>
  );
}
