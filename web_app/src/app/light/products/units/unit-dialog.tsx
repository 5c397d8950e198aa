// The add/edit dialog of a unit: what it is called and its short form.
import { useId, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { canSave, DIALOG, nameChanged, SHORT_MAX, type DraftUnit, type Unit } from "./units-logic";

export interface UnitDialogProps {
  // null for a new unit
  unit: Unit | null;
  // resolves to an error text, or null when saved
  onSave: (draft: DraftUnit) => Promise<string | null>;
  onClose: () => void;
}

export function UnitDialog({ unit, onSave, onClose }: UnitDialogProps) {
  const [draft, setDraft] = useState<DraftUnit>(() => ({ name: unit?.name ?? "", abbreviation: unit?.abbreviation ?? "" }));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nameId = useId();
  const shortId = useId();
  const hintId = useId();

  const save = async () => {
    if (!canSave(draft) || saving) return;
    setSaving(true);
    setError(null);
    const failed = await onSave(draft);
    setSaving(false);
    if (failed) setError(failed);
  };

  return (
    <ModalDialog title={unit ? DIALOG.editTitle : DIALOG.newTitle} onClose={onClose}>
      <form
        className="vek-pu-form"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <p className="vek-muted">{DIALOG.intro}</p>
        <label htmlFor={nameId}>{DIALOG.called}</label>
        <input
          id={nameId}
          autoFocus
          placeholder={DIALOG.calledPlaceholder}
          value={draft.name}
          onChange={(e) => setDraft((d) => nameChanged(d, e.target.value, unit === null))}
        />
        <label htmlFor={shortId}>{DIALOG.short}</label>
        <input
          id={shortId}
          placeholder={DIALOG.shortPlaceholder}
          maxLength={SHORT_MAX}
          aria-describedby={hintId}
          value={draft.abbreviation}
          onChange={(e) => setDraft((d) => ({ ...d, abbreviation: e.target.value }))}
        />
        <p id={hintId} className="vek-muted vek-pu-hint">
          {DIALOG.shortHint}
        </p>
        <PageMessages error={error} notice={null} />
        <div className="vek-row vek-pu-buttons">
          <button type="button" onClick={onClose}>
            {DIALOG.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!canSave(draft) || saving}>
            {saving ? DIALOG.saving : unit ? DIALOG.save : DIALOG.add}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
