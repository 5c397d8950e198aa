// One reconcile session: tick what shows on the statement until the cleared
// balance meets the statement's ending balance, then finish.
import { useRef, useState } from "react";
import { amountInputText, formatMoneyMinor, shortDateTime } from "@web/lib/page-helpers";
import { runWrite } from "@web/lib/page-kit/write";
import * as api from "./api";
import {
  canFinish,
  figureText,
  promptedEnding,
  sessionLine,
  splitTransactions,
  TEXTS,
  transactionTitle,
  withTick,
} from "./reconciliation-logic";
import type { Session, SessionTransaction } from "./reconciliation-types";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";

function TickList({ title, empty, list, checked, onTick }: {
  title: string;
  empty: string;
  list: SessionTransaction[];
  checked: ReadonlySet<string>;
  onTick: (t: SessionTransaction, on: boolean) => void;
}) {
  return (
    <section className="vek-rcn-list" aria-label={title}>
      <h3>{title}</h3>
      {list.length === 0 ? (
        <p className="vek-muted">{empty}</p>
      ) : (
        <ul className="vek-plain">
          {list.map((t) => (
            <li key={t.id}>
              <label className="vek-rcn-tick">
                <input type="checkbox" checked={checked.has(t.id)} onChange={(e) => onTick(t, e.target.checked)} />
                <span className="vek-rcn-tick-who">{transactionTitle(t)}</span>
                <span className="vek-muted">{shortDateTime(t.occurred_at)}</span>
                <span className="vek-rcn-tick-amount">{formatMoneyMinor(t.amount_minor, t.currency)}</span>
              </label>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export function SessionView({ session, currency, onSession, onCancelled, onFinished, onError }: {
  session: Session;
  currency: string;
  onSession: (next: (s: Session) => Session) => void;
  onCancelled: () => void;
  onFinished: (s: Session) => void;
  onError: (text: string | null) => void;
}) {
  const [busy, setBusy] = useState<"finish" | "cancel" | "figures" | null>(null);
  // Only the answer to the latest tick replaces the page's session.
  const ticks = useRef(0);
  // ticks the server has not answered yet: finishing waits for them
  const [ticking, setTicking] = useState(0);
  const { payments, deposits } = splitTransactions(session.transactions);
  const checked = new Set(session.checked_transaction_ids);
  const zero = canFinish(session);

  const tick = async (t: SessionTransaction, on: boolean) => {
    onError(null);
    onSession((s) => withTick(s, t.id, on));
    const n = ++ticks.current;
    setTicking((k) => k + 1);
    const out = await runWrite(() => api.tick(session.id, t.id, on), { failed: TEXTS.couldNotTick });
    setTicking((k) => k - 1);
    if (out.kind === "saved") {
      if (n === ticks.current) onSession(() => out.data);
    } else {
      onSession((s) => withTick(s, t.id, !on));
      onError(out.kind === "failed" ? out.error : TEXTS.couldNotTick);
    }
  };

  const editEnding = async () => {
    const answer = window.prompt(TEXTS.endingPrompt, amountInputText(session.ending_balance_minor, currency));
    const minor = promptedEnding(answer, currency);
    if (minor === null) {
      if (answer !== null && answer.trim() !== "") onError(AMOUNT_NOT_READ);
      return;
    }
    onError(null);
    setBusy("figures");
    const out = await runWrite(() => api.changeEnding(session.id, minor), { failed: TEXTS.couldNotFigures });
    setBusy(null);
    if (out.kind === "saved") onSession(() => out.data);
    else onError(out.kind === "failed" ? out.error : TEXTS.couldNotFigures);
  };

  const finish = async () => {
    if (ticking > 0 || busy !== null) return;
    onError(null);
    setBusy("finish");
    const out = await runWrite(() => api.finishSession(session.id), { failed: TEXTS.couldNotComplete });
    setBusy(null);
    if (out.kind === "saved") onFinished(session);
    else onError(out.kind === "failed" ? out.error : TEXTS.couldNotComplete);
  };

  const cancel = async () => {
    onError(null);
    setBusy("cancel");
    const out = await runWrite(() => api.cancelSession(session.id), { failed: TEXTS.couldNotCancel });
    setBusy(null);
    if (out.kind === "saved") onCancelled();
    else onError(out.kind === "failed" ? out.error : TEXTS.couldNotCancel);
  };

  const figures: Array<[string, number]> = [
    [TEXTS.beginning, session.beginning_balance_minor],
    [TEXTS.endingStatement, session.ending_balance_minor],
    [TEXTS.cleared, session.cleared_balance_minor],
    [TEXTS.difference, session.difference_minor],
  ];

  return (
    <section className="vek-rcn-session" aria-label={TEXTS.sessionTitle(session.money_location_label)}>
      <header className="vek-row vek-between">
        <div>
          <h2>{TEXTS.sessionTitle(session.money_location_label)}</h2>
          <p className="vek-muted">{TEXTS.sessionSubtitle}</p>
          <p className="vek-muted">{sessionLine(session)}</p>
        </div>
        <button type="button" disabled={busy !== null} onClick={() => void cancel()}>{TEXTS.cancelSession}</button>
      </header>
      <dl className="vek-rcn-figures">
        {figures.map(([label, minor]) => (
          <div key={label} className={label === TEXTS.difference ? (minor === 0 ? "vek-rcn-good" : "vek-rcn-bad") : undefined}>
            <dt>{label}</dt>
            <dd>{figureText(minor, currency)}</dd>
          </div>
        ))}
      </dl>
      <div className="vek-rcn-lists">
        <TickList title={TEXTS.payments(payments.length)} empty={TEXTS.noPayments} list={payments} checked={checked} onTick={(t, on) => void tick(t, on)} />
        <TickList title={TEXTS.deposits(deposits.length)} empty={TEXTS.noDeposits} list={deposits} checked={checked} onTick={(t, on) => void tick(t, on)} />
      </div>
      <footer className="vek-rcn-finish">
        {zero ? (
          <p className="vek-rcn-good">{TEXTS.atZero}</p>
        ) : (
          <p className="vek-muted">
            {TEXTS.notZero}{" "}
            <button type="button" disabled={busy !== null} onClick={() => void editEnding()}>{TEXTS.editEnding}</button>
          </p>
        )}
        <button type="button" className="vek-primary" disabled={!zero || busy !== null || ticking > 0} title={zero ? undefined : TEXTS.finishTip} onClick={() => void finish()}>
          {busy === "finish" ? TEXTS.finishing : TEXTS.finish}
        </button>
      </footer>
    </section>
  );
}
