// The repeats tab: bills the server makes again on a schedule.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import type { BillRepeat } from "./bill-form/bill-types";
import { dayMonthYear, shortDate } from "./bills-logic";
import { REPEATS as R } from "./bills-texts";

export interface RepeatActions {
  lastBill: (r: BillRepeat) => void;
  change: (r: BillRepeat) => void;
  resume: (r: BillRepeat) => void;
  skip: (r: BillRepeat) => void;
  stop: (r: BillRepeat) => void;
  pick: () => void;
}

export function repeatLine(r: BillRepeat): string {
  if (r.status === "paused") return `${R.stoppedOn(shortDate(r.paused_at))}${r.pause_reason ? ` — ${r.pause_reason}` : ""}`;
  const due = r.terms_days > 0 ? R.dueLater(r.terms_days) : R.dueSame;
  return `${R.next(dayMonthYear(r.next_issue_at))}${due}${r.note ? ` · ${r.note}` : ""}`;
}

export function RepeatList({ repeats, busy, actions: a }: { repeats: readonly BillRepeat[]; busy: boolean; actions: RepeatActions }) {
  if (repeats.length === 0) {
    return (
      <div className="vek-bill-empty">
        <strong>{R.noneTitle}</strong>
        <p>{R.noneDetail}</p>
        <button type="button" onClick={a.pick}>{R.pick}</button>
      </div>
    );
  }
  return (
    <ul className="vek-bill-list" aria-label="Repeats">
      {repeats.map((r) => {
        const stopped = r.status === "paused";
        return (
          <li key={r.id} className="vek-bill-row">
            <div className="vek-bill-line">
              <div className="vek-bill-main is-static">
                <span className="vek-bill-supplier">{r.supplier_name}</span>
                <span className="vek-bill-badges">
                  <span className="vek-bill-badge">{stopped ? R.stopped : r.cadence_label}</span>
                </span>
                <span className="vek-bill-due">{repeatLine(r)}</span>
                {r.last_error ? <span className="vek-bill-due is-late">{R.lastError(r.last_error)}</span> : null}
              </div>
              <span className="vek-bill-amount">
                <strong>{formatMoneyMinor(r.amount_minor, r.currency)}</strong>
              </span>
              <span className="vek-bill-buttons">
                {r.last_bill_id ? <button type="button" onClick={() => a.lastBill(r)}>{R.lastBill}</button> : null}
                <button type="button" disabled={busy} onClick={() => a.change(r)}>{R.changeAmount}</button>
                {stopped ? (
                  <button type="button" disabled={busy} onClick={() => a.resume(r)}>{R.resume}</button>
                ) : (
                  <>
                    <button type="button" disabled={busy} onClick={() => a.skip(r)}>{R.skip}</button>
                    <button type="button" disabled={busy} onClick={() => a.stop(r)}>{R.stop}</button>
                  </>
                )}
              </span>
            </div>
          </li>
        );
      })}
    </ul>
  );
}
