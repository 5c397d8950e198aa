// "Receipts": the business's receipt templates, one of them in the editor
// beside a live preview drawn by the server on the latest real receipt.
import { useEffect, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageHeader } from "@web/lib/page-frame/frame";
import { businessId, useBusinessData } from "@web/lib/page-kit/data";
import { runWrite, pageWrite, pageWriteAnswer } from "@web/lib/page-kit/write";
import { SettingsCard, SettingsHeader, StatusLine, useStatusLine } from "../settings-widgets";
import { TemplateEditor } from "./template-editor";
import {
  copyBody, formOf, listLine, lookBody, mayName, PREVIEW_DELAY_MS, PREVIEW_PATH, previewTitle, sameForm, saveBody, TEMPLATES_PATH, templatePath, TEXTS as T,
  type Template, type TemplateForm,
} from "./templates-logic";
import "./receipts-settings.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface Preview {
  html: string;
  sample: boolean;
}

// What this visit changed, over the list until the server's list is read again.
interface Local {
  scope: string | null;
  // the list this was made over
  list: unknown;
  kept: Template[];
  gone: string[];
}

export default function ReceiptTemplatesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const scope = businessId(auth);
  const loaded = useBusinessData<{ templates?: Template[] }>(auth, TEMPLATES_PATH);
  const [local, setLocal] = useState<Local>({ scope, list: null, kept: [], gone: [] });
  const [chosen, setChosen] = useState<string | null>(null);
  const [edit, setEdit] = useState<{ id: string; form: TemplateForm } | null>(null);
  const [busy, setBusy] = useState(false);
  const [preview, setPreview] = useState<Preview | null>(null);
  const line = useStatusLine();

  // A fresh list from the server stands over what this visit kept.
  const mine = local.scope === scope && local.list === loaded.data ? local : { kept: [] as Template[], gone: [] as string[] };
  const server = (loaded.data?.templates ?? []).filter((t) => !mine.gone.includes(t.id));
  const templates = [...server.map((t) => mine.kept.find((k) => k.id === t.id) ?? t), ...mine.kept.filter((k) => !server.some((t) => t.id === k.id))];
  const shown = templates.find((t) => t.id === chosen) ?? templates[0] ?? null;
  const saved = shown ? formOf(shown) : null;
  const form = shown && edit && edit.id === shown.id ? edit.form : saved;
  const look = form ? JSON.stringify(lookBody(form)) : null;

  // The preview follows the fields 400 ms after the last change; a failed one leaves the last.
  useEffect(() => {
    if (!look || !auth.token) return;
    let live = true;
    const timer = window.setTimeout(() => {
      pageWriteAnswer<Preview>(PREVIEW_PATH, { method: "POST", body: JSON.parse(look) as unknown, queue: "never" }).then(
        (answer) => live && answer && typeof answer.html === "string" && setPreview({ html: answer.html, sample: answer.sample === true }),
        () => undefined,
      );
    }, PREVIEW_DELAY_MS);
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, [look, auth.token, scope]);

  if (!auth.token) return null;
  const keep = (t: Template) => setLocal({ scope, list: loaded.data, kept: [...mine.kept.filter((k) => k.id !== t.id), t], gone: mine.gone });
  const dirty = !!(form && saved && !sameForm(form, saved));

  const copy = async () => {
    if (!form) return;
    setBusy(true);
    const out = await runWrite(() => pageWrite<Template>(TEMPLATES_PATH, { method: "POST", body: copyBody(saved ?? form), queue: "never" }), { failed: T.saveFailed });
    setBusy(false);
    if (out.kind !== "saved" || !out.data?.id) return line.fail(out.kind === "failed" ? out.error : T.saveFailed);
    keep(out.data);
    setChosen(out.data.id);
    setEdit(null);
    line.clear();
    loaded.reload();
  };
  const save = async () => {
    if (!shown || !form) return;
    setBusy(true);
    const out = await runWrite(() => pageWrite<Template>(templatePath(shown.id), { method: "PATCH", body: saveBody(form), queue: "never" }), { failed: T.saveFailed });
    setBusy(false);
    if (out.kind !== "saved") return line.fail(out.kind === "failed" ? out.error : T.saveFailed);
    keep(out.data?.id ? out.data : { ...shown, ...saveBody(form) });
    setEdit(null);
    line.tell(T.saved);
    loaded.reload();
  };
  const remove = async () => {
    if (!shown) return;
    setBusy(true);
    const out = await runWrite(() => pageWrite(templatePath(shown.id), { method: "DELETE", queue: "never" }), { failed: T.removeFailed });
    setBusy(false);
    if (out.kind !== "saved") return line.fail(out.kind === "failed" ? out.error : T.removeFailed);
    setLocal({ scope, list: loaded.data, kept: mine.kept.filter((k) => k.id !== shown.id), gone: [...mine.gone, shown.id] });
    setChosen(null);
    setEdit(null);
    line.clear();
    loaded.reload();
  };

  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <StatusLine error={line.error ?? (templates.length === 0 ? loaded.error : null)} notice={line.notice} />
      {templates.length === 0 && loaded.isLoading ? <p className="vek-muted">{T.loading}</p> : null}
      {shown && form && saved ? (
        <div className="vek-rcpt">
          <div className="vek-rcpt-side">
            <ul className="vek-set-list" aria-label={T.templates}>
              {templates.map((t) => (
                <li key={t.id} className="vek-set-item">
                  <button type="button" className="vek-rcpt-pick" aria-pressed={t.id === shown.id} onClick={() => setChosen(t.id)}>
                    <strong>{t.name}</strong>
                    <span className="vek-muted">{listLine(t)}</span>
                  </button>
                </li>
              ))}
            </ul>
            <button type="button" disabled={busy} onClick={() => void copy()}>
              {T.copy}
            </button>
          </div>
          <SettingsCard title={shown.name || T.title}>
            <TemplateEditor form={form} saved={saved} set={(change) => setEdit({ id: shown.id, form: { ...form, ...change } })} />
            <div className="vek-rcpt-buttons">
              {templates.length > 1 ? (
                <button type="button" className="vek-rcpt-remove" disabled={busy} onClick={() => void remove()}>
                  {T.remove}
                </button>
              ) : null}
              {dirty ? (
                <button type="button" disabled={busy} onClick={() => setEdit(null)}>
                  {T.undo}
                </button>
              ) : null}
              <button type="button" className="vek-primary" disabled={busy || !dirty || !mayName(form.name)} onClick={() => void save()}>
                {busy ? T.saving : T.save}
              </button>
            </div>
          </SettingsCard>
          <section className="vek-rcpt-preview" aria-label={previewTitle(preview?.sample === true)}>
            <h2>{previewTitle(preview?.sample === true)}</h2>
            {preview ? <iframe sandbox="" srcDoc={preview.html} title={previewTitle(preview.sample)} /> : null}
          </section>
        </div>
      ) : null}
    </PageHeader>
  );
}
