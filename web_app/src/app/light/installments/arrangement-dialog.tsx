// One arrangement: its figures, its terms (editable), a payment to record,
// the payments so far, and closing or reopening it.
import { useId, useState } from "react";
import { Modal, ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { amountInputText, formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import { useBalances, useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite, WAITS_TEXT } from "@web/lib/page-kit/write";
import { closeArrangement, editArrangement, recordPayment, reopenArrangement } from "./api";
import type { Arrangement } from "./installment-types";
import {
  closedText,
  dayOf,
  editBody,
  editCheck,
  halfOf,
  mediumDate,
  paidPercent,
  payBody,
  payCheck,
  paymentLine,
  todayUtc,
  type EditForm,
  type PayForm,
} from "./installments-logic";
import { DIALOG as T, STATUS_WORDS } from "./installments-texts";

export function ArrangementDialog({ account, id, startEditing, waiting, onChanged, onPrint, onClose }: {
  account: PageAccount;
  id: string;
  startEditing: boolean;
  waiting: boolean;
  onChanged: (notice: string | null) => void;
  onPrint: (a: Arrangement) => void;
  onClose: () => void;
}) {
  const titleId = useId();
  const one = useBusinessData<Arrangement>(account, `/installments/${encodeURIComponent(id)}`);
  const a = one.data;
  const [editing, setEditing] = useState(startEditing);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [error, setError] = useState<string | null>(null);
  const locations = useBalances(account).data?.locations ?? [];
  const accounts = locations.filter((l) => l.type !== "receivable");

  const done = (notice: string | null) => {
    setError(null);
    one.reload();
    onChanged(notice);
  };
  const act = async (send: () => ReturnType<typeof reopenArrangement>, saved: string) => {
    const out = await runWrite(send, { failed: T.actionFailed });
    if (out.kind === "failed") {
      setError(out.error);
      throw new Error(out.error);
    }
    done(out.kind === "queued" ? out.notice : saved);
  };
  const closeIt = () =>
    setAsk({
      title: T.closeTitle,
      detail: T.closeDetail,
      reason: { label: T.why, placeholder: T.whyPlaceholder, optional: true },
      confirmLabel: T.close,
      danger: true,
      onConfirm: (reason) => act(() => closeArrangement(id, reason), T.closed),
    });

  const money = (m: number) => formatMoneyMinor(m, a?.currency ?? "UGX");
  const closed = a ? closedText(a) : null;
  const payments = a?.payments ?? [];
  const canPay = a !== null && !editing && a.status !== "closed" && a.remaining_minor > 0;

  return (
    <Modal titleId={titleId} onDismiss={onClose} wide>
      <div className="vek-ins-dialog">
        <header className="vek-ins-dialog-head">
          <div>
            <div className="vek-ins-kicker">
              {a ? T.head(a.direction) : T.fallbackHead}
              {a ? <span className="vek-ins-status">{STATUS_WORDS[a.status]}</span> : null}
            </div>
            <h2 id={titleId}>{a ? a.counterparty_name : T.loadingName}</h2>
            {a ? (
              <p className="vek-muted">{T.summary(money(a.remaining_minor), money(a.expected_total_minor), paidPercent(a.paid_minor, a.expected_total_minor))}</p>
            ) : null}
          </div>
          <button type="button" aria-label="Close" onClick={onClose}>{T.closeX}</button>
        </header>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        {!a ? (
          one.error && !one.isLoading ? (
            <LoadError error={one.error} isAuthError={one.isAuthError} onRetry={one.reload} what={T.loadWhat} />
          ) : (
            <p role="status">{T.loading}</p>
          )
        ) : (
          <>
            {editing ? (
              <EditTerms
                arrangement={a}
                onCancel={() => setEditing(false)}
                onSaved={(notice) => {
                  setEditing(false);
                  done(notice);
                }}
              />
            ) : null}
            {canPay ? (
              <PaymentForm arrangement={a} accounts={accounts} waiting={waiting} onRecorded={done} />
            ) : null}
            {closed ? <p className="vek-ins-closed">{closed}</p> : null}
            <section aria-label={T.paymentsTitle(a.payment_count)}>
              <h3 className="vek-ins-h3">
                {T.paymentsTitle(a.payment_count)}
                {a.last_payment_at ? <span className="vek-muted">{T.lastPayment(mediumDate(a.last_payment_at))}</span> : null}
              </h3>
              {payments.length === 0 ? (
                <p className="vek-muted">{T.noPayments}</p>
              ) : (
                <ul className="vek-ins-payments">
                  {payments.map((p) => (
                    <li key={p.id}>
                      <strong className={p.is_nullified ? "vek-ins-struck" : undefined}>{formatMoneyMinor(p.amount_minor, p.currency || a.currency)}</strong>
                      <span>{locations.find((l) => l.id === p.money_location_id)?.label ?? ""}</span>
                      <span className="vek-muted">{paymentLine(p)}</span>
                      <PageLink href={`/light/transactions/${encodeURIComponent(p.id)}`}>{T.openEntry}</PageLink>
                    </li>
                  ))}
                </ul>
              )}
            </section>
          </>
        )}
        <footer className="vek-ins-foot">
          {a ? (
            a.status === "closed" ? (
              <button type="button" onClick={() => void act(() => reopenArrangement(id), T.reopened).catch(() => {})}>{T.reopen}</button>
            ) : (
              <button type="button" onClick={closeIt}>{T.close}</button>
            )
          ) : null}
          {a && !editing ? <button type="button" onClick={() => setEditing(true)}>{T.editTerms}</button> : null}
          {a ? <button type="button" onClick={() => onPrint(a)}>{T.print}</button> : null}
          <button type="button" className="vek-primary" onClick={onClose}>{T.done}</button>
        </footer>
      </div>
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </Modal>
  );
}

function EditTerms({ arrangement: a, onCancel, onSaved }: { arrangement: Arrangement; onCancel: () => void; onSaved: (notice: string) => void }) {
  const [f, setF] = useState<EditForm>(() => ({
    name: a.counterparty_name,
    total: amountInputText(a.expected_total_minor, a.currency),
    due: dayOf(a.due_at),
    note: a.note ?? "",
  }));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const save = async () => {
    const problem = editCheck(f, a.currency);
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    const out = await runWrite(() => editArrangement(a.id, editBody(f, a.currency)), { failed: T.saveFailed });
    setBusy(false);
    if (out.kind === "failed") setError(out.error);
    else onSaved(out.kind === "queued" ? out.notice : T.updated(f.name.trim()));
  };
  return (
    <section className="vek-ins-box" aria-label={T.editTitle}>
      <h3 className="vek-ins-h3">{T.editTitle}</h3>
      <label>
        {T.who}
        <input value={f.name} onChange={(e) => setF({ ...f, name: e.target.value })} />
      </label>
      <div className="vek-ins-pair">
        <label>
          {T.total(a.currency)}
          <input inputMode="decimal" value={f.total} onChange={(e) => setF({ ...f, total: e.target.value })} />
        </label>
        <label>
          {T.finishBy}
          <input type="date" value={f.due} onChange={(e) => setF({ ...f, due: e.target.value })} />
        </label>
      </div>
      <label>
        {T.note}
        <input placeholder={T.notePlaceholder} value={f.note} onChange={(e) => setF({ ...f, note: e.target.value })} />
      </label>
      <p className="vek-muted">{T.editHelp}</p>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-ins-foot">
        <button type="button" onClick={onCancel}>{T.cancel}</button>
        <button type="button" className="vek-primary" disabled={busy} onClick={() => void save()}>{busy ? T.saving : T.save}</button>
      </div>
    </section>
  );
}

function PaymentForm({ arrangement: a, accounts, waiting, onRecorded }: {
  arrangement: Arrangement;
  accounts: ReadonlyArray<{ id: string; label: string; currency: string }>;
  waiting: boolean;
  onRecorded: (notice: string) => void;
}) {
  const [f, setF] = useState<PayForm>(() => ({ amount: "", accountId: "", day: todayUtc(new Date()), note: "" }));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const accountId = accounts.some((l) => l.id === f.accountId) ? f.accountId : (accounts[0]?.id ?? "");
  const form = { ...f, accountId };
  const half = halfOf(a.remaining_minor);
  const money = (m: number) => formatMoneyMinor(m, a.currency);
  const record = async () => {
    if (busy || waiting) return;
    const problem = payCheck(form, a.currency);
    if (problem) {
      setError(problem);
      return;
    }
    setBusy(true);
    const out = await runWrite(() => recordPayment(a.id, payBody(form, a.currency, new Date())), { failed: T.payFailed });
    setBusy(false);
    if (out.kind === "failed") {
      setError(out.error);
      return;
    }
    setF({ amount: "", accountId, day: todayUtc(new Date()), note: "" });
    setError(null);
    onRecorded(out.kind === "queued" ? out.notice : T.recorded(money(payBody(form, a.currency, new Date()).amount_minor), a.counterparty_name));
  };
  return (
    <section className="vek-ins-box" aria-label={T.payTitle}>
      <h3 className="vek-ins-h3">{T.payTitle}</h3>
      <div className="vek-ins-quick">
        <button type="button" onClick={() => setF({ ...f, amount: amountInputText(a.remaining_minor, a.currency) })}>{T.full(money(a.remaining_minor))}</button>
        {half !== null ? <button type="button" onClick={() => setF({ ...f, amount: amountInputText(half, a.currency) })}>{T.half}</button> : null}
      </div>
      <div className="vek-ins-pair vek-ins-three">
        <label>
          {T.amount(a.currency)}
          <input
            inputMode="decimal"
            placeholder={T.upTo(money(a.remaining_minor))}
            value={f.amount}
            onChange={(e) => setF({ ...f, amount: e.target.value })}
            onKeyDown={(e) => {
              if (e.key === "Enter") void record();
            }}
          />
        </label>
        <label>
          {T.account}
          <select value={accountId} onChange={(e) => setF({ ...f, accountId: e.target.value })}>
            {accounts.map((l) => (
              <option key={l.id} value={l.id}>{`${l.label} (${l.currency})`}</option>
            ))}
          </select>
        </label>
        <label>
          {T.date}
          <input type="date" value={f.day} onChange={(e) => setF({ ...f, day: e.target.value })} />
        </label>
      </div>
      <input aria-label="Payment note" placeholder={T.payNotePlaceholder} value={f.note} onChange={(e) => setF({ ...f, note: e.target.value })} />
      <p className="vek-muted">{T.booked(a.direction, wordsForCode(a.category_code))}</p>
      {waiting ? <p className="vek-ins-waiting">{WAITS_TEXT}</p> : null}
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-ins-foot">
        <button type="button" className="vek-primary" disabled={busy || waiting} onClick={() => void record()}>{busy ? T.recording : T.addPayment}</button>
      </div>
    </section>
  );
}
