// The payment sheet: cash with change and note suggestions, any other single
// account (with a phone payment request for mobile-money accounts), a split,
// or a sale on the customer's account. One confirm records one sale.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { getWebToken } from "../../api/web-token";
import { apiBase } from "../../start/web-session";
import { ChargeRunner, confirmLabel, type ChargePhase } from "../charge-request";
import type { SelectedCustomer } from "../holds";
import { mobileMoneyApi, type DirectFetch } from "../mobile-money-api";
import {
  ALREADY_SENT_TEXT,
  APPROVE_TEXT,
  canRequest,
  EXPIRED_TEXT,
  FAILED_TEXT,
  FORM_TITLE,
  LOADING_TEXT,
  MobileMoney,
  PAID_TEXT,
  pendingText,
  PHONE_PLACEHOLDER,
  requestButtonText,
  WAITING_TEXT,
  type MobileMoneyApi,
  type MobileMoneyState,
} from "../mobile-money";
import {
  ACCOUNT_WARNING,
  accountChoice,
  accountTexts,
  addPart,
  amountInput,
  cashAllowsCharge,
  cashGiven,
  changeToGiveText,
  chargeButtonText,
  checkSplit,
  confirmArrivalText,
  fillRest,
  MAX_PARTS,
  MIN_PARTS,
  modeTitle,
  noteSuggestions,
  removePart,
  roundingText,
  singleCashChoice,
  singleDue,
  singleOtherChoice,
  splitAllowsCharge,
  splitButtonText,
  splitCashPartAmount,
  splitChoice,
  splitStatusTexts,
  startSplit,
  type PaymentChoice,
  type SheetMode,
  type SplitPart,
} from "../payment-sheet";
import type { ChargeRequest, LocalSale, MoneyLocation } from "../records";
import { tillFormats as F } from "../till-formats";
import "./till.css";

export interface PaymentSheetProps {
  mode: SheetMode;
  total: number;
  roundingStep: number;
  currency: string;
  accounts: readonly MoneyLocation[];
  customer: SelectedCustomer | null;
  buildRequest: (choice: PaymentChoice) => ChargeRequest;
  charge: (request: ChargeRequest) => Promise<LocalSale>;
  onCharged: (sale: LocalSale, choice: PaymentChoice) => void;
  onClose: () => void;
  // The phone-payment calls; by default straight to the API base with the token.
  mobileMoney?: MobileMoneyApi;
}

const directFetch: DirectFetch = (url, init) => fetch(url, init);

function defaultMobileMoneyApi(): MobileMoneyApi {
  return mobileMoneyApi({ apiBase: apiBase(), token: getWebToken(), fetch: directFetch });
}

