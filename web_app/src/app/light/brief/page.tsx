// The brief page: the assistant's written read of the books, suggested work,
// and the morning briefing's numbers.
import { useEffect, useRef, useState } from "react";
import { apiRequest } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyMinor, shortDateTime } from "@web/lib/page-helpers";
import { pagePathFor } from "@ui/shared/server-paths";
import { errorText, pageWriteAnswer } from "@web/lib/page-kit/write";
import { askWendari } from "@web/lib/page-kit/assistant-ask";
import "@web/lib/page-kit/day-summary.css";
import { earlierMornings, type HistoryItem } from "./brief-logic";
import "./brief.css";
import { BRIEF, QUESTIONS } from "./brief-texts";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";

interface ControlCenter {
  allow_summaries: boolean;
  message?: string | null;
  summary?: { generated_at: string; headline: string; detail_lines: string[] } | null;
  workflow_suggestions?: Array<{ key: string; tone: "warn" | "good" | "neutral"; label: string; detail: string; target_path: string; action_label?: string | null }>;
}

interface Metrics {
  currency?: string;
  money_in_minor: number;
  money_out_minor: number;
  net_minor: number;
  transaction_count: number;
}

interface Today {
  briefing: { id: string; opened_at: string | null; generated_at: string; metrics?: Metrics | null; highlights: string[] } | null;
}

