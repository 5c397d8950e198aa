// The entry dialog: give credit, record a payment, or write off / adjust, for
// a chosen or a new customer; and the edit of an entry.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { BALANCES_PATH, useBusinessData, type MoneyLocation, type PageAccount } from "@web/lib/page-kit/data";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { runWrite, type WriteOutcome } from "@web/lib/page-kit/write";
import { amountInputText, amountText as plainMoney, localDay } from "@web/lib/page-helpers";
import { addEntry, createCustomer, editEntry, setLimit } from "./api";
import {
  editEntryBody, halfOf, isOwing, limitMinor, limitWarning, money, newEntryBody, readEntryAmount, shownDescription, startsAsIncrease, type EntryForm,
} from "./credit-logic";
import type { PaidReceipt } from "./credit-printables";
import { DIALOG, PANEL } from "./credit-texts";
import type { CreditAccount, CreditEntry, EntryAnswer, EntryType } from "./credit-types";

export interface DialogStart {
  type: EntryType;
  // the expanded customer, when there is one
  customerId: string | null;
  edit: CreditEntry | null;
}

export interface Saved {
  customerId: string;
  payment: PaidReceipt | null;
  notice: string | null;
}

type BalanceLocation = MoneyLocation & { balance_minor?: number };

const KINDS: EntryType[] = ["credit", "payment", "adjustment"];

function firstChoice(accounts: readonly CreditAccount[], preset: string | null): string {
  if (preset && accounts.some((a) => a.customer_id === preset)) return preset;
  return (accounts.find(isOwing) ?? accounts[0])?.customer_id ?? "";
}

