// Recording that the return was filed elsewhere: an optional reference and note.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { DIALOG } from "./tax-texts";

export function FileDialog({ busy, onClose, onFile }: { busy: boolean; onClose: () => void; onFile: (reference: string, note: string) => void }) {
  const [reference, setReference] = useState("");
  const [note, setNote] = useState("");
  return (
    <ModalDialog title={DIALOG.title} onClose={onClose}>
      <form
        className="vek-tx-dialog"
        onSubmit={(e) => {
          e.preventDefault();
          onFile(reference, note);
        }}
      >
        <p>{DIALOG.body}</p>
        <label className="vek-kit-field">
          {DIALOG.reference}
          <input value={reference} autoComplete="off" onChange={(e) => setReference(e.target.value)} />
        </label>
        <label className="vek-kit-field">
          {DIALOG.note}
          <input value={note} autoComplete="off" onChange={(e) => setNote(e.target.value)} />
        </label>
        <div className="vek-row vek-tx-buttons">
          <button type="button" onClick={onClose}>
            {DIALOG.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={busy}>
            {busy ? DIALOG.saving : DIALOG.confirm}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
