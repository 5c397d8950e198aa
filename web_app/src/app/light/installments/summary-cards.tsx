// The four figures above the list.
import type { Cards } from "./installments-logic";
import { CARDS } from "./installments-texts";

export function SummaryCards({ cards, overdueOnly, onToggleOverdue }: { cards: Cards; overdueOnly: boolean; onToggleOverdue: () => void }) {
  return (
    <section className="vek-ins-cards" aria-label="Summary">
      <div className="vek-ins-card">
        <span className="vek-ins-card-label">{CARDS.owedToYou}</span>
        <strong>{cards.owed.amount}</strong>
        <span>{cards.owed.open}</span>
        <span className="vek-muted">{cards.owed.collected}</span>
      </div>
      <div className="vek-ins-card">
        <span className="vek-ins-card-label">{CARDS.youStillOwe}</span>
        <strong>{cards.owe.amount}</strong>
        <span>{cards.owe.open}</span>
        <span className="vek-muted">{cards.owe.paidOut}</span>
      </div>
      <div className="vek-ins-card">
        <span className="vek-ins-card-label">{CARDS.late}</span>
        <strong>{cards.late.count}</strong>
        <span>{cards.late.detail}</span>
        <button type="button" aria-pressed={overdueOnly} onClick={onToggleOverdue}>{overdueOnly ? CARDS.showAll : CARDS.filter}</button>
      </div>
      <div className="vek-ins-card">
        <span className="vek-ins-card-label">{CARDS.settled}</span>
        <strong>{cards.settled.count}</strong>
        <span>{cards.settled.total}</span>
        <span className="vek-muted">{CARDS.settledDetail}</span>
      </div>
    </section>
  );
}
