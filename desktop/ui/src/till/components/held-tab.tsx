// The Held tab: one card per held ticket with Resume and Discard.
import { formatTime } from "../../shared/formats";
import { heldCard, type HeldCard } from "../holds";
import type { HeldSale, Product } from "../records";
import { tillFormats as F } from "../till-formats";

export function HeldTab(p: { holds: readonly HeldSale[]; products: readonly Product[]; onResume: (h: HeldSale) => void; onDiscard: (h: HeldSale) => void }) {
  if (p.holds.length === 0) {
    return (
      <div className="till-clean">
        <p>
          <strong>Nothing on hold</strong>
        </p>
        <p className="till-muted">Press Hold (or F8) on a ticket to set it aside and serve the next customer.</p>
      </div>
    );
  }
  return (
    <div className="till-held">
      {p.holds.map((h) => {
        const card: HeldCard = heldCard(h, p.products);
        return (
          <article key={h.id} className="till-card" aria-label={h.label}>
            <p>
              <strong>{h.label}</strong> <span className="till-muted">{formatTime(h.created_at)}</span>
            </p>
            {card.lines.map((l, i) => (
              <p key={i} className="till-small">
                {l}
              </p>
            ))}
            {card.more && <p className="till-muted till-small">{card.more}</p>}
            <p>
              <strong>{`${h.currency} ${F.formatAmount(h.total_minor, h.currency)}`}</strong>
            </p>
            <div className="till-chips">
              <button type="button" className="till-primary" onClick={() => p.onResume(h)}>
                Resume
              </button>
              <button type="button" className="till-button" title="Throw this ticket away" onClick={() => p.onDiscard(h)}>
                Discard
              </button>
            </div>
          </article>
        );
      })}
    </div>
  );
}
