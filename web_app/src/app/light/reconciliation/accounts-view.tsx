// The accounts view: how each account stands against its last statement, and
// what has been checked lately.
import { useState } from "react";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { isOutOfStep, recentTexts, sortLocations, statementText, statusText, TEXTS, typeWords } from "./reconciliation-logic";
import type { ReconLocation, Workspace } from "./reconciliation-types";
import { record, rows, shownAmount, shownCount } from "@web/lib/page-kit/answer";

export function AccountsView({ data, loading, waiting, onReconcile, onLog }: {
  data: Workspace | null;
  loading: boolean;
  waiting: ReadonlySet<string>;
  onReconcile: (l: ReconLocation) => void;
  onLog: (l: ReconLocation) => void;
}) {
  const [showRecent, setShowRecent] = useState(false);
  if (!data) return loading ? <p className="vek-muted" role="status">{TEXTS.loading}</p> : null;
  const s = record(data.summary);
  const locations = rows(data.locations);
  const recent = rows(data.recent_records);
  if (locations.length === 0) {
    return (
      <section className="vek-rcn-empty">
        <h2>{TEXTS.noAccountsTitle}</h2>
        <p>{TEXTS.noAccountsDetail}</p>
      </section>
    );
  }
  return (
    <>
      <dl className="vek-rcn-figures">
        <div><dt>{TEXTS.agree}</dt><dd>{shownCount(s.reconciled_count)}</dd></div>
        <div><dt>{TEXTS.needYou}</dt><dd>{shownCount(s.attention_count)}</dd></div>
        <div><dt>{TEXTS.neverChecked}</dt><dd>{shownCount(s.not_started_count)}</dd></div>
      </dl>
      <ul className="vek-rcn-accounts" aria-label="Accounts">
        {sortLocations(locations).map((l) => (
          <li key={l.money_location_id} className={isOutOfStep(l) ? "vek-rcn-out" : undefined}>
            <div className="vek-rcn-who">
              <strong>{l.money_location_label}</strong>
              <span className="vek-muted">{typeWords(l.money_location_type)}</span>
              <span className="vek-rcn-status">{statusText(l)}</span>
              {waiting.has(l.money_location_id) ? <span className="vek-muted">{WAITS_TEXT}</span> : null}
            </div>
            <div className="vek-rcn-money">
              <strong>{shownAmount(l.live_balance_minor, (m) => formatMoneyMinor(m, l.currency))}</strong>
              <span className="vek-muted">{statementText(l)}</span>
            </div>
            <div className="vek-row">
              <button type="button" className="vek-primary" onClick={() => onReconcile(l)}>{TEXTS.reconcile}</button>
              <button type="button" onClick={() => onLog(l)}>{TEXTS.justLog}</button>
            </div>
          </li>
        ))}
      </ul>
      <section className="vek-rcn-recent">
        <button type="button" aria-expanded={showRecent} onClick={() => setShowRecent((v) => !v)}>
          {showRecent ? TEXTS.hideChecked : TEXTS.showChecked}
        </button>
        {showRecent ? (
          recent.length === 0 ? (
            <p className="vek-muted">{TEXTS.nothingChecked}</p>
          ) : (
            <ul className="vek-plain">
              {recent.map((r) => {
                const [who, how] = recentTexts(r);
                return (
                  <li key={r.id} className="vek-row vek-between">
                    <span>{who}</span>
                    <span className={r.difference_minor === 0 ? "vek-rcn-good" : "vek-rcn-alert"}>{how}</span>
                  </li>
                );
              })}
            </ul>
          )
        ) : null}
      </section>
    </>
  );
}
