// Kiosks: the devices staff clock in at (the set-up link shown once, never
// kept), switching one off, and staff PINs.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { copyText } from "@ui/shared/menus";
import { siteOrigin } from "@ui/start/web-session";
import { LoadError } from "@ui/shared/widgets";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import {
  DIRECTORY_PATH,
  kioskLink,
  KIOSKS_PATH,
  kioskState,
  personOption,
  pinNotice,
  pinReady,
  pinsLine,
  pinTyped,
  readKiosks,
  readStaff,
  switchOffTitle,
  TEXT,
  type Kiosk,
} from "./time-logic";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

export function KiosksTab() {
  const auth = useAuthSession({ requireBusiness: true });
  const data = useBusinessData<unknown>(auth, auth.session ? KIOSKS_PATH : null);
  const staff = readStaff(useBusinessData<unknown>(auth, auth.session ? DIRECTORY_PATH : null).data);
  const { kiosks, withPin } = readKiosks(data.data);
  const runner = usePeopleActionRunner(data.reload);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [name, setName] = useState("");
  const [photo, setPhoto] = useState(true);
  // the set-up link lives only here, for this visit
  const [link, setLink] = useState<string | null>(null);
  const [who, setWho] = useState("");
  const [pin, setPin] = useState("");
  const busy = runner.busy !== null;

  const setUp = async () => {
    const made = await runner.run<{ path?: unknown }>("kiosk", () => pageWrite(KIOSKS_PATH, { method: "POST", body: { name: name.trim(), require_photo: photo }, queue: "never" }), "", TEXT.failed);
    if (made && typeof made.path === "string") {
      setLink(kioskLink(siteOrigin(), made.path));
      setName("");
    }
  };
  const switchOff = (k: Kiosk) =>
    setConfirm({
      title: switchOffTitle(k),
      message: TEXT.switchOffDetail,
      confirmLabel: TEXT.switchOff,
      tone: "danger",
      onConfirm: () => runner.run(`off-${k.id}`, () => pageWrite(`${KIOSKS_PATH}/${encodeURIComponent(k.id)}/revoke`, { method: "POST", body: {}, queue: "never" }), "", TEXT.failed),
    });
  const savePin = async () => {
    const person = staff.find((p) => p.employee_id === who);
    if (!person) return;
    const done = await runner.run("pin", () => pageWrite(`/hr/employees/${encodeURIComponent(person.employee_id)}/kiosk-pin`, { method: "PUT", body: { pin }, queue: "never" }), pinNotice(person), TEXT.failed);
    // the PIN is not kept on the page once it is set
    if (done !== null) setPin("");
  };

  return (
    <section className="vek-time-section vek-time-kiosks">
      <p className="vek-muted">{TEXT.kioskIntro}</p>
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={data.data !== null} what="the kiosks" />
      {runner.error ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      <ul className="vek-time-kiosk-list">
        {kiosks.map((k) => (
          <li key={k.id}>
            <strong>{k.name}</strong>
            <span className="vek-muted">{kioskState(k)}</span>
            {!k.revoked_at ? (
              <button type="button" disabled={busy} onClick={() => switchOff(k)}>
                {TEXT.switchOff}
              </button>
            ) : null}
          </li>
        ))}
      </ul>
      <h3>{TEXT.setUp}</h3>
      <form
        className="vek-row vek-time-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (name.trim() && !busy) void setUp();
        }}
      >
        <input aria-label={TEXT.kioskName} placeholder={TEXT.kioskName} value={name} onChange={(e) => setName(e.target.value)} />
        <label className="vek-kit-field">
          <input type="checkbox" checked={photo} onChange={(e) => setPhoto(e.target.checked)} />
          {TEXT.takePhoto}
        </label>
        <button type="submit" className="vek-primary" disabled={!name.trim() || busy}>
          {TEXT.setUp}
        </button>
      </form>
      {link ? (
        <div className="vek-time-link" role="group" aria-label={TEXT.linkIntro}>
          <p>{TEXT.linkIntro}</p>
          <code>{link}</code>
          <p className="vek-time-warning">{TEXT.linkWarning}</p>
          <button type="button" onClick={() => void copyText(link)}>
            {TEXT.copyLink}
          </button>
        </div>
      ) : null}
      <h3>{TEXT.pins}</h3>
      <p className="vek-muted">{pinsLine(withPin, staff.length)}</p>
      <form
        className="vek-row vek-time-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (pinReady(who, pin) && !busy) void savePin();
        }}
      >
        <select className="vek-kit-select" aria-label="Who" value={who} onChange={(e) => setWho(e.target.value)}>
          <option value="">{TEXT.who}</option>
          {staff.map((p) => (
            <option key={p.employee_id} value={p.employee_id}>
              {personOption(p)}
            </option>
          ))}
        </select>
        <input aria-label={TEXT.pin} placeholder={TEXT.pin} inputMode="numeric" autoComplete="off" type="password" value={pin} onChange={(e) => setPin(pinTyped(e.target.value))} />
        <button type="submit" className="vek-primary" disabled={!pinReady(who, pin) || busy}>
          {TEXT.setPin}
        </button>
      </form>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </section>
  );
}
