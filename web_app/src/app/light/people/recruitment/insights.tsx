// The Insights tab of hiring, for every role or one.
import { stageWord } from "./hiring-logic";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { INSIGHTS, NUMBERS_PATH, daysText, funnelBars, funnelFoot, insightsPath, numbersCards, readInsights, sourceRow, weekBars } from "./insights-logic";

export function Insights({ account, roleId }: { account: PageAccount; roleId: string | null }) {
  const page = useBusinessData<unknown>(account, account.session ? insightsPath(roleId) : null);
  const a = readInsights(page.data);
  if (!a) return page.error ? <p className="vek-danger">{page.error}</p> : <p className="vek-muted">{INSIGHTS.loading}</p>;
  const weeks = weekBars(a.weeks);
  return (
    <div className="vek-hiring-insights">
      <section className="vek-hiring-card" aria-label={INSIGHTS.funnel}>
        <h2>{INSIGHTS.funnel}</h2>
        {funnelBars(a.funnel).map((b) => (
          <div key={b.label} className="vek-hiring-funnel">
            <span>{b.label}</span>
            <span className="vek-hiring-funnel-track">
              <span style={{ width: `${b.width}%` }} />
            </span>
            <strong>{b.text}</strong>
          </div>
        ))}
        <p className="vek-muted">{funnelFoot(a)}</p>
      </section>
      <section className="vek-hiring-card" aria-label={INSIGHTS.sources}>
        <h2>{INSIGHTS.sources}</h2>
        <table className="vek-hiring-sources">
          <thead>
            <tr>
              <th />
              {INSIGHTS.columns.map((c) => (
                <th key={c}>{c}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {a.sources.map((s) => (
              <tr key={s.source}>
                {sourceRow(s).map((v, i) => (
                  <td key={i}>{v}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      <section className="vek-hiring-card" aria-label={INSIGHTS.days}>
        <h2>{INSIGHTS.days}</h2>
        {a.stage_days.length === 0 ? (
          <p className="vek-muted">{INSIGHTS.daysEmpty}</p>
        ) : (
          <ul className="vek-hiring-plain">
            {a.stage_days.map((d) => (
              <li key={d.stage}>
                {stageWord(d.stage)}: {daysText(d)}
              </li>
            ))}
          </ul>
        )}
      </section>
      <section className="vek-hiring-card" aria-label={INSIGHTS.weeks}>
        <h2>{INSIGHTS.weeks}</h2>
        {weeks ? (
          <div className="vek-hiring-weeks">
            {weeks.map((w) => (
              <span key={w.hint} title={w.hint}>
                <span className="vek-hiring-week-bar" style={{ height: `${w.height}%` }} />
                <small>{w.label}</small>
              </span>
            ))}
          </div>
        ) : (
          <p className="vek-muted">{INSIGHTS.weeksEmpty}</p>
        )}
      </section>
    </div>
  );
}

export function HiringNumbersRow({ account }: { account: PageAccount }) {
  const page = useBusinessData<unknown>(account, account.session ? NUMBERS_PATH : null);
  const cards = numbersCards(page.data);
  if (!cards) return null;
  return (
    <div className="vek-hiring-numbers" role="group" aria-label="Hiring numbers">
      {cards.map((c) => (
        <div key={c.label} className="vek-hiring-card">
          <span className="vek-muted">{c.label}</span>
          <strong>{c.value}</strong>
          {c.line ? <small>{c.line}</small> : null}
        </div>
      ))}
    </div>
  );
}
