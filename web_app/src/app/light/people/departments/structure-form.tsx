// Adding or editing a department or a role.
import { useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { editTitle, formBody, newTitle, TEXT, type KindConfig, type StructureItem } from "./structure-logic";

export function StructureForm({ kind, item, busy, error, onClose, onSave }: {
  kind: KindConfig;
  item: StructureItem | null;
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onSave: (body: Record<string, string | null>) => void;
}) {
  const [label, setLabel] = useState(item?.label ?? "");
  const [description, setDescription] = useState(item?.description ?? "");
  const body = formBody(kind, label, description, item === null);
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (body && !busy) onSave(body);
  };
  return (
    <ModalDialog title={item ? editTitle(item.label) : newTitle(kind)} onClose={onClose}>
      <form className="vek-structure-form" onSubmit={submit} noValidate>
        <label>
          <span>{kind.fieldLabel}</span>
          <input autoFocus value={label} placeholder={kind.example.split(", ")[0]} onChange={(e) => setLabel(e.target.value)} />
        </label>
        <label>
          <span>{TEXT.description}</span>
          <textarea rows={3} value={description} placeholder={kind.descriptionPlaceholder} onChange={(e) => setDescription(e.target.value)} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-structure-buttons">
          <button type="button" onClick={onClose}>
            {TEXT.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!body || busy}>
            {busy ? TEXT.saving : TEXT.save}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
