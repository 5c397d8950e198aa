// The message composer and the "Message {names}" dialog: one candidate gets
// an e-mail or a WhatsApp window; several get e-mails, or links to tap.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { NEEDS_CONNECTION, errorText, isNoConnection, pageWrite } from "@web/lib/page-kit/write";
import {
  MSG,
  TEMPLATES_PATH,
  bulkSentText,
  chooseTemplate,
  composerReady,
  composerStart,
  messageBody,
  messageTitle,
  readTemplates,
  type BulkMessageAnswer,
  type Composer,
  type MessageTemplate,
} from "./message-logic";
import { safeLink } from "./share-logic";

export interface Recipient {
  id: string;
  full_name: string;
  email: string | null;
}

export function ComposerFields({ value, set, templates, anyEmail }: { value: Composer; set: (c: Composer) => void; templates: readonly MessageTemplate[]; anyEmail: boolean }) {
  return (
    <div className="vek-hiring-composer">
      <label className="vek-hiring-facts">
        {MSG.template}
        <select value={value.template} onChange={(e) => set(chooseTemplate(value, e.target.value, templates))}>
          <option value="">{MSG.own}</option>
          {templates.map((t) => (
            <option key={t.key} value={t.key}>
              {t.label}
            </option>
          ))}
        </select>
      </label>
      <label className="vek-hiring-facts">
        {MSG.channel}
        <select value={value.channel} onChange={(e) => set({ ...value, channel: e.target.value === "email" ? "email" : "whatsapp" })}>
          <option value="whatsapp">{MSG.whatsapp}</option>
          <option value="email" disabled={!anyEmail}>
            {MSG.email}
            {anyEmail ? "" : MSG.noEmail}
          </option>
        </select>
      </label>
      {value.channel === "email" ? (
        <label className="vek-hiring-facts">
          {MSG.subject}
          <input value={value.subject} onChange={(e) => set({ ...value, subject: e.target.value })} />
        </label>
      ) : null}
      <label className="vek-hiring-facts">
        {MSG.message}
        <textarea rows={5} placeholder={MSG.placeholder} value={value.body} onChange={(e) => set({ ...value, body: e.target.value })} />
      </label>
      <p className="vek-muted">{MSG.filledIn}</p>
    </div>
  );
}

export function MessageDialog({ account, people, onClose, onDone }: { account: PageAccount; people: readonly Recipient[]; onClose: () => void; onDone: (notice: string) => void }) {
  const answer = useBusinessData<unknown>(account, account.session ? TEMPLATES_PATH : null);
  const t = readTemplates(answer.data);
  const anyEmail = people.some((p) => Boolean(p.email));
  const [value, setValue] = useState<Composer>(() => composerStart(anyEmail));
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [links, setLinks] = useState<NonNullable<BulkMessageAnswer["whatsapp"]> | null>(null);
  const title = messageTitle(people.map((p) => p.full_name));

  const failText = (e: unknown) => (isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, MSG.failed));

  const send = async () => {
    if (sending || !composerReady(value)) return;
    setSending(true);
    setError(null);
    const body = messageBody(value);
    try {
      if (people.length === 1) {
        const path = `/hr/hiring/candidates/${encodeURIComponent(people[0]!.id)}/message`;
        if (value.channel === "whatsapp") {
          // the window opens at the click, then goes to the link the server made
          await openWhatsApp(async () => {
            const a = await pageWrite<{ whatsapp_url?: string | null }>(path, { method: "POST", body, queue: "never" });
            const url = safeLink(a.data?.whatsapp_url ?? "");
            if (!url) throw new Error(MSG.failed);
            return url;
          });
          onDone(MSG.whatsappOpened);
        } else {
          await pageWrite(path, { method: "POST", body, queue: "never" });
          onDone(MSG.emailed);
        }
        return;
      }
      const a = await pageWrite<BulkMessageAnswer>("/hr/hiring/bulk", { method: "POST", body: { ids: people.map((p) => p.id), action: "message", ...body }, queue: "never" });
      const out = a.data ?? { done: 0, failed: [] };
      if (out.whatsapp && out.whatsapp.length > 0) setLinks(out.whatsapp);
      else onDone(bulkSentText(out));
    } catch (e) {
      setError(failText(e));
    } finally {
      setSending(false);
    }
  };

  return (
    <ModalDialog title={title} onClose={onClose}>
      {error ? (
        <p role="alert" className="vek-danger">
          {error}
        </p>
      ) : null}
      {links ? (
        <div>
          <p>{MSG.tapEach}</p>
          <ul className="vek-hiring-taps">
            {links.map((l) => {
              const href = safeLink(l.url);
              return (
                <li key={l.id}>
                  <span>{l.name}</span>
                  {href ? (
                    <a href={href} target="_blank" rel="noopener noreferrer">
                      {MSG.send}
                    </a>
                  ) : null}
                </li>
              );
            })}
          </ul>
          <div className="vek-hiring-foot">
            <button type="button" className="vek-primary" onClick={() => onDone(MSG.prepared)}>
              {MSG.done}
            </button>
          </div>
        </div>
      ) : !t ? (
        answer.error ? <p className="vek-danger">{answer.error}</p> : <p className="vek-muted">{MSG.loading}</p>
      ) : (
        <>
          <ComposerFields value={value} set={setValue} templates={t.templates} anyEmail={anyEmail} />
          <div className="vek-hiring-foot">
            <button type="button" onClick={onClose}>
              Cancel
            </button>
            <button type="button" className="vek-primary" disabled={sending || !composerReady(value)} onClick={() => void send()}>
              {sending ? MSG.sending : value.channel === "email" ? MSG.sendEmail : MSG.openWhatsApp}
            </button>
          </div>
        </>
      )}
    </ModalDialog>
  );
}
