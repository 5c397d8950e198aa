// For a person with no e-mail or phone anywhere: how they will sign in.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { signInFormBody } from "./access-logic";
import { SIGN_IN_FORM } from "./access-texts";

export function SignInDialog({ name, busy, error, onSend, onClose }: {
  name: string;
  busy: boolean;
  error: string | null;
  onSend: (body: NonNullable<ReturnType<typeof signInFormBody>>) => void;
  onClose: () => void;
}) {
  const [phone, setPhone] = useState("");
  const [email, setEmail] = useState("");
  const body = signInFormBody(email, phone);
  return (
    <ModalDialog title={SIGN_IN_FORM.title(name)} onClose={onClose}>
      <p className="vek-muted">{SIGN_IN_FORM.detail}</p>
      <form
        className="vek-acc-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (body && !busy) onSend(body);
        }}
      >
        <label>
          {SIGN_IN_FORM.phone}
          <input type="tel" autoFocus value={phone} onChange={(e) => setPhone(e.target.value)} />
        </label>
        <label>
          {SIGN_IN_FORM.email}
          <input type="email" value={email} onChange={(e) => setEmail(e.target.value)} />
        </label>
        {error ? <p role="alert" className="vek-acc-error">{error}</p> : null}
        <div className="vek-row vek-end">
          <button type="button" onClick={onClose}>
            {SIGN_IN_FORM.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!body || busy}>
            {SIGN_IN_FORM.send}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
