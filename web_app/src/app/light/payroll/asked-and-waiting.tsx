// "Advances asked for" with each one's answer, and the one-offs "Waiting for the next run".
import { useState } from "react";
import { relativeTimeText } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { AccountSelect, type Account } from "./account-select";
import {
  adjustmentAmount,
  adjustmentTitle,
  ADVANCES as A,
  advanceLine,
  answerStart,
  approveBody,
  canApprove,
  canTurnDown,
  ONE_OFF,
  PAYBACK_MONTHS,
  perPayText,
  turnDownBody,
  type Adjustment,
  type AdvanceRequest,
} from "./extras-logic";
import { typedMinor } from "./payroll-logic";

type Decide = (a: AdvanceRequest, body: unknown, done: string) => Promise<boolean>;

export function AdvancesAsked({ list, currency, accounts, busy, onDecide }: {
  list: AdvanceRequest[];
  currency: string;
  accounts: Account[] | null;
  busy: boolean;
  onDecide: Decide;
}) {
  const [open, setOpen] = useState<string | null>(null);
  if (list.length === 0) return null;
  return (
    <section className="vek-pr-section" aria-label={A.title}>
      <h2>{A.title}</h2>
      <ul className="vek-pr-done">
        {list.map((a) => (
          <li key={a.id} className="vek-pr-asked">
            <div>
              <strong>{a.employee_name}</strong>
              <div className="vek-muted">{advanceLine(a, currency, (t) => relativeTimeText(t))}</div>
            </div>
            <button type="button" aria-expanded={open === a.id} onClick={() => setOpen(open === a.id ? null : a.id)}>
              {A.answer}
            </button>
            {open === a.id ? <Answer a={a} currency={currency} accounts={accounts} busy={busy} onDecide={onDecide} /> : null}
          </li>
        ))}
      </ul>
    </section>
  );
}

function Answer({ a, currency, accounts, busy, onDecide }: { a: AdvanceRequest; currency: string; accounts: Account[] | null; busy: boolean; onDecide: Decide }) {
  const start = answerStart(a, currency);
  const [amount, setAmount] = useState(start.amount);
  const [months, setMonths] = useState(start.months);
  const [account, setAccount] = useState("");
  const [note, setNote] = useState("");
  const minor = typedMinor(amount, currency);
  return (
    <div className="vek-pr-panel" role="group" aria-label={`Answer ${a.employee_name}`}>
      <label className="vek-kit-field">
        {A.give(currency)}
        <input value={amount} inputMode="decimal" onChange={(e) => setAmount(e.target.value)} />
      </label>
      <label className="vek-kit-field">
        {A.over}
        <select value={months} onChange={(e) => setMonths(Number(e.target.value))}>
          {PAYBACK_MONTHS.map((n) => (
            <option key={n} value={n}>
              {A.monthsOption(n)}
            </option>
          ))}
        </select>
      </label>
      <AccountSelect label={A.from} accounts={accounts} value={account} onChange={setAccount} />
      <label className="vek-kit-field vek-pr-wide">
        {A.note}
        <input value={note} onChange={(e) => setNote(e.target.value)} />
      </label>
      {minor > 0 ? <p className="vek-muted vek-pr-wide">{perPayText(minor, months, currency)}</p> : null}
      <div className="vek-pr-row-actions vek-pr-wide">
        <button
          type="button"
          className="vek-primary"
          disabled={busy || !canApprove(minor, account)}
          onClick={() => void onDecide(a, approveBody(minor, months, account, note), A.paid(a.employee_name, months))}
        >
          {A.approve}
        </button>
        <button type="button" disabled={busy || !canTurnDown(note)} onClick={() => void onDecide(a, turnDownBody(note), A.declined)}>
          {A.turnDown}
        </button>
      </div>
    </div>
  );
}

export function WaitingAdjustments({ list, currency, busy, waiting, onTakeOff }: {
  list: Adjustment[];
  currency: string;
  busy: boolean;
  waiting: ReadonlySet<string>;
  onTakeOff: (a: Adjustment) => void;
}) {
  if (list.length === 0) return null;
  return (
    <section className="vek-pr-section" aria-label={ONE_OFF.waiting}>
      <h2>{ONE_OFF.waiting}</h2>
      <ul className="vek-pr-done">
        {list.map((a) => {
          const waits = waiting.has(a.id) || a.id.startsWith("local-");
          return (
            <li key={a.id}>
              <span>{adjustmentTitle(a)}</span>
              <span className="vek-pr-row-end">
                <span className="vek-num">{adjustmentAmount(a, currency)}</span>
                {waits ? (
                  <span className="vek-muted">{WAITS_TEXT}</span>
                ) : (
                  <button type="button" disabled={busy} onClick={() => onTakeOff(a)}>
                    {ONE_OFF.takeOff}
                  </button>
                )}
              </span>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
