// The home page: greeting and today's money, the ask box, shortcuts, what
// needs the owner, and the latest activity.
import { useEffect, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageFrame } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyCompact, timeAgo, whatsappNumberFor, whatsappShareLink } from "@web/lib/page-helpers";
import { pagePathFor } from "@ui/shared/server-paths";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { askSuggestions, comparison, greeting, HOME, pulseDay, reminderMessage, sky, TILE_GROUPS, type ChaseItem, type Dashboard } from "./home-logic";
import "@web/lib/page-kit/day-summary.css";
import "./home.css";
import { askWendari } from "@web/lib/page-kit/assistant-ask";
import { dateFormat } from "@ui/shared/intl-format";
import { pageWriteAnswer } from "@web/lib/page-kit/write";

function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const t = setInterval(() => setNow(new Date()), 30_000);
    return () => clearInterval(t);
  }, []);
  return now;
}

export default function HomePage() {
  const auth = useAuthSession();
  const token = auth.token;
  const dash = usePageData<Dashboard>(token && auth.session ? "/dashboard-light" : null, token);
  const d = dash.data;
  const now = useClock();
  const [ask, setAsk] = useState("");
  const [reminded, setReminded] = useState<Set<string>>(new Set());
  if (!token) return null;

  const cur = d?.currency || "UGX";
  const money = (m: number | undefined) => (d && typeof m === "number" ? formatMoneyCompact(m, cur) : "—");
  const user = (auth.session?.user ?? {}) as { display_name?: string };
  const sun = sky(now.getHours(), now.getMinutes());
  const day = d?.pulse ? pulseDay(d.pulse.days) : "";
  const cmpIn = d?.pulse ? comparison(d.today?.in_minor ?? 0, d.pulse.same_day_last_week.in_minor, day, "in") : null;
  const cmpOut = d?.pulse ? comparison(d.today?.out_minor ?? 0, d.pulse.same_day_last_week.out_minor, day, "out") : null;
  const submit = (text: string) => {
    const t = text.trim();
    if (!t) return;
    setAsk("");
    askWendari(t);
  };

  const remind = async (item: ChaseItem) => {
    await openWhatsApp(async () => {
      const a = await pageWriteAnswer<{ url?: string }>("/share-links", {
        method: "POST",
        queue: "never",
        body: { scope: "invoice_payment", invoice_id: item.invoice_id, expires_in_hours: 336 },
      }).catch(() => null);
      const url = typeof a?.url === "string" ? a.url : null;
      return whatsappShareLink(whatsappNumberFor(item.phone, d?.country_code), reminderMessage(item, d?.business_name ?? "", url));
    });
    setReminded((s) => new Set(s).add(item.invoice_id));
  };

  return (
    <PageFrame>
      <LoadError error={dash.error} isAuthError={dash.isAuthError} onRetry={dash.reload} stale={d !== null} what="your dashboard" />
      <section className={`vek-home-top vek-sky-${sun.label.toLowerCase()}`}>
        <div className="vek-home-sun" aria-hidden="true" style={{ left: `${sun.x}%`, top: `${sun.y}%`, background: sun.warm ? "#f59e0b" : "#fde68a" }} />
        <div className="vek-home-greet">
          <h1>{greeting(now.getHours(), user.display_name)}</h1>
          <div className="vek-muted">
            {`${String(now.getHours()).padStart(2, "0")}:${String(now.getMinutes()).padStart(2, "0")} · `}
            {dateFormat("en-GB", { weekday: "long", day: "numeric", month: "long" }).format(now)}
            {` · ${sun.label}`}
            {(d?.streak?.current ?? 0) > 1 ? ` · ${d?.streak?.current}-day streak` : ""}
          </div>
        </div>
        <div className="vek-home-figures">
          <Figure label={HOME.moneyInToday} value={money(d?.today?.in_minor)} cmp={cmpIn} />
          <Figure label={HOME.moneyOutToday} value={money(d?.today?.out_minor)} cmp={cmpOut} />
          <Figure
            label={HOME.inTheBank}
            value={money(d?.bank?.total_minor)}
            cmp={d?.bank?.other_currencies?.length ? { text: HOME.otherCurrencies(d.bank.other_currencies), good: true } : null}
            plain
          />
        </div>
      </section>

      <form
        className="vek-home-ask"
        onSubmit={(e) => {
          e.preventDefault();
          submit(ask);
        }}
      >
        <input aria-label={HOME.ask} placeholder={HOME.askPlaceholder} value={ask} onChange={(e) => setAsk(e.target.value)} />
        <button type="submit" disabled={ask.trim() === ""}>{HOME.askButton}</button>
        <PageLink href="/light/brief">{HOME.brief}</PageLink>
        <div className="vek-row vek-wrap">
          {askSuggestions(d ?? {}).map((s) => (
            <button key={s} type="button" className="vek-chip" onClick={() => submit(s)}>{s}</button>
          ))}
        </div>
      </form>

      <div className="vek-home-tiles">
        {TILE_GROUPS.map((g) => (
          <section key={g.title}>
            <h2>{g.title}</h2>
            <div className="vek-home-grid">
              {g.tiles.map((t) => (
                <PageLink key={t.label} href={t.href} className="vek-home-tile">
                  <strong>{t.label}</strong>
                  <small>{t.count ? t.small.replace("{n}", String(d?.counts?.[t.count] ?? 0)) : t.small}</small>
                </PageLink>
              ))}
            </div>
          </section>
        ))}
      </div>

      {d?.needs_you && d.needs_you.length > 0 ? (
        <section className="vek-home-needs">
          <h2>{HOME.needsYou(d.needs_you.length)}</h2>
          <ul className="vek-plain">
            {d.needs_you.map((n) => (
              <li key={n.key} className={n.tone === "danger" ? "vek-tone-danger" : undefined}>
                <div className="vek-row vek-between">
                  <span>
                    {n.label}
                    {typeof n.amount_minor === "number" ? ` — ${formatMoneyCompact(n.amount_minor, cur)} owed to you` : ""}
                  </span>
                  <PageLink href={pagePathFor(n.href)}>{n.action}</PageLink>
                </div>
                {n.key === "overdue_invoices" && (d.to_chase ?? []).length > 0 ? (
                  <ul className="vek-plain vek-home-chase">
                    {(d.to_chase ?? []).map((c) => (
                      <li key={c.invoice_id} className="vek-row vek-between">
                        <span>{HOME.chaseLine(c.customer_name, formatMoneyCompact(c.balance_minor, c.currency), c.days_overdue)}</span>
                        <button type="button" onClick={() => void remind(c)}>
                          {reminded.has(c.invoice_id) ? HOME.reminded : c.phone ? HOME.remind : HOME.remindPick}
                        </button>
                      </li>
                    ))}
                  </ul>
                ) : null}
              </li>
            ))}
          </ul>
        </section>
      ) : null}

      {d?.recent && d.recent.length > 0 ? (
        <section>
          <div className="vek-row vek-between">
            <h2>{HOME.latest}</h2>
            <PageLink href="/light/money">{HOME.allTransactions}</PageLink>
          </div>
          <ul className="vek-plain">
            {d.recent.map((r) => (
              <li key={r.id}>
                <PageLink href={`/light/transactions/${encodeURIComponent(r.id)}`} className="vek-row vek-between vek-home-recent">
                  <span>
                    <span aria-hidden="true">{r.type === "income" ? "↑" : "↓"}</span> {r.title}
                    <small className="vek-muted">
                      {` ${r.category}`}
                      {r.source === "pos" ? " · till" : ""}
                      {r.occurred_at ? ` · ${timeAgo(r.occurred_at)}` : ""}
                    </small>
                  </span>
                  <span className={r.type === "income" ? "vek-good" : undefined}>{`${r.type === "income" ? "+" : "−"}${formatMoneyCompact(r.amount_minor, r.currency)}`}</span>
                </PageLink>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      <p className="vek-muted">
        {HOME.reportsBefore}
        <PageLink href="/light/reports">{HOME.reports}</PageLink>
      </p>
    </PageFrame>
  );
}

function Figure({ label, value, cmp, plain }: { label: string; value: string; cmp: { text: string; good: boolean } | null; plain?: boolean }) {
  return (
    <div className="vek-home-figure">
      <div className="vek-muted">{label}</div>
      <div className="vek-home-amount">{value}</div>
      {cmp ? <div className={plain ? "vek-muted" : cmp.good ? "vek-good" : "vek-danger"}>{cmp.text}</div> : null}
    </div>
  );
}