export default function BriefPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const ready = token && auth.session ? token : null;
  const center = usePageData<ControlCenter>(ready ? "/ai/control-center" : null, ready);
  const today = usePageData<Today>(ready ? "/morning-briefing/today" : null, ready);
  const history = usePageData<{ items: HistoryItem[] }>(ready ? "/morning-briefing/history?limit=8" : null, ready);
  const [fresh, setFresh] = useState<ControlCenter | null>(null);
  const [writing, setWriting] = useState(false);
  const [writeError, setWriteError] = useState<string | null>(null);
  const opened = useRef(false);

  // Today's briefing is marked opened once per visit.
  const briefing = today.data?.briefing ?? null;
  useEffect(() => {
    if (!briefing || briefing.opened_at || opened.current) return;
    opened.current = true;
    void pageWriteAnswer(`/morning-briefing/${encodeURIComponent(briefing.id)}/open`, { queue: "may-queue", method: "POST" }).catch(() => {});
  }, [briefing]);

  if (!token) return null;
  const c = fresh ?? center.data;
  const business = ((auth.session?.active_business ?? null) as { name?: string } | null)?.name;
  const writeAgain = async () => {
    setWriting(true);
    setWriteError(null);
    try {
      setFresh(await apiRequest<ControlCenter>("/ai/control-center?refresh=true"));
    } catch (e) {
      setWriteError(errorText(e, BRIEF.writeFailed));
    } finally {
      setWriting(false);
    }
  };
  const m = briefing?.metrics ?? null;
  const cur = m?.currency || "UGX";
  const earlier = earlierMornings(history.data?.items ?? [], briefing?.id);

  return (
    <PageHeader
      title={BRIEF.title}
      subtitle={
        <>
          {dateFormat("en-GB", { weekday: "long", day: "numeric", month: "long" }).format(new Date())}
          <br />
          {BRIEF.read(business)}
        </>
      }
      actions={[
        {
          label: writing ? BRIEF.writing : BRIEF.writeAgain,
          icon: "spark",
          primary: true,
          disabled: writing || c?.allow_summaries === false,
          title: BRIEF.writeAgainHint,
          onClick: () => void writeAgain(),
        },
        { label: BRIEF.ask, icon: "chat", onClick: () => askWendari(BRIEF.firstQuestion) },
      ]}
    >
      {writeError ? <p role="alert" className="vek-danger">{writeError}</p> : null}
      <section className="vek-brief-box">
        <h2>{BRIEF.fromWendari}</h2>
        {c?.summary ? <div className="vek-muted">{BRIEF.written(shortDateTime(c.summary.generated_at))}</div> : null}
        {!c && center.isLoading ? <p>{BRIEF.reading}</p> : null}
        {/* kept figures show with the banner */}
        {fresh ? null : <LoadError error={center.error} isAuthError={center.isAuthError} onRetry={center.reload} stale={c !== null} what={BRIEF.loadWhat} />}
        {c && c.allow_summaries === false ? (
          <p>
            {BRIEF.switchedOffBefore}
            <PageLink href="/light/settings/controls">{BRIEF.controls}</PageLink>
            {BRIEF.switchedOffAfter}
          </p>
        ) : c?.summary ? (
          <>
            <p className="vek-strong">{c.summary.headline}</p>
            <ul>
              {c.summary.detail_lines.map((l) => (
                <li key={l}>{l}</li>
              ))}
            </ul>
          </>
        ) : c ? (
          <p>
            {c.message || BRIEF.notYet}
            {BRIEF.pressBefore}
            <strong>{BRIEF.writeAgain}</strong>
            {BRIEF.pressAfter}
          </p>
        ) : null}
        <div className="vek-row vek-wrap">
          {QUESTIONS.map((q) => (
            <button key={q} type="button" className="vek-chip" onClick={() => askWendari(q)}>{q}</button>
          ))}
        </div>
      </section>

      <section className="vek-brief-box">
        <h2>{BRIEF.needsYou}</h2>
        {!c ? (
          <p>{BRIEF.pending}</p>
        ) : (c.workflow_suggestions ?? []).length === 0 ? (
          <p>{BRIEF.nothingWaiting}</p>
        ) : (
          <ul className="vek-plain">
            {(c.workflow_suggestions ?? []).map((s) => (
              <li key={s.key} className="vek-row vek-between">
                <span>
                  <span className={`vek-dot vek-dot-${s.tone}`} aria-hidden="true" /> <strong>{s.label}</strong> <span className="vek-muted">{s.detail}</span>
                </span>
                <PageLink href={pagePathFor(s.target_path)}>{s.action_label || BRIEF.open}</PageLink>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className="vek-brief-box">
        <h2>{BRIEF.lastDay}</h2>
        {briefing ? <div className="vek-muted">{BRIEF.madeAt(shortDateTime(briefing.generated_at))}</div> : null}
        {m ? (
          <>
            <div className="vek-home-figures">
              <div><div className="vek-muted">{BRIEF.moneyIn}</div><div className="vek-home-amount">{formatMoneyMinor(m.money_in_minor, cur)}</div></div>
              <div><div className="vek-muted">{BRIEF.moneyOut}</div><div className="vek-home-amount">{formatMoneyMinor(m.money_out_minor, cur)}</div></div>
              <div><div className="vek-muted">{BRIEF.net}</div><div className={`vek-home-amount${m.net_minor < 0 ? " vek-danger" : ""}`}>{formatMoneyMinor(m.net_minor, cur)}</div></div>
              <div><div className="vek-muted">{BRIEF.entries}</div><div className="vek-home-amount">{m.transaction_count}</div></div>
            </div>
            <ul className="vek-plain">
              {(briefing?.highlights ?? []).map((h) => (
                <li key={h}>{BRIEF.highlight(h)}</li>
              ))}
            </ul>
          </>
        ) : (
          <p>
            {BRIEF.madeDaily}
            {today.isLoading ? "" : BRIEF.notReady}
          </p>
        )}
        <div className="vek-row">
          <PageLink href="/light/reports">{BRIEF.reports}</PageLink>
          <PageLink href="/light/settings/notifications">{BRIEF.byMessage}</PageLink>
        </div>
      </section>

      {earlier.length > 0 ? (
        <section className="vek-brief-box">
          <h2>{BRIEF.earlier}</h2>
          <ul className="vek-plain">
            {earlier.map((h) => (
              <li key={h.id} className="vek-row vek-between">
                <span>{calendarDay(h.briefing_date)}</span>
                {h.metrics ? (
                  <span>
                    {BRIEF.earlierFigures(formatMoneyMinor(h.metrics.money_in_minor, h.metrics.currency || cur), formatMoneyMinor(h.metrics.money_out_minor, h.metrics.currency || cur), h.metrics.transaction_count)}
                  </span>
                ) : (
                  <span className="vek-muted">{BRIEF.noNumbers}</span>
                )}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </PageHeader>
  );
}
