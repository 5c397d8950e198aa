// Invite a teammate by e-mail or phone with a role. Never kept for later:
// the page says the invitation went.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { invite } from "./api";
import { INVITE } from "./collab-texts";
import { INVITE_ROLES, inviteBody, ROLE_DETAILS, roleLabel } from "./collab-logic";

export function InviteDialog({ onClose, onSent }: { onClose: () => void; onSent: (notice: string) => void }) {
  const [by, setBy] = useState<"email" | "phone">("email");
  const [address, setAddress] = useState("");
  const [role, setRole] = useState<string>("accountant");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const send = async () => {
    if (!address.trim()) return setError(by === "email" ? INVITE.needEmail : INVITE.needPhone);
    setError(null);
    setBusy(true);
    const out = await runWrite(() => invite(inviteBody(by, address, role)), { failed: INVITE.failed });
    setBusy(false);
    if (out.kind === "failed") return setError(out.error);
    onSent(INVITE.sent(address.trim(), roleLabel(role)));
  };

  return (
    <ModalDialog title={INVITE.title} onClose={onClose}>
      <div className="vek-co-dialog">
        <p className="vek-co-eyebrow">{INVITE.eyebrow}</p>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-co-choice" role="group">
          <button type="button" aria-pressed={by === "email"} onClick={() => (setBy("email"), setAddress(""))}>{INVITE.byEmail}</button>
          <button type="button" aria-pressed={by === "phone"} onClick={() => (setBy("phone"), setAddress(""))}>{INVITE.byPhone}</button>
        </div>
        <label>
          {by === "email" ? INVITE.email : INVITE.phone}
          <input
            type={by === "email" ? "email" : "tel"}
            placeholder={by === "email" ? INVITE.emailPlaceholder : INVITE.phonePlaceholder}
            value={address}
            onChange={(e) => setAddress(e.target.value)}
          />
        </label>
        <fieldset className="vek-co-roles">
          <legend>{INVITE.role}</legend>
          {INVITE_ROLES.map((r) => (
            <label key={r}>
              <input type="radio" name="invite-role" checked={role === r} onChange={() => setRole(r)} />
              <span>
                <strong>{roleLabel(r)}</strong> <small className="vek-muted">{ROLE_DETAILS[r]}</small>
              </span>
            </label>
          ))}
        </fieldset>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{INVITE.cancel}</button>
          <button type="button" className="vek-primary" disabled={busy} onClick={() => void send()}>{busy ? INVITE.sending : INVITE.send}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}
