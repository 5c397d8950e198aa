// The four money cards at the top of the partner view.
import type { Summary } from "./referral-types";
import { payoutBar, usd } from "./referrals-logic";
import { MONEY } from "./referrals-texts";

export function MoneyCards({ summary }: { summary: Summary | null }) {
  const bar = summary ? payoutBar(summary) : null;
  const money = (cents: number | undefined) => (summary ? usd(cents ?? 0) : MONEY.none);
  return (
    <div className="vek-rf-money">
      <div className="vek-rf-card">
        <span className="vek-muted">{MONEY.earned}</span>
        <strong>{money(summary?.earned_usd_minor)}</strong>
        <span className="vek-muted">{MONEY.earnedNote}</span>
      </div>
      <div className="vek-rf-card">
        <span className="vek-muted">{MONEY.ready}</span>
        <strong>{money(summary?.payable_usd_minor)}</strong>
        {bar ? (
          <>
            <span className="vek-rf-meter" role="meter" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.max(0, bar.percent)} aria-label={MONEY.towardsMinimum}>
              <span style={{ width: `${Math.max(0, bar.percent)}%` }} />
            </span>
            <span className="vek-muted">{bar.text}</span>
          </>
        ) : null}
      </div>
      <div className="vek-rf-card">
        <span className="vek-muted">{MONEY.clearing}</span>
        <strong>{money(summary?.held_usd_minor)}</strong>
        <span className="vek-muted">{MONEY.clearingNote}</span>
      </div>
      <div className="vek-rf-card">
        <span className="vek-muted">{MONEY.paid}</span>
        <strong>{money(summary?.paid_usd_minor)}</strong>
      </div>
    </div>
  );
}
