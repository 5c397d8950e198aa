// The edit dialog of one transaction: every field of the entry, checked
// before it is sent; the answer closes it, a refusal stays in it.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import type { Category, MoneyLocation } from "@web/lib/page-kit/data";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import {
  accountOption,
  categoryOption,
  currencyInput,
  editBody,
  editProblem,
  formFrom,
  SAVE_FAILED,
  switchType,
  transactionPath,
  type EditForm,
  type EntryType,
  type Transaction,
} from "./transaction-logic";

export function EditDialog({ transaction, accounts, categories, onClose, onSaved }: {
  transaction: Transaction;
  accounts: readonly MoneyLocation[];
  categories: Record<EntryType, readonly Category[]>;
  onClose: () => void;
  onSaved: () => void;
}) {
  const [form, setForm] = useState<EditForm>(() => formFrom(transaction));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (patch: Partial<EditForm>) => setForm((f) => ({ ...f, ...patch }));
  const shownCategories = categories[form.type].filter((c) => c.is_active !== false || c.code === form.categoryCode);

  const save = async () => {
    const problem = editProblem(form);
    if (problem) {
      setError(problem);
      return;
    }
    setError(null);
    setSaving(true);
    const out = await runWrite(() => pageWrite(transactionPath(transaction.id), { method: "PATCH", body: editBody(transaction, form), queue: "never" }), {
      failed: SAVE_FAILED,
    });
    setSaving(false);
    if (out.kind === "failed") setError(out.error);
    else onSaved();
  };

  return (
    <ModalDialog title="Edit transaction" onClose={onClose} wide>
      <button type="button" className="vek-tx-x" aria-label="Close" onClick={onClose}>
        ✕
      </button>
      <p className="vek-muted vek-tx-lead">Update amount, category, account, or details directly in VEK.</p>
      <form
        className="vek-tx-form"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <label>
          Type
          <select value={form.type} onChange={(e) => setForm((f) => switchType(f, e.target.value as EntryType, categories[e.target.value as EntryType]))}>
            <option value="income">Money In (Income)</option>
            <option value="expense">Money Out (Expense)</option>
          </select>
        </label>
        <label>
          Currency
          <input value={form.currency} maxLength={5} onChange={(e) => set({ currency: currencyInput(e.target.value) })} />
        </label>
        <label>
          Amount
          <input inputMode="decimal" placeholder="0.00" value={form.amount} onChange={(e) => set({ amount: e.target.value })} />
        </label>
        <label>
          Account / Money Location
          <select value={form.locationId} onChange={(e) => set({ locationId: e.target.value })}>
            <option value="">Select account…</option>
            {accounts.map((l) => (
              <option key={l.id} value={l.id}>
                {accountOption(l)}
              </option>
            ))}
          </select>
        </label>
        <label>
          Category
          <select value={form.categoryCode} onChange={(e) => set({ categoryCode: e.target.value })}>
            <option value="">Select category…</option>
            {shownCategories.map((c) => (
              <option key={c.code} value={c.code}>
                {categoryOption(c)}
              </option>
            ))}
          </select>
        </label>
        <label>
          Date &amp; Time
          <input type="datetime-local" value={form.when} onChange={(e) => set({ when: e.target.value })} />
        </label>
        <label className="vek-tx-wide">
          Who (Counterparty / Client / Vendor)
          <input placeholder="e.g. Mama Grace, Mukwano Industries" value={form.who} onChange={(e) => set({ who: e.target.value })} />
        </label>
        <label className="vek-tx-wide">
          Note / Description
          <textarea rows={2} placeholder="What was this transaction for?" value={form.note} onChange={(e) => set({ note: e.target.value })} />
        </label>
        {error ? (
          <p className="vek-tx-error vek-tx-wide" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-row vek-end vek-tx-wide">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? "Saving…" : "Save changes"}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
