// The bills page's small dialogs: pay, schedule a payment, repeat a bill,
// resume a stopped repeat, change what a repeat costs.
import { useState, type ReactNode } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { amountInputText, formatMoneyMinor, readTypedAmount, utcDay } from "@web/lib/page-helpers";
import { useBalances, type PageAccount } from "@web/lib/page-kit/data";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import type { Bill, BillRepeat, Cadence } from "./bill-form/bill-types";
import { withholdingSplit } from "./bill-form/withholding";
import { CADENCES, DIALOGS as D } from "./bills-texts";
import type { PaymentBody, ScheduleBody } from "./api";
import { calendarDay } from "@web/lib/page-kit/days";

// Resolves true when the write went through (the dialog closes).
type Submit<T> = (body: T) => Promise<boolean>;

// The day at 12:00 local time, as an ISO UTC text.
export function localNoonIso(day: string): string {
  const [y, m, d] = day.split("-").map(Number);
  return new Date(y!, (m ?? 1) - 1, d ?? 1, 12).toISOString();
}

function Shell({ title, detail, error, busy, submitLabel, canSubmit, onClose, onSubmit, children }: {
  title: string;
  detail?: ReactNode;
  error: string | null;
  busy: boolean;
  submitLabel: string;
  canSubmit: boolean;
  onClose: () => void;
  onSubmit: () => void;
  children: ReactNode;
}) {
  return (
    <ModalDialog title={title} onClose={onClose}>
      <form
        className="vek-bill-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (canSubmit && !busy) onSubmit();
        }}
      >
        {detail ? <p className="vek-bill-form-intro">{detail}</p> : null}
        {children}
        {error ? <p role="alert" className="vek-bill-form-error">{error}</p> : null}
        <div className="vek-bill-form-buttons">
          <button type="button" onClick={onClose}>{D.cancel}</button>
          <button type="submit" className="vek-primary" disabled={busy || !canSubmit}>{busy ? D.saving : submitLabel}</button>
        </div>
      </form>
    </ModalDialog>
  );
}

function useRun() {
  const [busy, setBusy] = useState(false);
  const run = async <T,>(submit: Submit<T>, body: T, onClose: () => void) => {
    setBusy(true);
    const ok = await submit(body);
    setBusy(false);
    if (ok) onClose();
  };
  return { busy, run };
}

function AccountSelect({ account, currency, value, onChange }: { account: PageAccount; currency: string; value: string; onChange: (id: string) => void }) {
  const balances = useBalances(account);
  const loading = balances.data === null && balances.isLoading;
  const locations = (balances.data?.locations ?? []).filter((l) => l.currency === currency);
  return (
    <label>
      {D.payFrom}
      <select value={value} onChange={(e) => onChange(e.target.value)}>
        <option value="">{loading ? D.loadingAccounts : D.chooseAccount}</option>
        {locations.map((l) => (
          <option key={l.id} value={l.id}>{l.label}</option>
        ))}
      </select>
    </label>
  );
}

interface BillDialogProps<T> {
  account: PageAccount;
  currency: string;
  bill: Bill;
  error: string | null;
  onClose: () => void;
  onSubmit: Submit<T>;
}

export function PayDialog({ account, currency, bill, error, onClose, onSubmit }: BillDialogProps<PaymentBody>) {
  const [amount, setAmount] = useState(() => amountInputText(bill.balance_due_minor, currency));
  const [location, setLocation] = useState("");
  const [day, setDay] = useState(() => utcDay(new Date()));
  const [note, setNote] = useState("");
  const { busy, run } = useRun();
  const money = (m: number) => formatMoneyMinor(m, currency);
  const minor = readTypedAmount(amount, currency) ?? 0;
  const part = minor > 0 && minor < bill.balance_due_minor;
  const split = withholdingSplit(minor, bill);
  return (
    <Shell
      title={D.payTitle(bill.supplier_name)}
      detail={D.payDetail(bill.bill_number, money(bill.balance_due_minor))}
      error={error}
      busy={busy}
      canSubmit={!amountUnread(amount, currency)}
      submitLabel={part ? D.partPayment : D.payment}
      onClose={onClose}
      onSubmit={() => void run(onSubmit, { money_location_id: location, amount_minor: minor, occurred_at: localNoonIso(day), note: note.trim() || null }, onClose)}
    >
      <div className="vek-bill-form-grid">
        <label>
          {D.amount(currency)}
          <input inputMode="decimal" value={amount} onChange={(e) => setAmount(e.target.value)} />
          {amountUnread(amount, currency) ? <small className="vek-field-refusal">{AMOUNT_NOT_READ}</small> : null}
        </label>
        <AccountSelect account={account} currency={currency} value={location} onChange={setLocation} />
        <label>
          {D.paidOn}
          <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
        </label>
        <label>
          {D.note}
          <input value={note} onChange={(e) => setNote(e.target.value)} />
        </label>
      </div>
      {part ? <p>{D.stillOwed(money(bill.balance_due_minor - minor))}</p> : null}
      {bill.wht_rate_pct ? <p>{D.withholding(bill.supplier_name, money(split.supplierGets), money(split.withheld), bill.wht_rate_pct)}</p> : null}
    </Shell>
  );
}

