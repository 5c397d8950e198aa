// The people area's Today: who is in, who is away, and what waits on you; drawn at
// /light/people and at its older address, /light/staff.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { TodaySections } from "./today-sections";
import { TodaySide } from "./today-side";
import { ACTIONS as A, casesText, coverLines, headingText, NOTICES, OVERVIEW_PATH, readOverview, str, TODAY as T, waitingCount } from "./today-logic";
import "./today.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";

export function PeopleTodayPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? OVERVIEW_PATH : null);
  const overview = useMemo(() => readOverview(page.data), [page.data]);
  const [busyKey, setBusyKey] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const [ask, setAsk] = useState<ReasonRequest | null>(null);

  if (!auth.token) return null;
  const answered = page.data !== null;

  // Answers are never kept for later: the list shows what the server decided.
  const send = async (key: string, path: string, body: unknown, done: string): Promise<boolean> => {
    setBusyKey(key);
    setError(null);
    const outcome = await runWrite(() => pageWrite(path, { method: "POST", body, queue: "never" }), { failed: T.failed });
    setBusyKey(null);
    if (outcome.kind === "failed") {
      setError(outcome.error);
      return false;
    }
    setNotice(done);
    page.reload();
    return true;
  };

  const turnDown = (r: Record<string, unknown>) =>
    setAsk({
      title: A.turnDownTitle(str(r.employee_name)),
      detail: A.turnDownDetail,
      reason: { label: A.why, placeholder: A.whyPlaceholder },
      confirmLabel: A.turnItDown,
      danger: true,
      onConfirm: async (reason) => {
        const ok = await send(`leave-requests:${str(r.id)}`, `/hr/leave-requests/${encodeURIComponent(str(r.id))}/rejected`, { response_note: reason }, NOTICES.leaveTurnedDown);
        if (!ok) throw new Error(T.failed);
      },
    });

  const waiting = waitingCount(overview);
  const s = overview.summary;
  const cover = overview.cover ? coverLines(overview.cover) : null;

  return (
    <PageHeader title={T.title} subtitle={answered ? headingText(overview) : T.before} actions={[{ label: T.addSomebody, icon: "plus", primary: true, href: T.addHref }]}>
      <PeopleTabStrip current="/light/people" />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={T.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {answered ? (
        <div className="vek-today">
          <div className="vek-today-main">
            <div className="vek-today-tiles">
              <PageLink href={T.sheet} className="vek-today-tile">
                <span>{T.tiles.books}</span>
                <strong>{s.active_count}</strong>
              </PageLink>
              <div className="vek-today-tile">
                <span>{T.tiles.inToday}</span>
                <strong>{s.present_count}</strong>
              </div>
              <div className="vek-today-tile">
                <span>{T.tiles.away}</span>
                <strong>{s.away_count}</strong>
              </div>
              <div className="vek-today-tile">
                <span>{T.tiles.unmarked}</span>
                <strong>{s.unrecorded_count}</strong>
              </div>
              {cover ? (
                <PageLink href={T.coverHref} className="vek-today-tile vek-today-cover">
                  <span>{T.coverTitle}</span>
                  <strong>{cover[0]}</strong>
                  <span>{cover[1]}</span>
                </PageLink>
              ) : null}
            </div>
            {waiting === 0 ? (
              <div className="vek-today-quiet">
                <h2>{T.nothingTitle}</h2>
                {s.active_count === 0 ? (
                  <>
                    <p className="vek-muted">{T.nobodyYet}</p>
                    <PageLink href={T.addHref} className="vek-today-link vek-primary">
                      {T.addStaff}
                    </PageLink>
                  </>
                ) : (
                  <p className="vek-muted">{T.quiet}</p>
                )}
              </div>
            ) : null}
            <TodaySections overview={overview} now={new Date()} busyKey={busyKey} act={(k, p, b, n) => void send(k, p, b, n)} turnDown={turnDown} />
            {overview.open_cases > 0 ? <PageLink href={T.casesHref}>{casesText(overview.open_cases)}</PageLink> : null}
          </div>
          <TodaySide overview={overview} />
        </div>
      ) : null}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}
