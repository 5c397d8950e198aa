// "Reminders": the e-mails the staff get before shifts and about documents.
import { minutesText, REMINDER_MINUTES, type ReminderSettings } from "./access-logic";
import { ACCESS, REMINDERS } from "./access-texts";

export function RemindersTab({ settings, busy, onChange }: { settings: ReminderSettings | null; busy: boolean; onChange: (change: Partial<ReminderSettings>) => void }) {
  return (
    <section className="vek-acc-reminders" aria-label={REMINDERS.title}>
      <h3>{REMINDERS.title}</h3>
      <p className="vek-muted">{REMINDERS.detail}</p>
      {!settings ? (
        <p className="vek-muted">{ACCESS.loading}</p>
      ) : (
        <>
          <div className="vek-row vek-wrap">
            <label className="vek-row">
              <input type="checkbox" disabled={busy} checked={settings.shift_reminders} onChange={(e) => onChange({ shift_reminders: e.target.checked })} />
              {REMINDERS.shift}
            </label>
            <select
              aria-label={REMINDERS.minutesLabel}
              disabled={busy}
              value={settings.shift_reminder_minutes}
              onChange={(e) => onChange({ shift_reminder_minutes: Number(e.target.value) })}
            >
              {REMINDER_MINUTES.map((m) => (
                <option key={m} value={m}>
                  {minutesText(m)}
                </option>
              ))}
            </select>
            <span>{REMINDERS.before}</span>
          </div>
          <label className="vek-row">
            <input type="checkbox" disabled={busy} checked={settings.document_reminders} onChange={(e) => onChange({ document_reminders: e.target.checked })} />
            {REMINDERS.documents}
          </label>
        </>
      )}
    </section>
  );
}