export function ScheduleDialog({ account, currency, bill, error, onClose, onSubmit }: BillDialogProps<ScheduleBody>) {
  const [amount, setAmount] = useState(() => amountInputText(bill.balance_due_minor, currency));
  const [location, setLocation] = useState("");
  const [day, setDay] = useState(() => calendarDay(bill.due_at));
  const [note, setNote] = useState("");
  const { busy, run } = useRun();
  return (
    <Shell
      title={D.scheduleTitle(bill.supplier_name)}
      detail={D.scheduleDetail}
      error={error}
      busy={busy}
      canSubmit={!amountUnread(amount, currency)}
      submitLabel={D.schedule}
      onClose={onClose}
      onSubmit={() => void run(onSubmit, { money_location_id: location, amount_minor: readTypedAmount(amount, currency) ?? 0, scheduled_for: localNoonIso(day), note: note.trim() || null }, onClose)}
    >
      <div className="vek-bill-form-grid">
        <label>
          {D.amount(currency)}
          <input inputMode="decimal" value={amount} onChange={(e) => setAmount(e.target.value)} />
          {amountUnread(amount, currency) ? <small className="vek-field-refusal">{AMOUNT_NOT_READ}</small> : null}
        </label>
        <AccountSelect account={account} currency={currency} value={location} onChange={setLocation} />
        <label>
          {D.payOn}
          <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
        </label>
        <label>
          {D.note}
          <input value={note} onChange={(e) => setNote(e.target.value)} />
        </label>
      </div>
    </Shell>
  );
}

export function RepeatDialog({ currency, bill, error, onClose, onSubmit }: Omit<BillDialogProps<{ cadence: Cadence; next: string | null }>, "account">) {
  const [cadence, setCadence] = useState<Cadence>("monthly");
  const [day, setDay] = useState("");
  const { busy, run } = useRun();
  const today = utcDay(new Date());
  return (
    <Shell
      title={D.repeatTitle(bill.supplier_name)}
      detail={D.repeatDetail(formatMoneyMinor(bill.total_minor, currency))}
      error={error}
      busy={busy}
      canSubmit={day === "" || day >= today}
      submitLabel={D.repeatIt}
      onClose={onClose}
      onSubmit={() => void run(onSubmit, { cadence, next: day ? `${day}T09:00:00Z` : null }, onClose)}
    >
      <div className="vek-bill-form-buttons vek-bill-cadences" role="group">
        {CADENCES.map((c) => (
          <button key={c.key} type="button" aria-pressed={cadence === c.key} className={cadence === c.key ? "vek-primary" : undefined} onClick={() => setCadence(c.key)}>
            {c.label}
          </button>
        ))}
      </div>
      <div className="vek-bill-form-grid">
        <label>
          {D.firstOn}
          <input type="date" min={today} value={day} onChange={(e) => setDay(e.target.value)} />
          <small>{D.firstHint}</small>
        </label>
      </div>
    </Shell>
  );
}

interface RepeatDialogProps<T> {
  repeat: BillRepeat;
  error: string | null;
  onClose: () => void;
  onSubmit: Submit<T>;
}

export function ResumeDialog({ repeat, error, onClose, onSubmit }: RepeatDialogProps<string>) {
  const today = utcDay(new Date());
  const [day, setDay] = useState(today);
  const { busy, run } = useRun();
  return (
    <Shell
      title={D.resumeTitle(repeat.supplier_name)}
      detail={D.resumeDetail}
      error={error}
      busy={busy}
      canSubmit={day !== "" && day >= today}
      submitLabel={D.resume}
      onClose={onClose}
      onSubmit={() => void run(onSubmit, `${day}T09:00:00Z`, onClose)}
    >
      <div className="vek-bill-form-grid">
        <label>
          {D.nextOn}
          <input type="date" min={today} value={day} onChange={(e) => setDay(e.target.value)} />
        </label>
      </div>
    </Shell>
  );
}

export function ChangeAmountDialog({ repeat, error, onClose, onSubmit }: RepeatDialogProps<number>) {
  const [amount, setAmount] = useState(() => amountInputText(repeat.amount_minor, repeat.currency));
  const { busy, run } = useRun();
  const minor = readTypedAmount(amount, repeat.currency) ?? 0;
  return (
    <Shell
      title={D.changeTitle(repeat.supplier_name)}
      detail={D.changeDetail}
      error={error}
      busy={busy}
      canSubmit={minor > 0}
      submitLabel={D.save}
      onClose={onClose}
      onSubmit={() => void run(onSubmit, minor, onClose)}
    >
      <div className="vek-bill-form-grid">
        <label>
          {D.amount(repeat.currency)}
          <input inputMode="decimal" value={amount} onChange={(e) => setAmount(e.target.value)} />
        </label>
      </div>
    </Shell>
  );
}
