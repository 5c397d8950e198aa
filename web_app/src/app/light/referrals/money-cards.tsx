// The four money cards at the top of the partner view.
import type { Summary } from "./referral-types";
import { payoutBar, usd } from "./referrals-logic";

export function MoneyCards({ summary }: { summary: Summary | null }) {
  const bar = summary ? payoutBar(summary) : null;
  const money = (cents: number | undefined) => (summary ? usd(cents ?? 0) : "—");
  return (
    <div className="vek-rf-money">
      <div className="vek-rf-card">
        <span className="vek-muted">Earned</span>
        <strong>{money(summary?.earned_usd_minor)}</strong>
        <span className="vek-muted">All commission so far</span>
      </div>
      <div className="vek-rf-card">
        <span className="vek-muted">Ready to pay</span>
        <strong>{money(summary?.payable_usd_minor)}</strong>
        {bar ? (
          <>
            <span className="vek-rf-meter" role="meter" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.max(0, bar.percent)} aria-label="Towards the minimum payout">
              <span style={{ width: `${Math.max(0, bar.percent)}%` }} />
            </span>
            <span className="vek-muted">{bar.text}</span>
          </>
        ) : null}
      </div>
      <div className="vek-rf-card">
        <span className="vek-muted">Clearing</span>
        <strong>{money(summary?.held_usd_minor)}</strong>
        <span className="vek-muted">Held 30 days after a payment clears</span>
      </div>
      <div className="vek-rf-card">
        <span className="vek-muted">Paid to you</span>
        <strong>{money(summary?.paid_usd_minor)}</strong>
      </div>
    </div>
  );
}
