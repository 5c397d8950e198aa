// Adding a supplier, or the contact details and terms of one.
import { useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { outcomeText, runWrite } from "@web/lib/page-kit/write";
import { createSupplier, patchSupplier } from "./api";
import { createBody, detailsBody, dialogTitle, fieldsOf, NOTICES, TEXT, type SupplierFields, type SupplierSummary } from "./suppliers-logic";

const FIELDS: { key: keyof SupplierFields; label: string; placeholder?: string; type?: string; hint?: string }[] = [
  { key: "contact_person", label: "Contact person" },
  { key: "phone", label: "Phone", placeholder: TEXT.phonePlaceholder, type: "tel" },
  { key: "email", label: "Email", type: "email" },
  { key: "terms", label: "Payment terms (days)", hint: TEXT.termsHint },
];

// `supplier` null adds a new one; one without an id is a name found only on bills.
export function SupplierDialog({ supplier, onClose, onSaved }: { supplier: SupplierSummary | null; onClose: () => void; onSaved: (notice: string) => void }) {
  const [fields, setFields] = useState<SupplierFields>(() => fieldsOf(supplier));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const isNew = supplier === null;

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    setSaving(true);
    setError(null);
    const id = supplier?.supplier_id ?? null;
    const outcome = await runWrite(
      () => (id ? patchSupplier(id, detailsBody(fields)) : createSupplier(createBody(isNew ? fields : { ...fields, name: supplier.supplier_name }))),
      { failed: TEXT.didNotSave },
    );
    setSaving(false);
    if (outcome.kind === "failed") setError(outcome.error);
    else onSaved(outcomeText(outcome, isNew ? NOTICES.added(fields.name.trim()) : NOTICES.saved));
  };

  return (
    <ModalDialog title={dialogTitle(supplier)} onClose={onClose}>
      <form className="vek-sup-form" onSubmit={(e) => void submit(e)} noValidate>
        {isNew ? (
          <label>
            <span>Name</span>
            <input autoFocus value={fields.name} placeholder="Who you buy from" onChange={(e) => setFields({ ...fields, name: e.target.value })} />
          </label>
        ) : null}
        {FIELDS.map((f) => (
          <div key={f.key} className="vek-sup-field">
            <label>
              <span>{f.label}</span>
              <input
                type={f.type ?? "text"}
                autoFocus={!isNew && f.key === "contact_person"}
                value={fields[f.key]}
                placeholder={f.placeholder}
                onChange={(e) => setFields({ ...fields, [f.key]: e.target.value })}
              />
            </label>
            {f.hint ? <small className="vek-muted">{f.hint}</small> : null}
          </div>
        ))}
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-sup-buttons">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? "Saving…" : "Save"}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
