// "You": the signed-in person's name, phone, e-mail (changed by a code sent to
// the new address) and password.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageHeader } from "@web/lib/page-frame/frame";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { SAVE_FAILED, SettingsCard, SettingsHeader, SettingsRow, StatusLine, useStatusLine } from "../settings-widgets";
import { codeField, codeSent, mayChangePassword, mayName, passwordProblem, sentTo, TEXTS as T } from "./you-logic";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface User {
  display_name?: string | null;
  phone_number?: string | null;
  email?: string | null;
}

// Every page's account hook loads the account again on this event.
const accountChanged = () => window.dispatchEvent(new Event("vek:workspace-changed"));

type Card = "name" | "phone" | "email" | "password";

export default function YouPage() {
  const auth = useAuthSession();
  const user = ((auth.session as { user?: User } | null)?.user ?? {}) as User;
  const line = useStatusLine();
  const [open, setOpen] = useState<Card | null>(null);
  if (!auth.token) return null;

  // Answers are shown, so none of these waits on this computer.
  const send = async <T,>(path: string, method: "PATCH" | "POST", body: object, done: (answer: T | null) => void) => {
    const out = await runWrite(() => pageWrite<T>(path, { method, body, queue: "never" }), { failed: SAVE_FAILED });
    if (out.kind === "failed") {
      line.fail(out.error);
      return false;
    }
    done(out.kind === "saved" ? out.data : null);
    return true;
  };
  const toggle = (c: Card) => setOpen((o) => (o === c ? null : c));

  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <StatusLine error={line.error} notice={line.notice} />
      <NameCard user={user} open={open === "name"} toggle={() => toggle("name")} send={send} done={(t) => (setOpen(null), line.tell(t), accountChanged())} />
      <PhoneCard user={user} open={open === "phone"} toggle={() => toggle("phone")} send={send} done={(t) => (setOpen(null), line.tell(t), accountChanged())} />
      <EmailCard user={user} open={open === "email"} toggle={() => toggle("email")} send={send} tell={line.tell} done={(t) => (setOpen(null), line.tell(t), accountChanged())} />
      <PasswordCard open={open === "password"} toggle={() => toggle("password")} send={send} done={(t) => (setOpen(null), line.tell(t))} />
    </PageHeader>
  );
}

type Send = <T>(path: string, method: "PATCH" | "POST", body: object, done: (answer: T | null) => void) => Promise<boolean>;
interface CardProps {
  open: boolean;
  toggle: () => void;
  send: Send;
  done: (notice: string) => void;
}

function Toggle({ open, has, toggle }: { open: boolean; has: boolean; toggle: () => void }) {
  return (
    <button type="button" onClick={toggle}>
      {open ? T.cancel : has ? T.change : T.add}
    </button>
  );
}

function NameCard({ user, open, toggle, send, done }: CardProps & { user: User }) {
  const [name, setName] = useState(user.display_name ?? "");
  const [busy, setBusy] = useState(false);
  const save = async () => {
    setBusy(true);
    await send("/auth/me/profile", "PATCH", { display_name: name.trim() }, () => done(T.nameSaved));
    setBusy(false);
  };
  return (
    <SettingsCard title={T.nameTitle} detail={T.nameDetail} side={<Toggle open={open} has={!!user.display_name} toggle={toggle} />}>
      {!open ? (
        <p>{user.display_name || "—"}</p>
      ) : (
        <>
          <SettingsRow label={T.nameLabel}>
            <input value={name} placeholder={T.namePlaceholder} onChange={(e) => setName(e.target.value)} />
          </SettingsRow>
          <button type="button" className="vek-primary" disabled={busy || !mayName(name)} onClick={() => void save()}>
            {T.saveName}
          </button>
        </>
      )}
    </SettingsCard>
  );
}

