// The external tab: threads with guests outside the business, each with a
// guest link to copy, and the new-thread dialog.
import { useState } from "react";
import { getWebToken } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { LoadError } from "@ui/shared/widgets";
import { usePageData } from "@web/lib/page-frame/page-data";
import { runWrite } from "@web/lib/page-kit/write";
import { createExternal, EXTERNAL_PATH } from "./api";
import {
  EMPTY_FORM, EXTERNAL, formProblem, guestLine, newThreadBody, PARTICIPANT_ROLES, statusText, THREAD_TYPES, threadTypeText,
  type ExternalThreadRow, type NewThreadForm,
} from "./external-logic";
import { ExternalThreadDialog } from "./external-thread-dialog";
import { copyGuestLink } from "./guest-link";
import type { PageLines } from "./lines";

export function ExternalTab({ lines }: { lines: PageLines }) {
  const list = usePageData<ExternalThreadRow[]>(EXTERNAL_PATH, getWebToken());
  const [open, setOpen] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const rows = Array.isArray(list.data) ? list.data : [];
  const copy = async (t: ExternalThreadRow) => {
    if (await copyGuestLink(t)) lines.done(EXTERNAL.copiedFor(t.external_participant_name));
    else lines.fail(EXTERNAL.copyFailed);
  };
  return (
    <section className="vek-co-card">
      <header className="vek-co-cardhead">
        <span>
          <p className="vek-co-eyebrow">{EXTERNAL.eyebrow}</p>
          <h2>{EXTERNAL.heading}</h2>
          <p className="vek-muted">{EXTERNAL.detail}</p>
        </span>
        <span>
          <button type="button" className="vek-primary" onClick={() => setCreating(true)}>{EXTERNAL.create}</button>
        </span>
      </header>
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={EXTERNAL.loadWhat} />
      {list.data === null && list.isLoading ? <p role="status" className="vek-muted">{EXTERNAL.loading}</p> : null}
      {list.data !== null && rows.length === 0 ? (
        <div className="vek-co-empty">
          <h2>{EXTERNAL.emptyTitle}</h2>
          <p>{EXTERNAL.emptyDetail}</p>
          <span>
            <button type="button" className="vek-primary" onClick={() => setCreating(true)}>{EXTERNAL.create}</button>
          </span>
        </div>
      ) : null}
      <ul className="vek-co-members" aria-label={EXTERNAL.heading}>
        {rows.map((t) => (
          <li key={t.id}>
            <span className="vek-co-who">
              <strong>
                {t.title}
                <span className="vek-co-tag">{statusText(t.status)}</span>
                <span className="vek-co-tag">{threadTypeText(t.thread_type)}</span>
              </strong>
              <small className="vek-muted">{guestLine(t)}</small>
            </span>
            <button type="button" onClick={() => void copy(t)}>{EXTERNAL.copyGuest}</button>
            <button type="button" onClick={() => setOpen(t.id)}>{EXTERNAL.openThread}</button>
          </li>
        ))}
      </ul>
      {creating ? (
        <NewExternalDialog
          onClose={() => setCreating(false)}
          onCreated={(t) => {
            setCreating(false);
            lines.done(EXTERNAL.created(t.title));
            list.reload();
            setOpen(t.id);
          }}
        />
      ) : null}
      {open ? <ExternalThreadDialog threadId={open} onClose={() => setOpen(null)} onChanged={list.reload} /> : null}
    </section>
  );
}

function NewExternalDialog({ onClose, onCreated }: { onClose: () => void; onCreated: (t: ExternalThreadRow) => void }) {
  const [form, setForm] = useState<NewThreadForm>(EMPTY_FORM);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const set = (k: keyof NewThreadForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [k]: e.target.value }));

  const create = async () => {
    const problem = formProblem(form);
    if (problem) return setError(problem);
    setError(null);
    setBusy(true);
    const out = await runWrite(() => createExternal<ExternalThreadRow>(newThreadBody(form)), { failed: EXTERNAL.createFailed });
    setBusy(false);
    if (out.kind === "failed") return setError(out.error);
    if (out.data) onCreated(out.data);
  };

  return (
    <ModalDialog title={EXTERNAL.newTitle} onClose={onClose} wide>
      <div className="vek-co-dialog">
        <p className="vek-co-eyebrow">{EXTERNAL.newEyebrow}</p>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <label>
          {EXTERNAL.subject}
          <input placeholder={EXTERNAL.subjectPlaceholder} value={form.title} onChange={set("title")} />
        </label>
        <label>
          {EXTERNAL.type}
          <select value={form.threadType} onChange={set("threadType")}>
            {THREAD_TYPES.map((t) => <option key={t.key} value={t.key}>{t.label}</option>)}
          </select>
        </label>
        <label>
          {EXTERNAL.role}
          <select value={form.role} onChange={set("role")}>
            {PARTICIPANT_ROLES.map((r) => <option key={r.key} value={r.key}>{r.label}</option>)}
          </select>
        </label>
        <label>
          {EXTERNAL.guestName}
          <input placeholder={EXTERNAL.guestNamePlaceholder} value={form.name} onChange={set("name")} />
        </label>
        <label>
          {EXTERNAL.guestEmail}
          <input type="email" value={form.email} onChange={set("email")} />
        </label>
        <label>
          {EXTERNAL.description}
          <textarea rows={3} placeholder={EXTERNAL.descriptionPlaceholder} value={form.description} onChange={set("description")} />
        </label>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{EXTERNAL.cancel}</button>
          <button type="button" className="vek-primary" disabled={busy} onClick={() => void create()}>{busy ? EXTERNAL.creating : EXTERNAL.submit}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}
