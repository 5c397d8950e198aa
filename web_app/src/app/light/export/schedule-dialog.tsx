// "Schedule settings": the label, cadence and delivery of a recurring export.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { CADENCES, defaultScheduleLabel, TEXTS, type ExportForm } from "./export-logic";

export function ScheduleDialog({ form, onChange, onSave, onClose }: {
  form: ExportForm;
  onChange: (next: Partial<ExportForm>) => void;
  onSave: () => Promise<string | null>;
  onClose: () => void;
}) {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const save = async () => {
    setSaving(true);
    setError(null);
    const failed = await onSave();
    setSaving(false);
    if (failed) setError(failed);
  };
  return (
    <ModalDialog title={TEXTS.scheduleTitle} onClose={onClose}>
      <div className="vek-ex-dialog">
        <label>
          {TEXTS.scheduleLabel}
          <input value={form.label} placeholder={defaultScheduleLabel(form.type)} maxLength={120} onChange={(e) => onChange({ label: e.target.value })} />
        </label>
        <label>
          {TEXTS.cadence}
          <select value={form.cadence} onChange={(e) => onChange({ cadence: e.target.value as ExportForm["cadence"] })}>
            {CADENCES.map((c) => (
              <option key={c.key} value={c.key}>{c.label}</option>
            ))}
          </select>
        </label>
        <label>
          {TEXTS.delivery}
          <select value={form.delivery} onChange={(e) => onChange({ delivery: e.target.value as ExportForm["delivery"] })}>
            <option value="in_app">{TEXTS.inApp}</option>
            <option value="email">{TEXTS.email}</option>
          </select>
        </label>
        {form.delivery === "email" && (
          <label>
            {TEXTS.recipient}
            <input type="email" value={form.recipient} placeholder={TEXTS.recipient} onChange={(e) => onChange({ recipient: e.target.value })} />
          </label>
        )}
        {error && <p role="alert" className="vek-ex-error-text">{error}</p>}
        <div className="vek-ex-buttons">
          <button type="button" onClick={onClose}>{TEXTS.cancel}</button>
          <button type="button" className="vek-primary" disabled={saving} onClick={() => void save()}>
            {saving ? TEXTS.saving : TEXTS.saveSchedule(form.cadence)}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
