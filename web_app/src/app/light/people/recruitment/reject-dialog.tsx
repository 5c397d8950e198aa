// "Not this time" for one candidate or several: a quick reason or one written,
// kept on their record, and a message letting them know.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { NEEDS_CONNECTION, errorText, isNoConnection, pageWrite } from "@web/lib/page-kit/write";
import { ComposerFields, type Recipient } from "./message-dialog";
import { LET_KNOW, TEMPLATES_PATH, chooseTemplate, composerStart, readTemplates, rejectMessage, type Composer } from "./message-logic";
import { REJECT, bulkRejectText, reasonOk } from "./roles/[id]/role-logic";
import { safeLink } from "./share-logic";

export function RejectDialog({ account, candidates, onClose, onDone }: { account: PageAccount; candidates: readonly Recipient[]; onClose: () => void; onDone: (text: string) => void }) {
  const answer = useBusinessData<unknown>(account, account.session ? TEMPLATES_PATH : null);
  const t = readTemplates(answer.data);
  const several = candidates.length > 1;
  const anyEmail = candidates.some((c) => Boolean(c.email));
  const [reason, setReason] = useState("");
  const [letKnow, setLetKnow] = useState(true);
  const [composer, setComposer] = useState<Composer | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const names = candidates.map((c) => c.full_name).join(", ");
  // the composer starts on the "rejected" template once the templates are known
  const value = composer ?? (t ? chooseTemplate(composerStart(anyEmail), "rejected", t.templates) : null);

  const confirm = async () => {
    setSaving(true);
    setError(null);
    const message = value ? rejectMessage(letKnow, value, several) : null;
    try {
      if (several) {
        const a = await pageWrite<unknown>("/hr/hiring/bulk", { method: "POST", body: { ids: candidates.map((c) => c.id), action: "move", stage: "rejected", reason: reason.trim(), message }, queue: "never" });
        const out = bulkRejectText(candidates, a.data);
        if (out.allFailed) return setError(out.text);
        return onDone(out.text);
      } else {
        const path = `/hr/hiring/candidates/${encodeURIComponent(candidates[0]!.id)}/move`;
        const body = { stage: "rejected", reason: reason.trim(), message };
        if (message?.channel === "whatsapp") {
          // the window opens at the click, then goes to the link the server made
          await openWhatsApp(async () => {
            const a = await pageWrite<{ message?: { whatsapp_url?: string | null } | null }>(path, { method: "POST", body, queue: "never" });
            const url = safeLink(a.data?.message?.whatsapp_url ?? "");
            if (!url) throw new Error(REJECT.failed);
            return url;
          });
        } else {
          await pageWrite(path, { method: "POST", body, queue: "never" });
        }
      }
      onDone(REJECT.done(names));
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, REJECT.failed));
    } finally {
      setSaving(false);
    }
  };
  return (
    <ModalDialog title={REJECT.title(names)} onClose={onClose}>
      <p className="vek-muted">{REJECT.intro}</p>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <fieldset className="vek-hiring-reasons">
        <legend>{REJECT.why}</legend>
        {REJECT.reasons.map((r) => (
          <button key={r} type="button" aria-pressed={reason === r} className="vek-hiring-step" onClick={() => setReason(r)}>
            {r}
          </button>
        ))}
      </fieldset>
      <label className="vek-hiring-facts">
        {REJECT.own}
        <input value={reason} onChange={(e) => setReason(e.target.value)} />
      </label>
      <label className="vek-kit-field">
        <input type="checkbox" checked={letKnow} onChange={(e) => setLetKnow(e.target.checked)} />
        {LET_KNOW.label}
        {several ? ` ${LET_KNOW.several}` : ""}
      </label>
      {letKnow && value && t ? <ComposerFields value={value} set={setComposer} templates={t.templates} anyEmail={anyEmail} /> : null}
      <div className="vek-hiring-foot">
        <button type="button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="vek-primary" disabled={saving || !reasonOk(reason)} onClick={() => void confirm()}>
          {saving ? "Saving…" : REJECT.confirm}
        </button>
      </div>
    </ModalDialog>
  );
}
