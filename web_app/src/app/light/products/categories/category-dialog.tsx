// The add/edit dialog of a category: name, kind (groups only) and icon.
import { useId, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { canSave, DIALOG, dialogTitle, ICONS, isSub, kindChangeWarning, startDraft, subKindText, type CategoryKind, type DraftCategory, type Editing } from "./categories-logic";

export interface CategoryDialogProps {
  editing: Editing;
  // resolves to an error text, or null when saved
  onSave: (draft: DraftCategory) => Promise<string | null>;
  onClose: () => void;
}

export function CategoryDialog({ editing, onSave, onClose }: CategoryDialogProps) {
  const [draft, setDraft] = useState<DraftCategory>(() => startDraft(editing));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nameId = useId();
  const sub = isSub(editing);
  const original = editing.mode === "edit" ? editing.category.kind : null;

  const save = async () => {
    if (!canSave(draft) || saving) return;
    setSaving(true);
    setError(null);
    const failed = await onSave(draft);
    setSaving(false);
    if (failed) setError(failed);
  };
  const kindChoice = (kind: CategoryKind, label: string, detail: string) => (
    <label className="vek-pc-kind">
      <input type="radio" name="kind" checked={draft.kind === kind} onChange={() => setDraft({ ...draft, kind })} />
      <span>
        <strong>{label}</strong>
        <span className="vek-muted">{detail}</span>
      </span>
    </label>
  );

  return (
    <ModalDialog title={dialogTitle(editing)} onClose={onClose}>
      <form
        className="vek-pc-form"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <p className="vek-muted">{sub ? DIALOG.subIntro : DIALOG.groupIntro}</p>
        <label htmlFor={nameId}>{DIALOG.name}</label>
        <input id={nameId} autoFocus value={draft.name} onChange={(e) => setDraft({ ...draft, name: e.target.value })} />
        <fieldset>
          <legend>{DIALOG.whatGoes}</legend>
          {sub ? (
            <p className="vek-muted">{subKindText(editing.parent?.kind ?? draft.kind)}</p>
          ) : (
            <div className="vek-pc-kinds">
              {kindChoice("goods", DIALOG.goods.label, DIALOG.goods.detail)}
              {kindChoice("service", DIALOG.service.label, DIALOG.service.detail)}
            </div>
          )}
          {!sub && original !== null && draft.kind !== original ? <p className="vek-pc-warn">{kindChangeWarning(draft.kind)}</p> : null}
        </fieldset>
        <fieldset>
          <legend>{DIALOG.icon}</legend>
          <div className="vek-pc-icons" role="radiogroup" aria-label={DIALOG.icon}>
            {ICONS.map((icon) => (
              <button key={icon} type="button" role="radio" aria-checked={draft.icon === icon} className={draft.icon === icon ? "vek-pc-icon-on" : undefined} onClick={() => setDraft({ ...draft, icon })}>
                {icon}
              </button>
            ))}
          </div>
        </fieldset>
        <PageMessages error={error} notice={null} />
        <div className="vek-row vek-pc-buttons">
          <button type="button" onClick={onClose}>
            {DIALOG.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!canSave(draft) || saving}>
            {saving ? DIALOG.saving : editing.mode === "edit" ? DIALOG.save : DIALOG.add}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
