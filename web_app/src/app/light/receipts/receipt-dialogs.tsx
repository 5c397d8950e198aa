// The receipt panel's dialogs: edit its details, change its money, void it.
import { useEffect, useReducer, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { currencyDecimals, localDay, readTime } from "@web/lib/page-helpers";
import * as api from "./api";
import { LineEditor } from "./line-editor";
import { failText } from "./receipt-output";
import type { Preview, Receipt } from "./receipt-types";
import { changeMoneyReducer, initialChangeMoney } from "./change-money-state";
import { canConfirm, correctionBody, detailsBody, type CustomerFields } from "./receipts-logic";
import { DIALOGS as T } from "./receipts-texts";

function fieldsOf(r: Receipt): CustomerFields {
  return { name: r.customer_name ?? "", phone: r.customer_phone ?? "", email: r.customer_email ?? "", notes: r.notes ?? "" };
}

export function EditDetails({ receipt, onClose, onSaved }: { receipt: Receipt; onClose: () => void; onSaved: () => void }) {
  const [f, setF] = useState(fieldsOf(receipt));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const lock = receipt.is_fiscal;
  const save = async () => {
    setBusy(true);
    try {
      await api.patchReceipt(receipt.id, detailsBody(receipt, f), "may-queue");
      onSaved();
    } catch (e) {
      setError(failText(e, T.couldNotSave));
    } finally {
      setBusy(false);
    }
  };
  return (
    <ModalDialog title={T.editTitle(receipt.display_number)} onClose={onClose} wide>
      <div className="vek-rc-dialog">
        <p className="vek-muted">{T.editIntro}</p>
        {lock ? <p>{T.editLocked}</p> : null}
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <label>{T.customer} <input disabled={lock} value={f.name} onChange={(e) => setF({ ...f, name: e.target.value })} /></label>
        <label>{T.phone} <input disabled={lock} value={f.phone} onChange={(e) => setF({ ...f, phone: e.target.value })} /></label>
        <label>{T.email} <input disabled={lock} value={f.email} onChange={(e) => setF({ ...f, email: e.target.value })} /></label>
        <label>{T.note} <textarea value={f.notes} onChange={(e) => setF({ ...f, notes: e.target.value })} /></label>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{T.cancel}</button>
          <button type="button" className="vek-primary" disabled={busy} onClick={() => void save()}>{busy ? T.saving : T.save}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}

function EffectsList({ preview, title }: { preview: Preview; title: string }) {
  return (
    <>
      <p>{title}</p>
      <ul>
        {preview.effects.map((e) => (
          <li key={e}>{e}</li>
        ))}
      </ul>
    </>
  );
}

export function ChangeMoney({ receipt, onClose, onDone }: { receipt: Receipt; onClose: () => void; onDone: (id: string) => void }) {
  const originalDay = (() => {
    const t = readTime(receipt.issued_at);
    return t ? localDay(t) : "";
  })();
  const [s, dispatch] = useReducer(changeMoneyReducer, null, () => initialChangeMoney(receipt, currencyDecimals(receipt.currency), originalDay));
  const { rows, day, accounts, accountId, reason, preview, ticked, busy, error } = s;
  const setBusy = (b: boolean) => dispatch({ type: "busy", busy: b });
  const setError = (e: string) => dispatch({ type: "error", error: e });
  const setPreview = (p: Preview | null) => dispatch({ type: "preview", preview: p });
  useEffect(
    () =>
      void api.balances().then(
        (b) => dispatch({ type: "accounts", accounts: (b.locations ?? []).filter((l) => l.currency === receipt.currency && l.type !== "receivable") }),
        () => dispatch({ type: "accounts", accounts: [] }),
      ),
    [receipt.currency],
  );
  const body = () => correctionBody({ rows, currency: receipt.currency, day, originalDay, accountId: accountId || null, reason }, currencyDecimals);
  const check = async () => {
    setBusy(true);
    try {
      setPreview(await api.correctionPreview(receipt.id, body()));
    } catch (e) {
      setError(failText(e, T.couldNotCheck));
    } finally {
      setBusy(false);
    }
  };
  const change = async () => {
    setBusy(true);
    try {
      const a = await api.correctReceipt(receipt.id, body());
      onDone(a.id);
    } catch (e) {
      setError(failText(e, T.changeFailed));
    } finally {
      setBusy(false);
    }
  };
  return (
    <ModalDialog title={T.moneyTitle(receipt.display_number)} onClose={onClose} wide>
      <div className="vek-rc-dialog">
        <p className="vek-muted">{T.moneyIntro}</p>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <LineEditor rows={rows} currency={receipt.currency} products={[]} onChange={(v) => dispatch({ type: "edit", field: "rows", value: v })} />
        <div className="vek-row vek-wrap">
          <label>{T.date} <input type="date" value={day} onChange={(e) => dispatch({ type: "edit", field: "day", value: e.target.value })} /></label>
          <label>
            {T.paidInto}{" "}
            <select value={accountId} onChange={(e) => dispatch({ type: "edit", field: "accountId", value: e.target.value })}>
              <option value="">{T.asItWas}</option>
              {accounts.map((a) => (
                <option key={a.id} value={a.id}>{a.label}</option>
              ))}
            </select>
          </label>
        </div>
        <label>
          <input aria-label={T.why} placeholder={T.moneyWhy} value={reason} onChange={(e) => dispatch({ type: "edit", field: "reason", value: e.target.value })} />
        </label>
        {preview === null ? (
          <footer className="vek-row vek-end">
            <button type="button" onClick={onClose}>{T.cancel}</button>
            <button type="button" disabled={busy} onClick={() => void check()}>{busy ? T.checking : T.seeChanges}</button>
          </footer>
        ) : !preview.allowed ? (
          <>
            <p>{preview.blocker}</p>
            <button type="button" onClick={onClose}>{T.close}</button>
          </>
        ) : (
          <>
            <EffectsList preview={preview} title={T.thisWill} />
            <label>
              <input type="checkbox" checked={ticked} onChange={(e) => dispatch({ type: "tick", ticked: e.target.checked })} />{T.moneyUnderstand}
            </label>
            {reason.trim().length < 3 ? <p className="vek-muted">{T.sayWhy}</p> : null}
            <footer className="vek-row vek-end">
              <button type="button" onClick={() => setPreview(null)}>{T.back}</button>
              <button type="button" className="vek-primary" disabled={busy || !canConfirm(ticked, reason)} onClick={() => void change()}>
                {busy ? T.changing : T.makeChange}
              </button>
            </footer>
          </>
        )}
      </div>
    </ModalDialog>
  );
}

export function VoidDialog({ receipt, onClose, onDone }: { receipt: Receipt; onClose: () => void; onDone: () => void }) {
  const [preview, setPreview] = useState<Preview | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [reason, setReason] = useState("");
  const [ticked, setTicked] = useState(false);
  const [busy, setBusy] = useState(false);
  useEffect(() => void api.voidPreview(receipt.id).then(setPreview, () => setError(T.couldNotCheck)), [receipt.id]);
  const go = async () => {
    setBusy(true);
    try {
      await api.voidReceipt(receipt.id, reason);
      onDone();
    } catch (e) {
      setError(failText(e, T.voidFailed));
    } finally {
      setBusy(false);
    }
  };
  return (
    <ModalDialog title={T.voidTitle(receipt.display_number)} onClose={onClose} wide>
      <div className="vek-rc-dialog">
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        {preview === null && !error ? <p>{T.checking}</p> : null}
        {preview && !preview.allowed ? (
          <>
            <p>{preview.blocker}</p>
            <button type="button" onClick={onClose}>{T.close}</button>
          </>
        ) : null}
        {preview?.allowed ? (
          <>
            <EffectsList preview={preview} title={T.voidingWill} />
            <input aria-label={T.why} placeholder={T.voidWhy} value={reason} onChange={(e) => setReason(e.target.value)} />
            <label>
              <input type="checkbox" checked={ticked} onChange={(e) => setTicked(e.target.checked)} />{T.voidUnderstand}
            </label>
            <footer className="vek-row vek-end">
              <button type="button" onClick={onClose}>{T.cancel}</button>
              <button type="button" className="vek-danger" disabled={busy || !canConfirm(ticked, reason)} onClick={() => void go()}>
                {busy ? T.voiding : T.voidIt}
              </button>
            </footer>
          </>
        ) : null}
      </div>
    </ModalDialog>
  );
}
