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
import { errorText } from "@web/lib/page-kit/write";
import { askWendari, earlierMornings, type HistoryItem } from "../home-logic";
import "../home.css";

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

const QUESTIONS = [
  "What should I do first today?",
  "Who owes me money, and who should I chase?",
  "How is this week going compared with last week?",
  "Is anything unusual in my spending this month?",
];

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
    void apiRequest(`/morning-briefing/${encodeURIComponent(briefing.id)}/open`, { method: "POST" }).catch(() => {});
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
      setWriteError(errorText(e, "Wendari could not write a new brief just now."));
    } finally {
      setWriting(false);
    }
  };
  const m = briefing?.metrics ?? null;
  const cur = m?.currency || "UGX";
  const earlier = earlierMornings(history.data?.items ?? [], briefing?.id);

  return (
    <PageHeader
      title="Your brief"
      subtitle={
        <>
          {new Intl.DateTimeFormat("en-GB", { weekday: "long", day: "numeric", month: "long" }).format(new Date())}
          <br />
          {`Wendari's read of ${business || "your business"}: what happened, what needs you, and what to do about it.`}
        </>
      }
      actions={[
        {
          label: writing ? "Writing…" : "Write it again",
          icon: "spark",
          primary: true,
          disabled: writing || c?.allow_summaries === false,
          title: "Ask Wendari for a fresh read of the books",
          onClick: () => void writeAgain(),
        },
        { label: "Ask Wendari", icon: "chat", onClick: () => askWendari("What should I do first today?") },
      ]}
    >
      {writeError ? <p role="alert" className="vek-danger">{writeError}</p> : null}
      <section className="vek-brief-box">
        <h2>From Wendari</h2>
        {c?.summary ? <div className="vek-muted">Written {shortDateTime(c.summary.generated_at)}</div> : null}
        {!c && center.isLoading ? <p>Wendari is reading your books…</p> : null}
        {/* kept figures show with the banner */}
        {fresh ? null : <LoadError error={center.error} isAuthError={center.isAuthError} onRetry={center.reload} stale={c !== null} what="the brief" />}
        {c && c.allow_summaries === false ? (
          <p>
            Written briefs are switched off for this business. Turn them on under <PageLink href="/light/settings/controls">Settings → Controls</PageLink>. The numbers
            below still arrive every morning.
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
            {c.message || "Wendari has not written a brief yet."} Press <strong>Write it again</strong> to try now.
          </p>
        ) : null}
        <div className="vek-row vek-wrap">
          {QUESTIONS.map((q) => (
            <button key={q} type="button" className="vek-chip" onClick={() => askWendari(q)}>{q}</button>
          ))}
        </div>
      </section>

      <section className="vek-brief-box">
        <h2>What needs you</h2>
        {!c ? (
          <p>…</p>
        ) : (c.workflow_suggestions ?? []).length === 0 ? (
          <p>Nothing is waiting on you. The books are in order.</p>
        ) : (
          <ul className="vek-plain">
            {(c.workflow_suggestions ?? []).map((s) => (
              <li key={s.key} className="vek-row vek-between">
                <span>
                  <span className={`vek-dot vek-dot-${s.tone}`} aria-hidden="true" /> <strong>{s.label}</strong> <span className="vek-muted">{s.detail}</span>
                </span>
                <PageLink href={pagePathFor(s.target_path)}>{s.action_label || "Open"}</PageLink>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className="vek-brief-box">
        <h2>The last 24 hours</h2>
        {briefing ? <div className="vek-muted">Made at {shortDateTime(briefing.generated_at)}</div> : null}
        {m ? (
          <>
            <div className="vek-home-figures">
              <div><div className="vek-muted">Money in</div><div className="vek-home-amount">{formatMoneyMinor(m.money_in_minor, cur)}</div></div>
              <div><div className="vek-muted">Money out</div><div className="vek-home-amount">{formatMoneyMinor(m.money_out_minor, cur)}</div></div>
              <div><div className="vek-muted">Net</div><div className={`vek-home-amount${m.net_minor < 0 ? " vek-danger" : ""}`}>{formatMoneyMinor(m.net_minor, cur)}</div></div>
              <div><div className="vek-muted">Entries</div><div className="vek-home-amount">{m.transaction_count}</div></div>
            </div>
            <ul className="vek-plain">
              {(briefing?.highlights ?? []).map((h) => (
                <li key={h}>· {h}</li>
              ))}
            </ul>
          </>
        ) : (
          <p>
            Today's numbers are made at about 07:20 each morning. {today.isLoading ? "" : "They are not ready yet — the summary above is up to the minute."}
          </p>
        )}
        <div className="vek-row">
          <PageLink href="/light/reports">Open reports</PageLink>
          <PageLink href="/light/settings/notifications">Get it by email or WhatsApp</PageLink>
        </div>
      </section>

      {earlier.length > 0 ? (
        <section className="vek-brief-box">
          <h2>Earlier mornings</h2>
          <ul className="vek-plain">
            {earlier.map((h) => (
              <li key={h.id} className="vek-row vek-between">
                <span>{h.briefing_date.slice(0, 10)}</span>
                {h.metrics ? (
                  <span>
                    {`in ${formatMoneyMinor(h.metrics.money_in_minor, h.metrics.currency || cur)} · out ${formatMoneyMinor(h.metrics.money_out_minor, h.metrics.currency || cur)} · ${h.metrics.transaction_count} entries`}
                  </span>
                ) : (
                  <span className="vek-muted">No numbers</span>
                )}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </PageHeader>
  );
}
