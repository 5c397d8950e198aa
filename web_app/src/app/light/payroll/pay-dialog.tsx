// Paying a run: prepared once on opening, then each rail's section, the
// files, confirming with an account, and what is already paid.
import { useEffect, useRef, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { formatMoneyMinor, relativeTimeText } from "@web/lib/page-helpers";
import { saveBlob } from "@web/lib/page-kit/api-file";
import { errorText, isNoConnection, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import * as api from "./api";
import {
  confirmable,
  confirmQuestion,
  FILE_BUTTON,
  PAYING as P,
  PAYOUT_STATUS,
  payoutWhere,
  SECTIONS,
  sectionPayouts,
  sum,
  toPayLines,
  WALLET_RAILS,
  type Payout,
  type PayoutState,
} from "./paying-logic";
import { payoutFileName } from "./payroll-logic";
import { AccountSelect, type Account } from "./account-select";

interface Props {
  runId: string;
  label: string;
  accounts: Account[] | null;
  onChanged: () => void;
  onRecordWhole: (state: PayoutState) => void;
  onClose: () => void;
}

const failText = (e: unknown) => (isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, "That did not work."));

export function PayDialog({ runId, label, accounts, onChanged, onRecordWhole, onClose }: Props) {
  const [state, setState] = useState<PayoutState | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const asked = useRef(false);

  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    api.preparePayouts(runId).then(setState, (e: unknown) => setError(failText(e)));
  }, [runId]);

  // One call at a time; the answer is the new state of the run's payouts.
  const act = async (send: () => Promise<PayoutState>, done: (s: PayoutState) => string): Promise<boolean> => {
    if (busy) return false;
    setBusy(true);
    setError(null);
    setNotice(null);
    try {
      const s = await send();
      setState(s);
      setNotice(done(s));
      onChanged();
      return true;
    } catch (e) {
      setError(failText(e));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const download = async (kind: "bank" | "momo") => {
    setError(null);
    try {
      const { blob, disposition } = await api.payoutFile(runId, kind);
      saveBlob(blob, payoutFileName(disposition, kind));
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, P.fileFailed));
    }
  };

  const currency = state?.currency ?? "";
  const wallet = state ? state.payouts.filter((p) => WALLET_RAILS.has(p.rail)) : [];
  const paid = state ? state.payouts.filter((p) => p.status === "paid") : [];

  return (
    <ModalDialog title={P.title(state?.label ?? label)} onClose={onClose} wide>
      <div className="vek-pr-dialog">
        <p className="vek-muted">{P.intro}</p>
        {error ? <p className="vek-danger" role="alert">{error}</p> : null}
        {notice ? <p className="vek-pr-notice" role="status">{notice}</p> : null}
        {!state ? (
          error ? null : <p>{P.getting}</p>
        ) : (
          <>
            <ul className="vek-pr-topay">
              {toPayLines(state).map((t) => (
                <li key={t}>{t}</li>
              ))}
            </ul>
            {wallet.some((p) => p.status !== "paid") ? (
              <section className="vek-pr-rail">
                <h3>{P.walletTitle}</h3>
                <p className="vek-muted">{P.walletText}</p>
                {wallet.filter((p) => p.status !== "failed" && p.status !== "paid").map((p) => (
                  <PayoutRow key={p.id} p={p} busy={busy} act={act} />
                ))}
                <div className="vek-pr-row-actions">
                  {(() => {
                    const ready = wallet.filter((p) => p.status === "ready");
                    return ready.length > 0 ? (
                      <button type="button" className="vek-primary" disabled={busy || !state.can_pay} onClick={() => void act(() => api.sendPayouts(runId), () => P.notices.sent(ready.length))}>
                        {P.send(ready.length, formatMoneyMinor(sum(ready), currency))}
                      </button>
                    ) : null;
                  })()}
                  {wallet.some((p) => p.status === "sent") ? (
                    <button type="button" disabled={busy} onClick={() => void act(() => api.refreshPayouts(runId), () => P.notices.checked)}>
                      {P.checkArrived}
                    </button>
                  ) : null}
                </div>
                {wallet.some((p) => p.status === "failed") ? (
                  <>
                    <h4>{P.didNotGo}</h4>
                    {wallet.filter((p) => p.status === "failed").map((p) => (
                      <PayoutRow key={p.id} p={p} busy={busy} act={act} />
                    ))}
                  </>
                ) : null}
              </section>
            ) : null}
            {SECTIONS.map((s) => {
              const list = sectionPayouts(state, s);
              if (list.length === 0) return null;
              const toConfirm = confirmable(list);
              return (
                <section key={s.title} className="vek-pr-rail" aria-label={s.title}>
                  <h3>{s.title}</h3>
                  <p className="vek-muted">{s.text}</p>
                  {list.map((p) => (
                    <PayoutRow key={p.id} p={p} busy={busy} act={act} />
                  ))}
                  <div className="vek-pr-row-actions">
                    {s.file && toConfirm.length > 0 ? (
                      <button type="button" onClick={() => void download(s.file!)}>
                        {FILE_BUTTON[s.file]}
                      </button>
                    ) : null}
                    {toConfirm.length > 0 ? (
                      <ConfirmPaid
                        list={toConfirm}
                        currency={currency}
                        accounts={accounts}
                        disabled={busy || !state.can_pay}
                        onConfirm={(account, note) =>
                          act(() => api.confirmPayouts(runId, toConfirm.map((p) => p.id), account, note), () => P.notices.confirmed(toConfirm.length))
                        }
                      />
                    ) : null}
                  </div>
                </section>
              );
            })}
            {paid.length + state.paid_outside.length > 0 ? (
              <details className="vek-pr-paid">
                <summary>{P.paidFolded(paid.length + state.paid_outside.length)}</summary>
                <ul>
                  {paid.map((p) => (
                    <li key={p.id}>
                      <span>{`${p.employee_name} · ${p.rail_words} · ${relativeTimeText(p.paid_at)}`}</span>
                      <span>{formatMoneyMinor(p.amount_minor, p.currency)}</span>
                    </li>
                  ))}
                  {state.paid_outside.map((o) => (
                    <li key={o.line_id}>
                      <span>{`${o.employee_name} ${P.recordedPaid}`}</span>
                      <span>{formatMoneyMinor(o.amount_minor, currency)}</span>
                    </li>
                  ))}
                </ul>
              </details>
            ) : null}
            <footer className="vek-pr-foot">
              <p className="vek-muted">
                {state.live_providers.length === 0 ? P.noProviders : null}
                {P.paidOutside}
              </p>
              <button type="button" onClick={() => onRecordWhole(state)}>
                {P.recordWhole}
              </button>
            </footer>
          </>
        )}
        <div className="vek-pr-row-actions">
          <button type="button" onClick={onClose}>
            {P.close}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}

