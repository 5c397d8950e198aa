// Adding or editing a department or a role.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { canSaveName, type DialogKind } from "./structure-logic";
import { DIALOG } from "./structure-texts";

export interface DialogTarget {
  kind: DialogKind;
  id: string | null;
  name: string;
  description: string;
}

export function GroupDialog({ target, busy, error, onSave, onClose }: {
  target: DialogTarget;
  busy: boolean;
  error: string | null;
  onSave: (name: string, description: string) => void;
  onClose: () => void;
}) {
  const [name, setName] = useState(target.name);
  const [description, setDescription] = useState(target.description);
  const editing = target.id !== null;
  return (
    <ModalDialog title={DIALOG.title(target.kind, editing)} onClose={onClose}>
      <p className="vek-muted">{DIALOG.detail(target.kind)}</p>
      <form
        className="vek-org-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (canSaveName(name) && !busy) onSave(name, description);
        }}
      >
        <label>
          {DIALOG.name(target.kind)}
          <input autoFocus value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label>
          {DIALOG.description}
          <input placeholder={DIALOG.placeholder} value={description} onChange={(e) => setDescription(e.target.value)} />
        </label>
        {error ? <p role="alert" className="vek-org-error">{error}</p> : null}
        <div className="vek-row vek-end">
          <button type="button" onClick={onClose}>
            {DIALOG.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!canSaveName(name) || busy}>
            {editing ? DIALOG.save : DIALOG.add}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
