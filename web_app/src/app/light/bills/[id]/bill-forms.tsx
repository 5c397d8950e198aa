// The bill page's panels: pay, cancel and a supplier credit note. Each hands
// its body to the page, which runs one action at a time.
import { useState } from "react";
import { amountInputText, formatMoneyMinor } from "@web/lib/page-helpers";
import { useBalances, type PageAccount } from "@web/lib/page-kit/data";
import type { Bill } from "../bill-form/bill-types";
import {
  canCancel,
  canCredit,
  canPay,
  creditBody,
  creditDetail,
  FORMS as F,
  money,
  paidNotice,
  payBody,
  payFigures,
  today,
  withholdLabel,
  type CreditState,
  type PayState,
} from "./bill-page-logic";

export type Send = (body: unknown, notice: string) => void;

export function PayPanel({ account, bill, busy, onSend }: { account: PageAccount; bill: Bill; busy: boolean; onSend: Send }) {
  const balances = useBalances(account);
  const loading = balances.data === null && balances.isLoading;
  const locations = (balances.data?.locations ?? []).filter((l) => l.currency === bill.currency) as { id: string; label: string; balance_minor?: number }[];
  const [form, setForm] = useState<PayState>(() => ({ amount: amountInputText(bill.balance_due_minor, bill.currency), accountId: "", day: today(), withhold: true }));
  const f = payFigures(bill, form);
  const code = bill.currency.toUpperCase();
  return (
    <form
      className="vek-bill-panel"
      aria-label="Pay"
      onSubmit={(e) => {
        e.preventDefault();
        if (!busy && canPay(form, f)) onSend(payBody(bill, form), paidNotice(bill, f));
      }}
    >
      <label>
        {F.payAmount(code)}
        <input inputMode="decimal" value={form.amount} onChange={(e) => setForm({ ...form, amount: e.target.value })} />
      </label>
      <label>
        {F.from}
        <select value={form.accountId} onChange={(e) => setForm({ ...form, accountId: e.target.value })}>
          <option value="">{loading ? F.loading : F.chooseAccount}</option>
          {locations.map((l) => (
            <option key={l.id} value={l.id}>
              {`${l.label} · ${formatMoneyMinor(l.balance_minor ?? 0, bill.currency)}`}
            </option>
          ))}
        </select>
      </label>
      <label>
        {F.paidOn}
        <input type="date" value={form.day} onChange={(e) => setForm({ ...form, day: e.target.value })} />
      </label>
      {bill.wht_rate_pct ? (
        <label className="vek-bill-check">
          <input type="checkbox" checked={form.withhold} onChange={(e) => setForm({ ...form, withhold: e.target.checked })} />
          {withholdLabel(bill, payFigures(bill, { ...form, withhold: true }))}
        </label>
      ) : null}
      <button type="submit" className="vek-primary" disabled={busy || !canPay(form, f)}>
        {busy ? F.paying : F.payButton(money(f.supplierGets, bill))}
      </button>
    </form>
  );
}

export function CancelPanel({ busy, onSend }: { busy: boolean; onSend: Send }) {
  const [reason, setReason] = useState("");
  return (
    <form
      className="vek-bill-panel"
      aria-label={F.cancelTitle}
      onSubmit={(e) => {
        e.preventDefault();
        if (!busy && canCancel(reason)) onSend({ reason: reason.trim() }, "");
      }}
    >
      <h2>{F.cancelTitle}</h2>
      <p className="vek-muted">{F.cancelDetail}</p>
      <label>
        {F.cancelReason}
        <input autoFocus value={reason} onChange={(e) => setReason(e.target.value)} />
      </label>
      <button type="submit" className="vek-bill-danger" disabled={busy || !canCancel(reason)}>
        {F.cancelButton}
      </button>
    </form>
  );
}

export function CreditPanel({ bill, busy, onSend }: { bill: Bill; busy: boolean; onSend: Send }) {
  const [form, setForm] = useState<CreditState>({ amount: "", reason: "", reference: "" });
  const ok = canCredit(bill, form);
  return (
    <form
      className="vek-bill-panel"
      aria-label={F.creditTitle}
      onSubmit={(e) => {
        e.preventDefault();
        if (!busy && ok) onSend(creditBody(bill, form), "");
      }}
    >
      <h2>{F.creditTitle}</h2>
      <p className="vek-muted">{creditDetail(bill)}</p>
      <label>
        {F.creditAmount(bill.currency.toUpperCase())}
        <input autoFocus inputMode="decimal" value={form.amount} onChange={(e) => setForm({ ...form, amount: e.target.value })} />
      </label>
      <label>
        {F.creditReason}
        <input value={form.reason} onChange={(e) => setForm({ ...form, reason: e.target.value })} />
      </label>
      <label>
        {F.creditReference}
        <input value={form.reference} onChange={(e) => setForm({ ...form, reference: e.target.value })} />
      </label>
      <button type="submit" className="vek-primary" disabled={busy || !ok}>
        {F.creditButton}
      </button>
    </form>
  );
}
