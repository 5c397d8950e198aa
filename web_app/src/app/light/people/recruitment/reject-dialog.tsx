// "Not this time" for one candidate: a quick reason or one written, kept on
// their record.
import { useState } from "react";
import { apiWrite } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { REJECT, reasonOk } from "./roles/[id]/role-logic";

export function RejectDialog({ candidate, onClose, onDone }: { candidate: { id: string; full_name: string }; onClose: () => void; onDone: (text: string) => void }) {
  const [reason, setReason] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const confirm = async () => {
    setSaving(true);
    setError(null);
    const body = { stage: "rejected", reason: reason.trim(), message: null };
    const out = await runWrite(() => apiWrite(`/hr/hiring/candidates/${encodeURIComponent(candidate.id)}/move`, { method: "POST", body, queue: false }), { failed: REJECT.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    onDone(REJECT.done(candidate.full_name));
  };
  return (
    <ModalDialog title={REJECT.title(candidate.full_name)} onClose={onClose}>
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
