// Who is off, and who is asking: requests waiting on the owner (with who is
// already off then), the month, what everybody has left, what was decided,
// and the panels for the leave policies and the working calendar.
import { useCallback, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { usePageKeys } from "@ui/shared/page-keys";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { BalancesTable } from "./balances-table";
import { CalendarPanel } from "./calendar-panel";
import {
  approvedNotice,
  decidedLine,
  decidedRequests,
  emptyRecord,
  headline,
  isPending,
  LEAVE_PATH,
  overlapText,
  readLeave,
  requestLine,
  REQUESTS_PATH,
  TEXT,
  turnDownTitle,
  turnedDownNotice,
  type LeaveRequest,
  type RecordForm,
} from "./leave-logic";
import { MonthCalendar } from "./month-calendar";
import { PoliciesPanel } from "./policies-panel";
import { RecordDialog } from "./record-dialog";
import "./leave.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/leave";
export const ENTRY_KEYS = [] as const;

export default function LeavePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? LEAVE_PATH : null);
  const answer = useMemo(() => readLeave(page.data), [page.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [recording, setRecording] = useState<RecordForm | null>(null);
  const [panel, setPanel] = useState<"policies" | "calendar" | null>(null);
  const [balancesOpen, setBalancesOpen] = useState(false);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  // the first person is chosen to start with
  const firstPerson = answer.employees[0]?.employee_id ?? "";
  const record = useCallback(() => setRecording(emptyRecord(new Date(), firstPerson)), [firstPerson]);
  usePageKeys({ onNew: record });
  if (!auth.token) return null;
  const answered = page.data !== null;
  const waiting = answer.requests.filter((r) => isPending(r.status));
  const decided = decidedRequests(answer.requests);
  const togglePanel = (p: "policies" | "calendar") => setPanel((x) => (x === p ? null : p));

  const approve = (r: LeaveRequest) =>
    runner.run(`a-${r.id}`, () => pageWrite(`${REQUESTS_PATH}/${encodeURIComponent(r.id)}/approved`, { method: "POST", body: { response_note: null }, queue: "never" }), approvedNotice(r), TEXT.askFailed);
  const turnDown = (r: LeaveRequest) =>
    setAsk({
      title: turnDownTitle(r),
      detail: TEXT.turnDownDetail,
      reason: { label: TEXT.why, placeholder: TEXT.whyPlaceholder },
      confirmLabel: TEXT.turnItDown,
      danger: true,
      onConfirm: async (note) => {
        // a refusal closes the dialog and shows on the page
        await runner.run(`r-${r.id}`, () => pageWrite(`${REQUESTS_PATH}/${encodeURIComponent(r.id)}/rejected`, { method: "POST", body: { response_note: note }, queue: "never" }), turnedDownNotice(r), TEXT.askFailed);
      },
    });

  const actions = [
    { label: TEXT.recordLeave, icon: "plus" as const, primary: true, onClick: record },
    { label: TEXT.policies, onClick: () => togglePanel("policies") },
    { label: TEXT.calendar, onClick: () => togglePanel("calendar") },
  ];

  return (
    <PageHeader title={TEXT.title} subtitle={answered ? headline(answer) : TEXT.detailNone} actions={actions}>
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !recording ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {panel === "policies" ? <PoliciesPanel policies={answer.policies} onSaved={page.reload} /> : null}
      {panel === "calendar" ? <CalendarPanel onChanged={page.reload} /> : null}
      {answered && answer.policies.length === 0 && panel !== "policies" ? (
        <div className="vek-leave-nopolicy">
          <p>{TEXT.noPolicy}</p>
          <button type="button" onClick={() => setPanel("policies")}>
            {TEXT.setPolicy}
          </button>
        </div>
      ) : null}
      {answered && answer.requests.length === 0 ? (
        <div className="vek-leave-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <button type="button" className="vek-primary" onClick={record}>
            {TEXT.recordLeave}
          </button>
        </div>
      ) : null}
      {waiting.length > 0 ? (
        <section className="vek-leave-waiting" aria-label={TEXT.waiting}>
          <h2>{TEXT.waiting}</h2>
          <ul>
            {waiting.map((r) => {
              const overlap = overlapText(r, answer.requests);
              return (
                <li key={r.id}>
                  <div>
                    <strong>{r.employee_name}</strong>
                    <p className="vek-muted">{requestLine(r)}</p>
                    {overlap ? <p className="vek-leave-overlap">{overlap}</p> : null}
                  </div>
                  <button type="button" className="vek-primary" disabled={runner.busy !== null} onClick={() => void approve(r)}>
                    {TEXT.approve}
                  </button>
                  <button type="button" disabled={runner.busy !== null} onClick={() => turnDown(r)}>
                    {TEXT.turnDown}
                  </button>
                </li>
              );
            })}
          </ul>
        </section>
      ) : null}
      {answered ? <MonthCalendar answer={answer} /> : null}
      {answered ? (
        <section className="vek-leave-balances">
          <button type="button" aria-expanded={balancesOpen} onClick={() => setBalancesOpen((o) => !o)}>
            {balancesOpen ? TEXT.hideBalances : TEXT.showBalances}
          </button>
          {balancesOpen ? <BalancesTable balances={answer.balances} currency={answer.liability.currency} /> : null}
        </section>
      ) : null}
      {decided.length > 0 ? (
        <section className="vek-leave-decided" aria-label={TEXT.decided}>
          <h2>{TEXT.decided}</h2>
          <ul>
            {decided.map((r) => (
              <li key={r.id}>
                <span>{decidedLine(r)}</span>
                <span className={r.status === "approved" ? "vek-leave-approved" : "vek-muted"}>{r.status}</span>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      {recording ? (
        <RecordDialog
          start={recording}
          people={answer.employees}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={() => {
            setRecording(null);
            runner.setError(null);
          }}
          onSave={async (body) => {
            const done = await runner.run("record", () => pageWrite(REQUESTS_PATH, { method: "POST", body, queue: "never" }), TEXT.recorded, TEXT.saveFailed);
            if (done !== null) setRecording(null);
          }}
        />
      ) : null}
      <ReasonDialog
        ask={ask}
        onClose={() => setAsk(null)}
      />
    </PageHeader>
  );
}
