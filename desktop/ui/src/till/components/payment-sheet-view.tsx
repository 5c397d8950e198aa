// The payment sheet: cash with change and note suggestions, any other single
// account (with a phone payment request for mobile-money accounts), a split,
// or a sale on the customer's account. The till runs the charge and holds the
// sheet open while it is recorded.
import { useEffect, useState } from "react";
import { confirmLabel, type ChargeOutcome, type ChargePhase } from "../charge-request";
import type { SelectedCustomer } from "../holds";
import type { MobileMoneyApi } from "../mobile-money";
import {
  ACCOUNT_WARNING,
  accountChoice,
  accountTexts,
  amountInput,
  cashAllowsCharge,
  cashGiven,
  changeToGiveText,
  chargeButtonText,
  confirmArrivalText,
  modeTitle,
  noteSuggestions,
  roundingText,
  singleCashChoice,
  singleDue,
  singleOtherChoice,
  type PaymentChoice,
  type SheetMode,
} from "../payment-sheet";
import { PAYMENT as T } from "../payment-sheet-texts";
import type { MoneyLocation } from "../records";
import { tillFormats as F } from "../till-formats";
import { MobileMoneyBlock } from "./mobile-money-block";
import { SplitBody } from "./split-body";
import "./till.css";

export interface PaymentSheetProps {
  mode: SheetMode;
  total: number;
  roundingStep: number;
  currency: string;
  accounts: readonly MoneyLocation[];
  customer: SelectedCustomer | null;
  // Charges the ticket with the choice; the till ignores it while a charge runs.
  charge: (choice: PaymentChoice) => Promise<ChargeOutcome>;
  // A charge is under way: the sheet cannot be closed and confirms nothing more.
  recording: boolean;
  onClose: () => void;
  // The phone-payment calls; by default straight to the API base with the token.
  mobileMoney?: MobileMoneyApi;
}

export function PaymentSheet(props: PaymentSheetProps) {
  const { mode, total, currency, accounts, customer } = props;
  const phase: ChargePhase = props.recording ? "recording" : "idle";
  const [error, setError] = useState<string | null>(null);

  const confirm = async (choice: PaymentChoice | null) => {
    if (!choice || props.recording) return;
    setError(null);
    const outcome = await props.charge(choice);
    if (outcome.kind === "failed") setError(outcome.error);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !e.defaultPrevented) {
        e.preventDefault();
        if (!props.recording) props.onClose();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  return (
    <aside className="till-sheet" role="dialog" aria-label={T.title}>
      <header className="till-sheet-head">
        <div>
          <h2>{T.title}</h2>
          <p className="till-sheet-mode">{modeTitle(mode)}</p>
        </div>
        <button type="button" className="till-icon" aria-label={T.back} title={T.back} disabled={props.recording} onClick={props.onClose}>
          ×
        </button>
      </header>
      <p className="till-topay">
        <span>{T.toPay}</span> <strong>{`${currency} ${F.formatAmount(total, currency)}`}</strong>
      </p>
      {mode.kind === "single" && mode.account.type === "cash" && (
        <CashBody {...props} account={mode.account} phase={phase} confirm={confirm} />
      )}
      {mode.kind === "single" && mode.account.type !== "cash" && (
        <OtherBody {...props} account={mode.account} phase={phase} confirm={confirm} />
      )}
      {mode.kind === "split" && <SplitBody {...props} phase={phase} confirm={confirm} />}
      {mode.kind === "account" && (
        <AccountBody accounts={accounts} customer={customer} total={total} currency={currency} phase={phase} confirm={confirm} />
      )}
      {error && (
        <p className="till-error" role="alert">
          {error}
        </p>
      )}
    </aside>
  );
}

export interface BodyProps {
  phase: ChargePhase;
  confirm: (choice: PaymentChoice | null) => void;
}

function CashBody(p: PaymentSheetProps & BodyProps & { account: MoneyLocation }) {
  const { account, total, currency } = p;
  const due = singleDue(account, total, p.roundingStep);
  const [text, setText] = useState("");
  const given = cashGiven(text, due, currency, F.parseAmount);
  const allowed = cashAllowsCharge(given) && p.phase === "idle";
  const rounding = roundingText(total, due, currency, F.formatAmount);
  const notes = noteSuggestions(due, F.decimals(currency));
  const charge = () => allowed && p.confirm(singleCashChoice(account, text, currency, F.parseAmount));
  const fill = (minor: number) => setText(amountInput(minor, F.decimals(currency)));
  return (
    <div className="till-sheet-body">
      {rounding && (
        <p className="till-row">
          <span>
            {T.toPayRounded}<span className="till-muted">{rounding}</span>
          </span>
          <strong>{F.formatAmount(due, currency)}</strong>
        </p>
      )}
      <label className="till-label" htmlFor="till-cash">
        {T.cashHandedOver}
      </label>
      <input
        id="till-cash"
        className="till-input till-big"
        autoFocus
        inputMode="decimal"
        placeholder={F.formatAmount(due, currency)}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Enter") {
            e.preventDefault();
            charge();
          }
        }}
      />
      <div className="till-chips">
        <button type="button" className="till-chip" onClick={() => fill(due)}>
          {T.exact}
        </button>
        {notes.map((n) => (
          <button key={n} type="button" className="till-chip" onClick={() => fill(n)}>
            {F.formatAmount(n, currency)}
          </button>
        ))}
      </div>
      <p className="till-row">
        <span>{T.changeToGive}</span>
        <strong className={given.kind === "short" ? "till-danger" : undefined} data-testid="change-to-give">
          {changeToGiveText(given, currency, F.formatAmount)}
        </strong>
      </p>
      <button type="button" className="till-primary till-wide" disabled={!allowed} onClick={charge}>
        {confirmLabel(p.phase, chargeButtonText(currency, due, F.formatAmount))}
      </button>
    </div>
  );
}

function OtherBody(p: PaymentSheetProps & BodyProps & { account: MoneyLocation }) {
  const { account, total, currency } = p;
  const label = confirmLabel(p.phase, chargeButtonText(currency, total, F.formatAmount));
  return (
    <div className="till-sheet-body">
      {account.type === "mobile_money" && (
        <MobileMoneyBlock
          api={p.mobileMoney ?? null}
          account={account}
          total={total}
          currency={currency}
          phone={p.customer?.phone ?? ""}
          onPaid={(ref) => p.confirm(singleOtherChoice(account, ref))}
        />
      )}
      <p className="till-muted">{confirmArrivalText(account.label)}</p>
      <button
        type="button"
        className="till-primary till-wide"
        autoFocus
        disabled={p.phase !== "idle"}
        onClick={() => p.confirm(singleOtherChoice(account))}
      >
        {label}
      </button>
    </div>
  );
}

function AccountBody(
  p: BodyProps & { accounts: readonly MoneyLocation[]; customer: SelectedCustomer | null; total: number; currency: string },
) {
  const texts = accountTexts(p.customer, p.total, p.currency, F.formatAmount);
  const choice = accountChoice(p.accounts);
  return (
    <div className="till-sheet-body">
      <p>{texts.lead}</p>
      <p>
        {texts.owes}
        {texts.after}
      </p>
      <p className="till-note">{ACCOUNT_WARNING}</p>
      <button
        type="button"
        className="till-primary till-wide"
        autoFocus
        disabled={!p.customer || !choice || p.phase !== "idle"}
        onClick={() => p.confirm(choice)}
      >
        {confirmLabel(p.phase, texts.button)}
      </button>
    </div>
  );
}