export function EntryDialog({ start, accounts, account, pageCur, onClose, onSaved, onError }: {
  start: DialogStart;
  accounts: readonly CreditAccount[];
  account: PageAccount;
  pageCur: string;
  onClose: () => void;
  onSaved: (saved: Saved) => void;
  onError: (text: string) => void;
}) {
  const edit = start.edit;
  const [type, setType] = useState<EntryType>(start.type);
  const [chosen, setChosen] = useState(() => (edit ? (start.customerId ?? "") : firstChoice(accounts, start.customerId)));
  const [isNew, setIsNew] = useState(!edit && accounts.length === 0);
  const [newName, setNewName] = useState("");
  const [newPhone, setNewPhone] = useState("");
  const [newLimit, setNewLimit] = useState("");
  const [increase, setIncrease] = useState(() => !!edit && startsAsIncrease(edit));
  const customer = isNew ? null : (accounts.find((a) => a.customer_id === chosen) ?? null);
  const currency = edit?.currency || customer?.currency || pageCur;
  const [amountText, setAmountText] = useState(() => (edit ? amountInputText(edit.amount_minor, edit.currency || currency) : ""));
  const [description, setDescription] = useState(() => shownDescription(edit?.description));
  const [reference, setReference] = useState(edit?.reference ?? "");
  const [day, setDay] = useState(() => localDay(edit ? new Date(edit.occurred_at) : new Date()));
  const [locationId, setLocationId] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  // The customer this dialog already created: a retry after a refused entry goes on with it.
  const [created, setCreated] = useState<{ id: string; name: string } | null>(null);

  const newPayment = !edit && type === "payment";
  const balances = useBusinessData<{ locations?: BalanceLocation[] }>(account, newPayment ? BALANCES_PATH : null);
  const locations = (balances.data?.locations ?? []).filter((l) => l.type !== "receivable");
  const amount = readEntryAmount(amountText, currency);
  const warning = type === "credit" && customer ? limitWarning(customer.customer_name, customer.credit_limit_minor, customer.balance_minor, Math.max(0, amount), currency) : null;
  const title = edit ? DIALOG.titles.edit : DIALOG.titles[type];

  const save = async () => {
    setError(null);
    if (amount <= 0) return setError(DIALOG.badAmount);
    if (!edit && isNew && newName.trim() === "") return setError(DIALOG.noName);
    if (!edit && isNew && amountUnread(newLimit, currency)) return setError(AMOUNT_NOT_READ);
    setSaving(true);
    let customerId: string | null = edit ? start.customerId : isNew ? null : customer?.customer_id ?? null;
    let name = customer?.customer_name ?? newName.trim();
    if (!edit && isNew && created) {
      customerId = created.id;
      name = created.name;
    } else if (!edit && isNew) {
      const made = await runWrite(() => createCustomer(newName.trim(), newPhone.trim() || null), { failed: DIALOG.failed });
      if (made.kind === "failed") {
        setSaving(false);
        return setError(made.error);
      }
      customerId = made.data?.id ?? null;
      name = newName.trim();
      if (customerId) setCreated({ id: customerId, name });
      const limit = limitMinor(newLimit, currency);
      if (customerId && limit !== null) {
        const id = customerId;
        const set = await runWrite(() => setLimit(id, limit), { failed: PANEL.limitFailed });
        if (set.kind === "failed") onError(PANEL.limitFailed);
      }
    }
    if (!customerId) {
      setSaving(false);
      return setError(DIALOG.noCustomer);
    }
    const form: EntryForm = { type, amount_minor: amount, currency, description, reference, day, money_location_id: locationId || null, increase };
    const id = customerId;
    const body = edit ? editEntryBody(form) : newEntryBody(form);
    const out: WriteOutcome<EntryAnswer> = await runWrite(() => (edit ? editEntry(id, edit.id, body) : addEntry(id, body)), { failed: DIALOG.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    const answer = out.data ?? {};
    const old = customer?.balance_minor ?? 0;
    // a receipt only for a payment the server has; a waiting one gets the notice
    const payment: PaidReceipt | null = newPayment && out.kind === "saved"
      ? {
          name,
          phone: customer?.phone ?? (newPhone.trim() || null),
          amount_minor: amount,
          currency,
          previous_minor: old,
          new_minor: typeof answer.balance_minor === "number" ? answer.balance_minor : Math.max(0, old - amount),
          reference: answer.reference ?? (reference.trim() || null),
          occurred_at: answer.occurred_at ?? newEntryBody(form).occurred_at ?? null,
          description: description.trim() || null,
          account: locations.find((l) => l.id === locationId)?.label ?? null,
        }
      : null;
    onSaved({ customerId: id, payment, notice: out.kind === "queued" ? out.notice : null });
  };

  return (
    <ModalDialog title={title} onClose={onClose} wide>
      <div className="vek-cb-dialog">
        <div className="vek-cb-dialog-top">
          <p className="vek-muted">{DIALOG.subtitles[type]}</p>
          <button type="button" className="vek-cb-x" aria-label="Close" onClick={onClose}>
            {DIALOG.close}
          </button>
        </div>
        <div className="vek-kit-tabs" role="tablist" aria-label="Entry kind">
          {KINDS.map((k) => (
            <button key={k} type="button" role="tab" className="vek-kit-tab" aria-selected={type === k} onClick={() => setType(k)}>
              {DIALOG.kinds[k]}
            </button>
          ))}
        </div>
        {edit ? null : isNew ? (
          <fieldset className="vek-cb-new">
            <label>
              {DIALOG.name}
              <input placeholder={DIALOG.namePlaceholder} value={newName} onChange={(e) => setNewName(e.target.value)} />
            </label>
            <label>
              {DIALOG.phone}
              <input placeholder={DIALOG.phonePlaceholder} value={newPhone} onChange={(e) => setNewPhone(e.target.value)} />
            </label>
            <label>
              {DIALOG.limit(currency)}
              <input inputMode="decimal" placeholder={DIALOG.limitPlaceholder} value={newLimit} onChange={(e) => setNewLimit(e.target.value)} />
            </label>
            {accounts.length > 0 ? (
              <button type="button" className="vek-cb-linkish" onClick={() => setIsNew(false)}>
                {DIALOG.pickExisting}
              </button>
            ) : null}
          </fieldset>
        ) : (
          <div className="vek-cb-row">
            <label>
              {DIALOG.customer}
              <select value={chosen} onChange={(e) => setChosen(e.target.value)}>
                {accounts.map((a) => (
                  <option key={a.customer_id} value={a.customer_id}>
                    {DIALOG.owes(a.customer_name, money(a.balance_minor, a.currency), a.credit_limit_minor !== null ? money(a.credit_limit_minor, a.currency) : null)}
                  </option>
                ))}
              </select>
            </label>
            <button type="button" className="vek-cb-linkish" onClick={() => setIsNew(true)}>
              {DIALOG.newCustomer}
            </button>
          </div>
        )}
        {type === "adjustment" ? (
          <label>
            {DIALOG.adjustType}
            <select value={increase ? "increase" : "decrease"} onChange={(e) => setIncrease(e.target.value === "increase")}>
              <option value="decrease">{DIALOG.decrease}</option>
              <option value="increase">{DIALOG.increase}</option>
            </select>
          </label>
        ) : null}
        <label>
          {DIALOG.amount(currency)}
          <span className="vek-cb-row">
            <MoneyInput label={DIALOG.amount(currency)} placeholder={DIALOG.amountPlaceholder} text={amountText} currency={currency} onChange={(r) => setAmountText(r.text)} />
            {type === "payment" && customer && isOwing(customer) ? (
              <>
                <button type="button" onClick={() => setAmountText(amountInputText(customer.balance_minor, currency))}>
                  {DIALOG.full(money(customer.balance_minor, currency))}
                </button>
                <button type="button" onClick={() => setAmountText(amountInputText(halfOf(customer.balance_minor), currency))}>
                  {DIALOG.half}
                </button>
              </>
            ) : null}
          </span>
        </label>
        {warning ? (
          <p className="vek-cb-warn" role="status">
            {warning}
          </p>
        ) : null}
        {newPayment ? (
          <label>
            {DIALOG.landed}
            <select value={locationId} onChange={(e) => setLocationId(e.target.value)}>
              <option value="">{DIALOG.bookOnly}</option>
              {locations.map((l) => (
                <option key={l.id} value={l.id}>
                  {DIALOG.account(l.label, l.currency, plainMoney(l.balance_minor ?? 0, l.currency))}
                </option>
              ))}
            </select>
          </label>
        ) : null}
        <label>
          {DIALOG.textLabels[type]}
          <input placeholder={DIALOG.textPlaceholders[type]} value={description} onChange={(e) => setDescription(e.target.value)} />
        </label>
        <span className="vek-cb-row">
          <label>
            {DIALOG.reference}
            <input placeholder={DIALOG.referencePlaceholder} value={reference} onChange={(e) => setReference(e.target.value)} />
          </label>
          <label>
            {DIALOG.date}
            <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
          </label>
        </span>
        {error ? (
          <p className="vek-cb-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-cb-buttons">
          <button type="button" onClick={onClose}>
            {DIALOG.cancel}
          </button>
          <button type="button" className="vek-primary" disabled={saving} onClick={() => void save()}>
            {saving ? DIALOG.saving : edit ? DIALOG.saves.edit : DIALOG.saves[type]}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
