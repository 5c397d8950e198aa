// "Write a purchase order": supplier, lines, delivery day, note and the total
// of exactly what will be sent.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { canWrite, formTotal, newLine } from "./po-logic";
import { FORM } from "./po-texts";
import type { FormLine, OrderDraft, Supplier } from "./po-types";

export function OrderForm({ start, currency, suppliers, saving, error, onClose, onWrite }: {
  start: OrderDraft;
  currency: string;
  // null until the list has come
  suppliers: Supplier[] | null;
  saving: boolean;
  error: string | null;
  onClose: () => void;
  onWrite: (draft: OrderDraft) => void;
}) {
  const [draft, setDraft] = useState<OrderDraft>(start);
  const setLine = (key: string, change: Partial<FormLine>) =>
    setDraft((d) => ({ ...d, lines: d.lines.map((l) => (l.key === key ? { ...l, ...change } : l)) }));
  return (
    <ModalDialog title={FORM.title} onClose={onClose} wide>
      <form
        className="vek-po-dialog"
        onSubmit={(e) => {
          e.preventDefault();
          if (canWrite(draft, currency) && !saving) onWrite(draft);
        }}
      >
        <p className="vek-muted">{FORM.intro}</p>
        <label>
          {FORM.supplier}
          <select value={draft.supplier_id} onChange={(e) => setDraft({ ...draft, supplier_id: e.target.value })}>
            <option value="">{suppliers === null ? FORM.loadingSuppliers : FORM.noSupplier}</option>
            {(suppliers ?? []).map((s) => (
              <option key={s.id} value={s.id}>{s.name}</option>
            ))}
          </select>
        </label>
        <fieldset className="vek-po-lines-edit">
          <legend>{FORM.lines}</legend>
          {draft.lines.map((l, i) => (
            <div key={l.key} className="vek-po-line-edit">
              <input aria-label={`${FORM.item} ${i + 1}`} placeholder={FORM.item} value={l.description} onChange={(e) => setLine(l.key, { description: e.target.value })} />
              <input aria-label={`${FORM.quantity} ${i + 1}`} className="vek-num" inputMode="decimal" value={l.quantity} onChange={(e) => setLine(l.key, { quantity: e.target.value })} />
              <MoneyInput label={`${FORM.price} ${i + 1}`} placeholder={FORM.price} text={l.price} currency={currency} onChange={(r) => setLine(l.key, { price: r.text })} />
              {draft.lines.length > 1 ? (
                <button type="button" aria-label={`${FORM.removeLine} ${i + 1}`} onClick={() => setDraft({ ...draft, lines: draft.lines.filter((x) => x.key !== l.key) })}>×</button>
              ) : null}
            </div>
          ))}
          <button type="button" onClick={() => setDraft({ ...draft, lines: [...draft.lines, newLine()] })}>{FORM.addLine}</button>
        </fieldset>
        <div className="vek-po-two">
          <label>
            {FORM.deliverBy}
            <input type="date" value={draft.deliver_by} onChange={(e) => setDraft({ ...draft, deliver_by: e.target.value })} />
          </label>
          <label>
            {FORM.note}
            <input value={draft.note} onChange={(e) => setDraft({ ...draft, note: e.target.value })} />
          </label>
        </div>
        <p className="vek-po-form-total">
          {FORM.total} <strong>{formatMoneyMinor(formTotal(draft, currency), currency)}</strong>
        </p>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-po-buttons">
          <button type="button" onClick={onClose}>{FORM.cancel}</button>
          <button type="submit" className="vek-primary" disabled={saving || !canWrite(draft, currency)}>{saving ? FORM.saving : FORM.write}</button>
        </div>
      </form>
    </ModalDialog>
  );
}
