// Adding or editing one customer in a dialog.
import { useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { createCustomer, patchCustomer } from "./api";
import { DID_NOT_SAVE, FORM as T, NAME_NEEDED, savedNotice } from "./customers-texts";
import { formBody, formValues, type CustomerRow, type FormValues } from "./sheet";

const FIELDS: Array<{ key: keyof FormValues; label: string; placeholder?: string; long?: boolean }> = [
  { key: "name", label: T.name },
  { key: "phone", label: T.phone, placeholder: T.optional },
  { key: "email", label: T.email, placeholder: T.optional },
  { key: "tin", label: T.tin, placeholder: T.tinPlaceholder },
  { key: "address", label: T.address, placeholder: T.optional },
  { key: "notes", label: T.notes, placeholder: T.notesPlaceholder, long: true },
];

export function CustomerForm({ customer, onClose, onSaved }: {
  customer: CustomerRow | null;
  onClose: () => void;
  // the notice to show once the form is gone
  onSaved: (notice: string) => void;
}) {
  const [values, setValues] = useState<FormValues>(() => formValues(customer));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const body = formBody(values);
    if (!body) {
      setError(NAME_NEEDED);
      return;
    }
    setSaving(true);
    setError(null);
    const outcome = await runWrite(() => (customer ? patchCustomer(customer.id, body) : createCustomer(body)), { failed: DID_NOT_SAVE });
    setSaving(false);
    if (outcome.kind === "failed") setError(outcome.error);
    else onSaved(outcome.kind === "queued" ? outcome.notice : savedNotice(body.name, !customer));
  };

  return (
    <ModalDialog title={customer ? customer.name : T.newTitle} onClose={onClose} wide>
      <p className="vek-muted vek-cus-esc">{T.escToClose}</p>
      <form className="vek-cus-form" onSubmit={(e) => void submit(e)} noValidate>
        {FIELDS.map((f) => (
          <label key={f.key} className={f.long ? "vek-cus-wide" : undefined}>
            <span>{f.label}</span>
            {f.long ? (
              <textarea value={values[f.key]} placeholder={f.placeholder} rows={3} onChange={(e) => setValues({ ...values, [f.key]: e.target.value })} />
            ) : (
              <input
                value={values[f.key]}
                placeholder={f.placeholder}
                autoFocus={f.key === "name"}
                type={f.key === "email" ? "email" : f.key === "phone" ? "tel" : "text"}
                onChange={(e) => setValues({ ...values, [f.key]: e.target.value })}
              />
            )}
          </label>
        ))}
        {error ? (
          <p role="alert" className="vek-danger vek-cus-wide">
            {error}
          </p>
        ) : null}
        <div className="vek-row vek-cus-buttons vek-cus-wide">
          <button type="button" onClick={onClose}>
            {T.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? T.saving : customer ? T.saveChanges : T.add}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
