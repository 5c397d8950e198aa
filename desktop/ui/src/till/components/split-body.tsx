// The split payment: two or more parts over the business's accounts, with
// the cash handed over for a cash part.
import { useMemo, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { confirmLabel } from "../charge-request";
import {
  addPart,
  cashGiven,
  checkSplit,
  fillRest,
  MAX_PARTS,
  MIN_PARTS,
  removePart,
  splitAllowsCharge,
  splitButtonText,
  splitCashPartAmount,
  splitChoice,
  splitStatusTexts,
  startSplit,
  type SplitPart,
} from "../payment-sheet";
import { PAYMENT as T } from "../payment-sheet-texts";
import { tillFormats as F } from "../till-formats";
import type { BodyProps, PaymentSheetProps } from "./payment-sheet-view";

export function SplitBody(p: PaymentSheetProps & BodyProps) {
  const { accounts, total, currency } = p;
  const [parts, setParts] = useState<SplitPart[]>(() => startSplit(accounts));
  const [cashText, setCashText] = useState("");
  const check = useMemo(() => checkSplit(parts, total, accounts, currency, F.parseAmount), [parts, total, accounts, currency]);
  const cashPart = splitCashPartAmount(check);
  const cash = check.cashIndex >= 0 && cashPart > 0 ? cashGiven(cashText, cashPart, currency, F.parseAmount) : null;
  const allowed = splitAllowsCharge(check, cash) && p.phase === "idle";
  const set = (i: number, change: Partial<SplitPart>) => setParts((ps) => ps.map((x, j) => (j === i ? { ...x, ...change } : x)));
  const charge = () => allowed && p.confirm(splitChoice(parts, check, cashText, currency, F.parseAmount));
  const enter = (e: ReactKeyboardEvent) => {
    if (e.key === "Enter") {
      e.preventDefault();
      charge();
    }
  };
  return (
    <div className="till-sheet-body">
      {parts.map((part, i) => (
        <div key={i} className="till-part">
          <select
            className="till-input"
            aria-label={T.partAccount(i + 1)}
            value={part.accountId}
            onChange={(e) => set(i, { accountId: e.target.value })}
          >
            {accounts.map((a) => (
              <option key={a.id} value={a.id}>
                {a.label}
              </option>
            ))}
          </select>
          <input
            className="till-input"
            aria-label={T.partAmount(i + 1)}
            inputMode="decimal"
            placeholder="0"
            value={part.text}
            autoFocus={i === 0}
            onChange={(e) => set(i, { text: e.target.value })}
            onKeyDown={enter}
          />
          {parts.length > MIN_PARTS && (
            <button type="button" className="till-icon" title={T.removePart} aria-label={T.removePart} onClick={() => setParts(removePart(parts, i))}>
              ×
            </button>
          )}
        </div>
      ))}
      <div className="till-chips">
        {parts.length < MAX_PARTS && (
          <button type="button" className="till-chip" onClick={() => setParts(addPart(parts, accounts))}>
            {T.addPart}
          </button>
        )}
        {check.remaining > 0 && (
          <button type="button" className="till-chip" onClick={() => setParts(fillRest(parts, check, F.decimals(currency)))}>
            {T.fillRest}
          </button>
        )}
      </div>
      {splitStatusTexts(check, currency, F.formatAmount).map((t) => (
        <p key={t} className={t === "The parts add up." ? "till-good" : "till-danger"}>
          {t}
        </p>
      ))}
      {cash && (
        <>
          <label className="till-label" htmlFor="till-split-cash">
            {T.cashForCashPart}
          </label>
          <input
            id="till-split-cash"
            className="till-input"
            inputMode="decimal"
            placeholder={F.formatAmount(cashPart, currency)}
            value={cashText}
            onChange={(e) => setCashText(e.target.value)}
            onKeyDown={enter}
          />
          {cash.kind === "change" && <p className="till-row">{T.change(currency, F.formatAmount(cash.amount, currency))}</p>}
        </>
      )}
      <button type="button" className="till-primary till-wide" disabled={!allowed} onClick={charge}>
        {confirmLabel(p.phase, splitButtonText(currency, total, parts.length, F.formatAmount))}
      </button>
    </div>
  );
}
