// "Notifications": what the owner is told about, in the app and by e-mail,
// and, when opened, how and when it reaches them.
import { useState } from "react";
import { apiRequest } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { LoadError } from "@ui/shared/widgets";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { OwnerNote, SAVE_FAILED, SaveBar, SettingsCard, SettingsHeader, SettingsSwitch, StatusLine, useStatusLine } from "../settings-widgets";
import {
  ALERT_PAGES, emailLabel, inAppLabel, PREFERENCES_PATH, sameHow, samePreferences, SETTINGS_PATH, TEXTS as T, togglePage, type HowAndWhen, type Preference,
} from "./notifications-logic";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function NotificationSettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const loaded = usePageData<{ items: Preference[] }>(token && scope ? PREFERENCES_PATH : null, token, { scope });
  // What was last saved here stands until the server's list is read again.
  const [base, setBase] = useState<{ scope: string | null; list: Preference[] } | null>(null);
  const saved = base && base.scope === scope ? base.list : loaded.data ? listOf<Preference>(loaded.data) : null;
  const [prefs, setPrefs] = useState<Preference[] | null>(null);
  const [savedHow, setSavedHow] = useState<HowAndWhen | null>(null);
  const [how, setHow] = useState<HowAndWhen | null>(null);
  const [open, setOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [howFailed, setHowFailed] = useState(false);
  const line = useStatusLine();

  if (!token) return null;

  // What the server holds shows until something is changed.
  const shown = prefs ?? saved ?? [];
  const dirty = (saved !== null && prefs !== null && !samePreferences(saved, prefs)) || !sameHow(savedHow, how);
  const set = (key: string, field: "in_app" | "email", on: boolean) => setPrefs(shown.map((p) => (p.key === key ? { ...p, [field]: on } : p)));

  const openHow = async () => {
    setOpen(true);
    if (how) return;
    setHowFailed(false);
    const answer = await apiRequest<HowAndWhen>(SETTINGS_PATH).catch(() => null);
    setHowFailed(answer === null);
    if (answer) {
      setSavedHow(answer);
      setHow(answer);
    }
  };
  const save = async () => {
    setSaving(true);
    const first = await runWrite(() => pageWrite(PREFERENCES_PATH, { queue: "may-queue", method: "PATCH", body: { preferences: shown } }), { failed: SAVE_FAILED });
    const second = first.kind !== "failed" && how ? await runWrite(() => pageWrite(SETTINGS_PATH, { queue: "may-queue", method: "PATCH", body: how }), { failed: SAVE_FAILED }) : first;
    setSaving(false);
    const failed = first.kind === "failed" ? first : second.kind === "failed" ? second : null;
    if (failed) return line.fail(failed.error);
    // "Saved." only once the server has it; else the waiting notice
    const waiting = first.kind === "queued" ? first : second.kind === "queued" ? second : null;
    line.tell(waiting ? waiting.notice : T.saved);
    setSavedHow(how);
    setBase({ scope, list: shown });
    setPrefs(null);
  };
  const undo = () => {
    setPrefs(null);
    setHow(savedHow);
  };

  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <OwnerNote owner={owner} what={T.what} />
      <StatusLine error={line.error} notice={line.notice} />
      <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} stale={loaded.data !== null} what={T.loadWhat} />
      <table className="vek-set-table">
        <thead>
          <tr>
            <th scope="col">{T.about}</th>
            <th scope="col">{T.inApp}</th>
            <th scope="col">{T.email}</th>
          </tr>
        </thead>
        <tbody>
          {shown.map((p) => (
            <tr key={p.key}>
              <td>{p.label}</td>
              <td>
                <input type="checkbox" aria-label={inAppLabel(p.label)} checked={p.in_app} disabled={!owner} onChange={(e) => set(p.key, "in_app", e.target.checked)} />
              </td>
              <td>
                <input type="checkbox" aria-label={emailLabel(p.label)} checked={p.email} disabled={!owner} onChange={(e) => set(p.key, "email", e.target.checked)} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {!open ? (
        <div className="vek-set-actions">
          <button type="button" onClick={() => void openHow()}>
            {T.open}
          </button>
        </div>
      ) : howFailed ? (
        <LoadError error={T.howFailed} onRetry={() => void openHow()} what={T.howWhat} />
      ) : how ? (
        <SettingsCard title={T.howTitle} detail={T.howDetail}>
          <fieldset className="vek-set-fieldset" disabled={!owner}>
            <legend>{T.email}</legend>
            {(["instant", "daily_digest"] as const).map((mode) => (
              <label key={mode} className="vek-set-radio">
                <input type="radio" name="delivery" checked={how.delivery_mode === mode} onChange={() => setHow({ ...how, delivery_mode: mode })} />
                {mode === "instant" ? T.instant : T.digest}
              </label>
            ))}
          </fieldset>
          <SettingsSwitch label={T.quiet} hint={T.quietHint} checked={how.quiet_hours_enabled} disabled={!owner} onChange={(on) => setHow({ ...how, quiet_hours_enabled: on })} />
          {how.quiet_hours_enabled ? (
            <div className="vek-set-toolbar">
              <label>
                {T.from} <input type="time" value={how.quiet_hours_start} disabled={!owner} onChange={(e) => setHow({ ...how, quiet_hours_start: e.target.value })} />
              </label>
              <label>
                {T.until} <input type="time" value={how.quiet_hours_end} disabled={!owner} onChange={(e) => setHow({ ...how, quiet_hours_end: e.target.value })} />
              </label>
            </div>
          ) : null}
          <SettingsSwitch label={T.strips} hint={T.stripsHint} checked={how.alerts_enabled} disabled={!owner} onChange={(on) => setHow({ ...how, alerts_enabled: on })} />
          {how.alerts_enabled ? (
            <div className="vek-set-actions">
              {ALERT_PAGES.map((p) => (
                <button key={p.key} type="button" aria-pressed={how.alert_pages.includes(p.key)} disabled={!owner} onClick={() => setHow({ ...how, alert_pages: togglePage(how.alert_pages, p.key) })}>
                  {p.label}
                </button>
              ))}
            </div>
          ) : null}
        </SettingsCard>
      ) : null}
      <SaveBar dirty={owner && dirty} saving={saving} onUndo={undo} onSave={() => void save()} />
    </PageHeader>
  );
}
