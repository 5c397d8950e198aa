// The cover board: day by day, which post shifts are covered, short or empty,
// and who is standing each; people are put on, taken off and copied forward.
import { useMemo, useState } from "react";
import { ApiRequestError } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { currentHandOff } from "@web/lib/page-frame/hand-off";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { addDays, localDay } from "@web/lib/page-helpers";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { CoverBoard } from "./cover-board";
import { AssignDialog, CopyDialog, type AssignTarget } from "./cover-dialogs";
import {
  ASSIGN_PATH,
  assignOutcome,
  copiedText,
  copyBody,
  COPY_PATH,
  coveragePath,
  gapsOnly,
  headline,
  nothingNeeded,
  readAssign,
  readCoverage,
  scheduleOffPath,
  SITES_HREF,
  takenOff,
  TEXT,
} from "./cover-logic";
import "./cover.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/cover";
// `site` limits the board to that site.
export const ENTRY_KEYS = ["site"] as const;

export default function CoverPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const today = useMemo(() => localDay(new Date()), []);
  const [day, setDay] = useState(today);
  const [span, setSpan] = useState<1 | 7>(1);
  const [gaps, setGaps] = useState(false);
  const [siteId, setSiteId] = useState<string | null>(() => currentHandOff(ENTRY_KEYS)?.get("site") ?? null);
  useHandOff(
    (q) => {
      const site = q.get("site");
      if (site) setSiteId(site);
      return true;
    },
    { keys: ENTRY_KEYS },
  );
  const page = useBusinessData<unknown>(auth, auth.session ? coveragePath(day, span, siteId) : null);
  const board = useMemo(() => readCoverage(page.data), [page.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [assigning, setAssigning] = useState<AssignTarget | null>(null);
  const [copying, setCopying] = useState(false);
  const shownDays = useMemo(() => (gaps ? gapsOnly(board.days) : board.days), [board.days, gaps]);
  if (!auth.token) return null;
  const answered = page.data !== null;
  const closeDialogs = () => {
    setAssigning(null);
    setCopying(false);
    runner.setError(null);
  };

  const add = async (t: AssignTarget, ids: string[]) => {
    const body = { post_shift_id: t.slot.post_shift_id, day: t.day, employee_ids: ids };
    let outcome: ReturnType<typeof assignOutcome> | null = null;
    const send = async () => {
      const answer = await pageWrite(ASSIGN_PATH, { method: "POST", body, queue: "never" });
      outcome = assignOutcome(readAssign(answer.data), t.post.name);
      // nobody put on: the reasons are the failure
      if ("error" in outcome) throw new ApiRequestError(outcome.error, 422);
      return answer;
    };
    const done = await runner.run("assign", send, () => (outcome && "notice" in outcome ? outcome.notice : ""));
    if (done !== null) closeDialogs();
  };
  const copy = async (onto: string) => {
    const done = await runner.run("copy", () => pageWrite(COPY_PATH, { method: "POST", body: copyBody(day, onto, span, siteId), queue: "never" }), copiedText);
    if (done !== null) closeDialogs();
  };

  const empty = answered && nothingNeeded(board);
  return (
    <PageHeader
      title={TEXT.title}
      subtitle={answered ? headline(board.totals) : TEXT.detailNone}
      actions={[{ label: span === 7 ? TEXT.copyWeek : TEXT.copyDay, icon: "copy", onClick: () => setCopying(true), disabled: !answered || empty }]}
    >
      <PeopleTabStrip current={ROUTE} />
      {siteId ? (
        <p className="vek-cover-one">
          {TEXT.oneSite}
          <button type="button" className="vek-cover-link" onClick={() => setSiteId(null)}>
            {TEXT.everySite}
          </button>
        </p>
      ) : null}
      <div className="vek-cover-tools">
        <button type="button" aria-label={span === 7 ? "Seven days back" : "A day back"} onClick={() => setDay(addDays(day, -span))}>
          {TEXT.back}
        </button>
        <button type="button" aria-label={span === 7 ? "Seven days on" : "A day on"} onClick={() => setDay(addDays(day, span))}>
          {TEXT.forward}
        </button>
        <input type="date" aria-label={TEXT.date} value={day} onChange={(e) => /^\d{4}-\d{2}-\d{2}$/.test(e.target.value) && setDay(e.target.value)} />
        <button type="button" disabled={day === today} onClick={() => setDay(today)}>
          {TEXT.today}
        </button>
        <span className="vek-kit-tabs" role="tablist" aria-label="Span">
          {([1, 7] as const).map((n) => (
            <button key={n} type="button" role="tab" className="vek-kit-tab" aria-selected={span === n} onClick={() => setSpan(n)}>
              {n === 1 ? TEXT.day : TEXT.week}
            </button>
          ))}
        </span>
        <label className="vek-cover-gaps">
          <input type="checkbox" checked={gaps} onChange={(e) => setGaps(e.target.checked)} /> {TEXT.gapsOnly}
        </label>
      </div>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !assigning && !copying ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {empty ? (
        <div className="vek-cover-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <PageLink href={SITES_HREF}>{TEXT.emptyLink}</PageLink>
        </div>
      ) : answered ? (
        <>
          <CoverBoard
            days={shownDays}
            week={span === 7}
            busy={runner.busy !== null}
            onAdd={(d, post, slot) => setAssigning({ day: d, post, slot })}
            onTakeOff={(m, post) =>
              void runner.run(`off-${m.schedule_id}`, () => pageWrite(scheduleOffPath(m.schedule_id), { method: "DELETE", queue: "never" }), takenOff(m, post.name))
            }
          />
        </>
      ) : null}
      {assigning ? (
        <AssignDialog target={assigning} people={board.employees} busy={runner.busy !== null} error={runner.error} onClose={closeDialogs} onAdd={(ids) => void add(assigning, ids)} />
      ) : null}
      {copying ? <CopyDialog day={day} days={span} busy={runner.busy !== null} error={runner.error} onClose={closeDialogs} onCopy={(onto) => void copy(onto)} /> : null}
    </PageHeader>
  );
}
