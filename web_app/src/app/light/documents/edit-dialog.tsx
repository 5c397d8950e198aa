// Renaming a document or moving it to a folder.
import { useId, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { FOLDER_MAX, NAME_MAX, TEXTS, type DocumentFile } from "@web/lib/page-kit/documents-logic";

export type EditKind = "rename" | "move";

export function EditDialog({ kind, doc, folders, onSave, onClose }: {
  kind: EditKind;
  doc: DocumentFile;
  folders: readonly string[];
  onSave: (value: string) => Promise<boolean>;
  onClose: () => void;
}) {
  const [value, setValue] = useState(kind === "rename" ? doc.title : (doc.folder ?? ""));
  const [saving, setSaving] = useState(false);
  const listId = useId();
  const rename = kind === "rename";
  const blank = rename && value.trim() === "";
  const save = async () => {
    if (blank || saving) return;
    setSaving(true);
    const done = await onSave(value.trim());
    setSaving(false);
    if (done) onClose();
  };
  return (
    <ModalDialog title={rename ? TEXTS.rename : TEXTS.move} onClose={onClose}>
      <form
        className="vek-doc-edit"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <p className="vek-doc-muted">{doc.title}</p>
        <input
          autoFocus
          aria-label={rename ? TEXTS.namePlaceholder : TEXTS.move}
          value={value}
          maxLength={rename ? NAME_MAX : FOLDER_MAX}
          placeholder={rename ? TEXTS.namePlaceholder : TEXTS.folderPlaceholder}
          list={rename ? undefined : listId}
          onChange={(e) => setValue(e.target.value)}
        />
        {!rename && (
          <>
            <datalist id={listId}>
              {folders.map((f) => (
                <option key={f} value={f} />
              ))}
            </datalist>
            <p className="vek-doc-muted">{TEXTS.folderHint}</p>
          </>
        )}
        <div className="vek-doc-buttons">
          <button type="button" onClick={onClose}>{TEXTS.cancel}</button>
          <button type="submit" className="vek-primary" disabled={blank || saving}>
            {rename ? TEXTS.rename : TEXTS.moveButton}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
