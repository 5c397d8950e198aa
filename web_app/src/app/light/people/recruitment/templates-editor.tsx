// The Messages tab: the thank-you switch and each template's words, saved
// together; an edited template can go back to the original.
import { useState } from "react";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { EDITOR, MSG, TEMPLATES_PATH, filledInLine, readTemplates, templatesSaveBody, type MessageTemplate, type TemplatesAnswer } from "./message-logic";

export function TemplatesEditor({ account }: { account: PageAccount }) {
  const page = useBusinessData<unknown>(account, account.session ? TEMPLATES_PATH : null);
  // the outcome lives above the form, so the reload that restarts the form keeps it
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const t = readTemplates(page.data);
  if (!t) return page.error ? <p className="vek-danger">{page.error}</p> : <p className="vek-muted">{MSG.loading}</p>;
  const say = (done: string | null, failed: string | null) => {
    setError(failed);
    setNotice(done);
  };
  return (
    <div className="vek-hiring-card vek-hiring-templates">
      <PageMessages error={error} notice={notice} />
      {/* a fresh answer starts the form again */}
      <EditorForm key={JSON.stringify(t)} was={t} reload={page.reload} say={say} />
    </div>
  );
}

function EditorForm({ was, reload, say }: { was: TemplatesAnswer; reload: () => void; say: (done: string | null, failed: string | null) => void }) {
  const [templates, setTemplates] = useState<MessageTemplate[]>(was.templates);
  const [autoAck, setAutoAck] = useState(was.auto_ack);
  const [busy, setBusy] = useState(false);
  const body = templatesSaveBody(was, { templates, auto_ack: autoAck });
  const set = (key: string, patch: Partial<MessageTemplate>) => setTemplates((list) => list.map((x) => (x.key === key ? { ...x, ...patch } : x)));

  const put = async (sent: Record<string, unknown>, done: string) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite(TEMPLATES_PATH, { method: "PUT", body: sent, queue: "never" }), { failed: EDITOR.failed });
    setBusy(false);
    if (out.kind === "failed") return say(null, out.error);
    say(done, null);
    reload();
  };

  return (
    <>
      <label className="vek-kit-field">
        <input type="checkbox" checked={autoAck} onChange={(e) => setAutoAck(e.target.checked)} />
        {EDITOR.autoAck}
      </label>
      {templates.map((x) => (
        <fieldset key={x.key} className="vek-hiring-template">
          <legend>
            {x.label}
            {x.edited ? <em> · {EDITOR.yourWording}</em> : null}
          </legend>
          <label className="vek-hiring-facts">
            {MSG.subject}
            <input value={x.subject} onChange={(e) => set(x.key, { subject: e.target.value })} />
          </label>
          <label className="vek-hiring-facts">
            {MSG.message}
            <textarea rows={3} value={x.body} onChange={(e) => set(x.key, { body: e.target.value })} />
          </label>
          {x.edited ? (
            <button type="button" disabled={busy} onClick={() => void put({ templates: [{ key: x.key, reset: true }] }, EDITOR.backDone)}>
              {EDITOR.backToOriginal}
            </button>
          ) : null}
        </fieldset>
      ))}
      <p className="vek-muted">{filledInLine(was.placeholders)}</p>
      <div className="vek-hiring-foot">
        <button type="button" className="vek-primary" disabled={busy || body === null} onClick={() => body && void put(body, EDITOR.saved)}>
          {EDITOR.save}
        </button>
      </div>
    </>
  );
}