export function PaymentSheet(props: PaymentSheetProps) {
  const { mode, total, currency, accounts, customer } = props;
  const runner = useRef<ChargeRunner | null>(null);
  runner.current ??= new ChargeRunner(props.charge);
  const [phase, setPhase] = useState<ChargePhase>("idle");
  const [error, setError] = useState<string | null>(null);

  const confirm = async (choice: PaymentChoice | null) => {
    if (!choice || runner.current!.state.phase !== "idle") return;
    setPhase("recording");
    setError(null);
    const outcome = await runner.current!.submit(props.buildRequest(choice));
    if (outcome.kind === "charged") {
      setPhase("done");
      props.onCharged(outcome.sale, choice);
    } else if (outcome.kind === "failed") {
      setPhase("idle");
      setError(outcome.error);
    }
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !e.defaultPrevented) {
        e.preventDefault();
        props.onClose();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  return (
    <aside className="till-sheet" role="dialog" aria-label="Payment">
      <header className="till-sheet-head">
        <div>
          <h2>Payment</h2>
          <p className="till-sheet-mode">{modeTitle(mode)}</p>
        </div>
        <button type="button" className="till-icon" aria-label="Back" title="Back" onClick={props.onClose}>
          ×
        </button>
      </header>
      <p className="till-topay">
        <span>To pay</span> <strong>{`${currency} ${F.formatAmount(total, currency)}`}</strong>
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

interface BodyProps {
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
            To pay in cash, rounded <span className="till-muted">{rounding}</span>
          </span>
          <strong>{F.formatAmount(due, currency)}</strong>
        </p>
      )}
      <label className="till-label" htmlFor="till-cash">
        Cash handed over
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
          Exact
        </button>
        {notes.map((n) => (
          <button key={n} type="button" className="till-chip" onClick={() => fill(n)}>
            {F.formatAmount(n, currency)}
          </button>
        ))}
      </div>
      <p className="till-row">
        <span>Change to give</span>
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

function MobileMoneyBlock(p: {
  api: MobileMoneyApi | null;
  account: MoneyLocation;
  total: number;
  currency: string;
  phone: string;
  onPaid: (ref: string) => void;
}) {
  const [state, setState] = useState<MobileMoneyState>({ kind: "loading" });
  const [phone, setPhone] = useState(p.phone);
  const [correspondent, setCorrespondent] = useState("");
  const onPaid = useRef(p.onPaid);
  onPaid.current = p.onPaid;
  const mm = useRef<MobileMoney | null>(null);

  useEffect(() => {
    const block = new MobileMoney({
      api: p.api ?? defaultMobileMoneyApi(),
      clock: { setTimeout: (fn, ms) => window.setTimeout(fn, ms), clearTimeout: (h) => window.clearTimeout(h as number) },
      accountId: p.account.id,
      accountLabel: p.account.label,
      onChange: (s) => {
        setState(s);
        if (s.kind === "form") setCorrespondent((c) => c || s.channels[0]?.correspondent || "");
      },
      onPaid: (ref) => onPaid.current(ref),
    });
    mm.current = block;
    void block.start();
    return () => block.stop();
    // One block per account shown.
  }, [p.account.id]);

  const total = F.formatAmount(p.total, p.currency);
  if (state.kind === "loading") return <p className="till-muted">{LOADING_TEXT}</p>;
  if (state.kind === "unavailable") return <p className="till-note">{state.message}</p>;
  if (state.kind === "pending") {
    return (
      <div className="till-mm" aria-live="polite">
        <p>
          <strong>{WAITING_TEXT}</strong>
        </p>
        <p>{pendingText(state.request, p.currency, total)}</p>
        <p className="till-muted">{APPROVE_TEXT}</p>
        <button type="button" className="till-button" onClick={() => mm.current?.cancel()}>
          Cancel request
        </button>
      </div>
    );
  }
  if (state.kind === "paid") return <p className="till-good">{PAID_TEXT}</p>;
  if (state.kind === "expired" || state.kind === "failed") {
    return (
      <div className="till-mm">
        <p className="till-danger">{state.kind === "expired" ? EXPIRED_TEXT : FAILED_TEXT}</p>
        <button type="button" className="till-button" onClick={() => mm.current?.tryAgain()}>
          Try again
        </button>
      </div>
    );
  }
  const send = () => void mm.current?.send(phone, correspondent, p.total);
  return (
    <div className="till-mm">
      <p>
        <strong>{FORM_TITLE}</strong>
      </p>
      <input
        className="till-input"
        aria-label="Phone"
        placeholder={PHONE_PLACEHOLDER}
        value={phone}
        onChange={(e) => setPhone(e.target.value)}
      />
      <select className="till-input" aria-label="Network" value={correspondent} onChange={(e) => setCorrespondent(e.target.value)}>
        {state.channels.map((c) => (
          <option key={c.correspondent} value={c.correspondent}>
            {c.correspondent_label}
          </option>
        ))}
      </select>
      <button type="button" className="till-button" disabled={state.sending || !canRequest(phone)} onClick={send}>
        {requestButtonText(state.sending, p.currency, total)}
      </button>
      {state.error && <p className="till-danger">{state.error}</p>}
      <p className="till-muted">{ALREADY_SENT_TEXT}</p>
    </div>
  );
}

function SplitBody(p: PaymentSheetProps & BodyProps) {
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
            aria-label={`Part ${i + 1} account`}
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
            aria-label={`Part ${i + 1} amount`}
            inputMode="decimal"
            placeholder="0"
            value={part.text}
            autoFocus={i === 0}
            onChange={(e) => set(i, { text: e.target.value })}
            onKeyDown={enter}
          />
          {parts.length > MIN_PARTS && (
            <button type="button" className="till-icon" title="Remove part" aria-label="Remove part" onClick={() => setParts(removePart(parts, i))}>
              ×
            </button>
          )}
        </div>
      ))}
      <div className="till-chips">
        {parts.length < MAX_PARTS && (
          <button type="button" className="till-chip" onClick={() => setParts(addPart(parts, accounts))}>
            + Part
          </button>
        )}
        {check.remaining > 0 && (
          <button type="button" className="till-chip" onClick={() => setParts(fillRest(parts, check, F.decimals(currency)))}>
            Fill the rest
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
            Cash handed over for the cash part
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
          {cash.kind === "change" && <p className="till-row">{`Change: ${currency} ${F.formatAmount(cash.amount, currency)}`}</p>}
        </>
      )}
      <button type="button" className="till-primary till-wide" disabled={!allowed} onClick={charge}>
        {confirmLabel(p.phase, splitButtonText(currency, total, parts.length, F.formatAmount))}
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