function PayoutRow({ p, busy, act }: { p: Payout; busy: boolean; act: (send: () => Promise<PayoutState>, done: (s: PayoutState) => string) => Promise<boolean> }) {
  const [failing, setFailing] = useState(false);
  const [reason, setReason] = useState("");
  return (
    <div className="vek-pr-payout">
      <div>
        <strong>{p.employee_name}</strong>
        <span className="vek-muted">{payoutWhere(p)}</span>
        {p.failure_reason ? <div className="vek-danger">{p.failure_reason}</div> : null}
        {p.rail === "manual" ? (
          <div>
            <PageLink href={`/light/people/${encodeURIComponent(p.employee_id)}`}>{P.addAccount}</PageLink>
          </div>
        ) : null}
      </div>
      <span className="vek-num">{formatMoneyMinor(p.amount_minor, p.currency)}</span>
      <span className="vek-pr-state">{PAYOUT_STATUS[p.status]}</span>
      {p.status === "failed" ? (
        <button type="button" disabled={busy} onClick={() => void act(() => api.retryPayout(p.id), () => P.notices.retried(p.employee_name))}>
          {P.tryAgain}
        </button>
      ) : p.status === "ready" || p.status === "sent" ? (
        failing ? (
          <span className="vek-pr-fail">
            <input aria-label={P.whatWentWrong} placeholder={P.whatWentWrong} value={reason} onChange={(e) => setReason(e.target.value)} />
            <button
              type="button"
              disabled={busy || reason.trim().length < 3}
              onClick={() => void act(() => api.failPayout(p.id, reason.trim()), () => P.notices.failed(p.employee_name)).then((ok) => ok && setFailing(false))}
            >
              {P.save}
            </button>
          </span>
        ) : (
          <button type="button" onClick={() => setFailing(true)}>
            {P.itFailed}
          </button>
        )
      ) : (
        <span />
      )}
    </div>
  );
}

function ConfirmPaid({ list, currency, accounts, disabled, onConfirm }: {
  list: Payout[];
  currency: string;
  accounts: Account[] | null;
  disabled: boolean;
  onConfirm: (account: string, note: string) => Promise<boolean>;
}) {
  const [asking, setAsking] = useState(false);
  const [account, setAccount] = useState("");
  const [note, setNote] = useState("");
  if (!asking) {
    return (
      <button type="button" className="vek-primary" disabled={disabled} onClick={() => setAsking(true)}>
        {P.confirmPaid(list.length)}
      </button>
    );
  }
  return (
    <div className="vek-pr-confirm">
      <p>{confirmQuestion(list, currency)}</p>
      <AccountSelect label={P.chooseAccount} accounts={accounts} value={account} onChange={setAccount} />
      <label className="vek-kit-field">
        {P.reference}
        <input value={note} onChange={(e) => setNote(e.target.value)} />
      </label>
      <button type="button" className="vek-primary" disabled={disabled || account === ""} onClick={() => void onConfirm(account, note).then((ok) => ok && setAsking(false))}>
        {P.confirmPaid(list.length)}
      </button>
    </div>
  );
}
