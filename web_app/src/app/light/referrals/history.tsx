// The businesses referred, the commission statement and how the programme works.
import { HOW_IT_WORKS, REFERRALS_EMPTY, STATEMENT_EMPTY } from "./faq";
import type { CommissionLine, Referral } from "./referral-types";
import { referralTexts, statementRow } from "./referrals-logic";
import { HOW_IT_WORKS_TITLE, REFERRALS, STATEMENT } from "./referrals-texts";

export function ReferralsCard({ referrals, loading }: { referrals: readonly Referral[] | null; loading: boolean }) {
  return (
    <section className="vek-rf-card" aria-label={REFERRALS.title}>
      <h2>{REFERRALS.title}</h2>
      <p className="vek-muted">{REFERRALS.intro}</p>
      {referrals === null ? (
        loading ? <p className="vek-muted">{REFERRALS.loading}</p> : null
      ) : referrals.length === 0 ? (
        <p>{REFERRALS_EMPTY}</p>
      ) : (
        <ul className="vek-plain vek-rf-referrals">
          {referrals.map((r) => {
            const t = referralTexts(r);
            return (
              <li key={r.id} className="vek-rf-referral">
                <div>
                  <strong>{t.name}</strong>
                  <div className="vek-muted">{t.when}</div>
                  {t.help ? <div className="vek-muted">{t.help}</div> : null}
                </div>
                <span className={`vek-rf-badge vek-rf-${r.status}`}>{t.badge}</span>
                <strong className="vek-num">{t.earned}</strong>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

export function StatementCard({ lines, onExport }: { lines: readonly CommissionLine[] | null; onExport: () => void }) {
  return (
    <section className="vek-rf-card" aria-label={STATEMENT.title}>
      <div className="vek-row vek-between">
        <h2>{STATEMENT.title}</h2>
        <button type="button" onClick={onExport}>
          {STATEMENT.exportCsv}
        </button>
      </div>
      <p className="vek-muted">{STATEMENT.intro}</p>
      {lines && lines.length === 0 ? (
        <p>{STATEMENT_EMPTY}</p>
      ) : (
        <table className="vek-rf-table">
          <thead>
            <tr>
              <th>{STATEMENT.date}</th>
              <th>{STATEMENT.business}</th>
              <th className="vek-num">{STATEMENT.paid}</th>
              <th>{STATEMENT.term}</th>
              <th className="vek-num">{STATEMENT.rate}</th>
              <th className="vek-num">{STATEMENT.earn}</th>
              <th>{STATEMENT.status}</th>
            </tr>
          </thead>
          <tbody>
            {(lines ?? []).map((c) => {
              const row = statementRow(c);
              return (
                <tr key={c.id}>
                  <td>{row.date}</td>
                  <td>
                    {row.business}
                    {row.extra ? <span className="vek-muted"> {row.extra}</span> : null}
                  </td>
                  <td className="vek-num">{row.paid}</td>
                  <td>{row.term}</td>
                  <td className="vek-num">{row.rate}</td>
                  <td className={`vek-num${row.negative ? " vek-rf-negative" : ""}`}>{row.earn}</td>
                  <td>{row.status}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}

export function HowItWorks() {
  return (
    <section className="vek-rf-card" aria-label={HOW_IT_WORKS_TITLE}>
      <h2>{HOW_IT_WORKS_TITLE}</h2>
      <dl className="vek-rf-faq">
        {HOW_IT_WORKS.map(([q, a]) => (
          <div key={q}>
            <dt>{q}</dt>
            <dd>{a}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
