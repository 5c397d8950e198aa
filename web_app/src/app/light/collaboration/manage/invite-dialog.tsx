// The invite dialog: an e-mail address or a phone number, and the role.
import { useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { invite } from "./api";
import { failureText, INVITE, INVITE_ROLES, inviteBody, type InviteBy } from "./collab-settings-logic";

interface Props {
  onClose: () => void;
  done: (text: string) => void;
}

export function InviteDialog({ onClose, done }: Props) {
  const [by, setBy] = useState<InviteBy>("email");
  const [address, setAddress] = useState("");
  const [role, setRole] = useState<string>(INVITE_ROLES[0].key);
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    const made = inviteBody(by, address, role);
    if ("error" in made) {
      setError(made.error);
      return;
    }
    setError(null);
    setSending(true);
    const out = await runWrite(() => invite(made.body), { failed: INVITE.failed });
    setSending(false);
    if (out.kind === "failed") {
      setError(failureText(out.error, INVITE.failed));
      return;
    }
    done(INVITE.sent(address.trim(), role));
    onClose();
  };

  return (
    <ModalDialog
      title={
        <>
          <small className="vek-cs-eyebrow">{INVITE.eyebrow}</small>
          {INVITE.title}
        </>
      }
      onClose={onClose}
    >
      <form className="vek-cs-invite" onSubmit={(e) => void submit(e)}>
        <div className="vek-kit-tabs" role="tablist">
          {(["email", "phone"] as const).map((k) => (
            <button
              key={k}
              type="button"
              role="tab"
              className="vek-kit-tab"
              aria-selected={by === k}
              onClick={() => (setBy(k), setAddress(""), setError(null))}
            >
              {k === "email" ? INVITE.byEmail : INVITE.byPhone}
            </button>
          ))}
        </div>
        <label>
          <span>{by === "email" ? INVITE.email : INVITE.phone}</span>
          <input type={by === "email" ? "email" : "tel"} value={address} autoFocus onChange={(e) => setAddress(e.target.value)} />
        </label>
        <label>
          <span>{INVITE.role}</span>
          <select value={role} onChange={(e) => setRole(e.target.value)}>
            {INVITE_ROLES.map((r) => (
              <option key={r.key} value={r.key}>
                {r.label}
              </option>
            ))}
          </select>
        </label>
        {error ? (
          <p className="vek-cs-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-cs-buttons">
          <button type="button" onClick={onClose}>
            {INVITE.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={sending}>
            {sending ? INVITE.sending : INVITE.send}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
