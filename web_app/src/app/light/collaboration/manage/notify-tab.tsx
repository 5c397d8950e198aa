// Notification Rules: the six events against the three collaborator roles.
// A tick shows at once and the whole list is saved; a refusal puts the ticks
// back as they were. Only the owner changes them.
import { useState } from "react";
import { listOf } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { savePreferences } from "./api";
import type { NotificationPreference } from "./collab-types";
import { flagOn, NOTIFY, NOTIFY_EVENTS, NOTIFY_ROLES, withFlagFlipped } from "./collab-settings-logic";

interface Props {
  // the records as loaded
  loaded: NotificationPreference[];
  isOwner: boolean;
  done: (text: string) => void;
  fail: (text: string) => void;
}

export function NotifyTab({ loaded, isOwner, done, fail }: Props) {
  // The ticks shown: the loaded records until a change, then the change and
  // the server's answer; a new load replaces them.
  const [held, setHeld] = useState<{ base: NotificationPreference[]; prefs: NotificationPreference[] } | null>(null);
  const [saving, setSaving] = useState(false);
  const prefs = held && held.base === loaded ? held.prefs : loaded;

  const toggle = async (role: string, event: string) => {
    const before = prefs;
    const next = withFlagFlipped(before, role, event);
    setHeld({ base: loaded, prefs: next });
    setSaving(true);
    const out = await runWrite(() => savePreferences(next), { failed: NOTIFY.failed });
    setSaving(false);
    if (out.kind === "failed") {
      setHeld({ base: loaded, prefs: before });
      fail(out.error);
      return;
    }
    if (out.kind === "saved" && out.data) setHeld({ base: loaded, prefs: listOf<NotificationPreference>(out.data) });
    done(NOTIFY.saved);
  };

  return (
    <section className="vek-cs-card" aria-label={NOTIFY.title}>
      <h2>{NOTIFY.title}</h2>
      <p className="vek-muted">{NOTIFY.subtitle}</p>
      <p>{NOTIFY.help}</p>
      {saving ? (
        <p className="vek-muted" role="status">
          {NOTIFY.saving}
        </p>
      ) : null}
      <table className="vek-cs-table">
        <thead>
          <tr>
            <th scope="col">{NOTIFY.event}</th>
            {NOTIFY_ROLES.map((r) => (
              <th key={r.key} scope="col" className="vek-cs-mark">
                {r.label}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {NOTIFY_EVENTS.map((e) => (
              <tr key={e.key}>
                <th scope="row">
                  <strong>{e.label}</strong>
                  <span className="vek-muted vek-cs-detail">{e.detail}</span>
                </th>
                {NOTIFY_ROLES.map((r) => (
                  <td key={r.key} className="vek-cs-mark">
                    <input
                      type="checkbox"
                      aria-label={`${e.label} · ${r.label}`}
                      checked={flagOn(prefs, r.key, e.key)}
                      disabled={!isOwner || saving}
                      onChange={() => void toggle(r.key, e.key)}
                    />
                  </td>
                ))}
              </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