function PhoneCard({ user, open, toggle, send, done }: CardProps & { user: User }) {
  const [phone, setPhone] = useState(user.phone_number ?? "");
  const [busy, setBusy] = useState(false);
  const save = async () => {
    setBusy(true);
    await send("/auth/me/phone", "PATCH", { phone_number: phone.trim() }, () => done(T.phoneSaved));
    setBusy(false);
  };
  return (
    <SettingsCard title={T.phoneTitle} detail={T.phoneDetail} side={<Toggle open={open} has={!!user.phone_number} toggle={toggle} />}>
      {!open ? (
        <p>{user.phone_number || "—"}</p>
      ) : (
        <>
          <SettingsRow label={T.phoneLabel} hint={T.phoneHint}>
            <input type="tel" value={phone} onChange={(e) => setPhone(e.target.value)} />
          </SettingsRow>
          <button type="button" className="vek-primary" disabled={busy || phone.trim() === ""} onClick={() => void save()}>
            {T.saveNumber}
          </button>
        </>
      )}
    </SettingsCard>
  );
}

function EmailCard({ user, open, toggle, send, done, tell }: CardProps & { user: User; tell: (t: string) => void }) {
  const [email, setEmail] = useState("");
  const [request, setRequest] = useState<{ id: string; address: string } | null>(null);
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [shown, setShown] = useState<string | null>(null);
  const address = shown ?? user.email ?? null;
  const ask = async () => {
    setBusy(true);
    await send<{ request_id?: string; new_email?: string }>("/auth/change-email", "POST", { new_email: email.trim() }, (a) => {
      const to = a?.new_email ?? email.trim();
      setRequest({ id: a?.request_id ?? "", address: to });
      tell(codeSent(to));
    });
    setBusy(false);
  };
  const confirm = async () => {
    if (!request) return;
    setBusy(true);
    await send("/auth/change-email/verify", "POST", { request_id: request.id, verification_code: code }, () => {
      setShown(request.address);
      setRequest(null);
      setCode("");
      done(T.emailChanged);
    });
    setBusy(false);
  };
  return (
    <SettingsCard title={T.emailTitle} detail={T.emailDetail} side={<Toggle open={open} has={!!address} toggle={toggle} />}>
      {!open ? (
        <p>{address || T.notConnected}</p>
      ) : request ? (
        <>
          <SettingsRow label={T.codeLabel} hint={sentTo(request.address)}>
            <input inputMode="numeric" value={code} onChange={(e) => setCode(codeField(e.target.value))} />
          </SettingsRow>
          <button type="button" className="vek-primary" disabled={busy || code.length !== 6} onClick={() => void confirm()}>
            {busy ? T.checking : T.confirm}
          </button>
        </>
      ) : (
        <>
          <SettingsRow label={T.newEmail}>
            <input type="email" value={email} onChange={(e) => setEmail(e.target.value)} />
          </SettingsRow>
          <button type="button" className="vek-primary" disabled={busy || email.trim() === ""} onClick={() => void ask()}>
            {T.sendCode}
          </button>
        </>
      )}
    </SettingsCard>
  );
}

function PasswordCard({ open, toggle, send, done }: CardProps) {
  const [current, setCurrent] = useState("");
  const [next, setNext] = useState("");
  const [again, setAgain] = useState("");
  const [busy, setBusy] = useState(false);
  const problem = passwordProblem(next, again);
  const change = async () => {
    setBusy(true);
    await send("/auth/change-password", "POST", { current_password: current, new_password: next }, () => {
      setCurrent("");
      setNext("");
      setAgain("");
      done(T.passwordChanged);
    });
    setBusy(false);
  };
  return (
    <SettingsCard title={T.passwordTitle} detail={T.passwordDetail} side={<Toggle open={open} has toggle={toggle} />}>
      {!open ? (
        <p>••••••••</p>
      ) : (
        <>
          <SettingsRow label={T.currentPassword}>
            <input type="password" autoComplete="current-password" value={current} onChange={(e) => setCurrent(e.target.value)} />
          </SettingsRow>
          <SettingsRow label={T.newPassword}>
            <input type="password" autoComplete="new-password" value={next} onChange={(e) => setNext(e.target.value)} />
          </SettingsRow>
          <SettingsRow label={T.newPasswordAgain}>
            <input type="password" autoComplete="new-password" value={again} onChange={(e) => setAgain(e.target.value)} />
          </SettingsRow>
          {problem ? <p className="vek-set-error">{problem}</p> : null}
          <button type="button" className="vek-primary" disabled={busy || !mayChangePassword(current, next, again)} onClick={() => void change()}>
            {T.changePassword}
          </button>
        </>
      )}
    </SettingsCard>
  );
}
