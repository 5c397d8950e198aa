// One transfer: reference, status, route, lines and what can be done next.
import { cancelledText, lineArrivedText, lineSentText, routeText, STATUS_TEXT, TEXT, type Transfer } from "./transfers-logic";
import { rows } from "@web/lib/page-kit/answer";

export interface TransferCardProps {
  t: Transfer;
  busy: boolean;
  onSend: () => void;
  onReceive: () => void;
  onCancel: () => void;
}

export function TransferCard({ t, busy, onSend, onReceive, onCancel }: TransferCardProps) {
  const open = t.status === "draft" || t.status === "sent";
  return (
    <li className={`vek-st-card vek-st-${t.status}`} data-transfer={t.id}>
      <div className="vek-st-head">
        <strong>{t.reference}</strong>
        <span className="vek-st-status">{STATUS_TEXT[t.status] ?? t.status}</span>
        {t.is_overdue ? <span className="vek-st-late">{TEXT.overdue}</span> : null}
        <span className="vek-muted">{routeText(t)}</span>
      </div>
      <ul className="vek-st-card-lines">
        {rows(t.lines).map((l, i) => {
          const arrived = lineArrivedText(l);
          return (
            <li key={`${l.product_id}-${i}`}>
              <span>{lineSentText(l)}</span>
              {arrived ? <span className={l.qty_received === l.qty_sent ? "vek-muted" : "vek-st-short"}>{arrived}</span> : null}
            </li>
          );
        })}
      </ul>
      {t.status === "cancelled" && t.cancelled_reason ? <p className="vek-muted">{cancelledText(t.cancelled_reason)}</p> : null}
      {open ? (
        <div className="vek-row vek-st-actions">
          {t.status === "draft" ? (
            <button type="button" className="vek-primary" disabled={busy} onClick={onSend}>
              {TEXT.send}
            </button>
          ) : (
            <button type="button" className="vek-primary" disabled={busy} onClick={onReceive}>
              {TEXT.receive}
            </button>
          )}
          <button type="button" disabled={busy} onClick={onCancel}>
            {TEXT.cancel}
          </button>
        </div>
      ) : null}
    </li>
  );
}
