// The checklist form (new or edited) and the dialog that gives a checklist to
// somebody already on the books.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { FORM, GIVE, checklistBody, checklistReady, daysText, moveStep, type ChecklistForm, type Onboarding } from "./onboarding-logic";

export function ChecklistDialog({ start, roles, onClose, onDone }: { start: ChecklistForm; roles: Onboarding["job_roles"]; onClose: () => void; onDone: (text: string) => void }) {
  const [f, setF] = useState(start);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [dragged, setDragged] = useState<number | null>(null);
  const setStep = (i: number, patch: Partial<ChecklistForm["steps"][number]>) => setF({ ...f, steps: f.steps.map((s, j) => (j === i ? { ...s, ...patch } : s)) });
  const save = async () => {
    setSaving(true);
    setError(null);
    const out = await runWrite(() => pageWrite("/hr/checklist-templates", { method: "POST", body: checklistBody(f), queue: "never" }), { failed: FORM.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    onDone(FORM.saved);
  };
  return (
    <ModalDialog title={f.templateId ? FORM.editTitle : FORM.newTitle} onClose={onClose} wide>
      <p className="vek-muted">{FORM.intro}</p>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-join-form">
        <label>
          {FORM.callIt}
          <input value={f.name} placeholder={FORM.callItPlaceholder} onChange={(e) => setF({ ...f, name: e.target.value })} />
        </label>
        <label>
          {FORM.for}
          <select value={f.appliesTo} onChange={(e) => setF({ ...f, appliesTo: e.target.value as ChecklistForm["appliesTo"] })}>
            <option value="onboarding">{FORM.joining}</option>
            <option value="offboarding">{FORM.leaving}</option>
          </select>
        </label>
        {roles.length > 0 ? (
          <label>
            {FORM.who}
            <select value={f.jobRoleId} onChange={(e) => setF({ ...f, jobRoleId: e.target.value })}>
              <option value="">{FORM.everybody}</option>
              {roles.map((r) => (
                <option key={r.id} value={r.id}>
                  {FORM.only(r.title)}
                </option>
              ))}
            </select>
          </label>
        ) : null}
      </div>
      <h3>{FORM.steps}</h3>
      <ol className="vek-join-steps">
        {f.steps.map((s, i) => (
          <li
            key={i}
            draggable
            onDragStart={() => setDragged(i)}
            onDragOver={(e) => e.preventDefault()}
            onDrop={(e) => {
              e.preventDefault();
              if (dragged !== null) setF({ ...f, steps: moveStep(f.steps, dragged, i) });
              setDragged(null);
            }}
          >
            <input aria-label={`Step ${i + 1}`} value={s.title} placeholder={FORM.stepPlaceholder} onChange={(e) => setStep(i, { title: e.target.value })} />
            <input aria-label={`Days after starting, step ${i + 1}`} className="vek-join-days" inputMode="numeric" value={s.days} onChange={(e) => setStep(i, { days: daysText(e.target.value) })} />
            <button type="button" aria-label={`Move step ${i + 1} up`} disabled={i === 0} onClick={() => setF({ ...f, steps: moveStep(f.steps, i, i - 1) })}>
              ↑
            </button>
            <button type="button" aria-label={`Move step ${i + 1} down`} disabled={i === f.steps.length - 1} onClick={() => setF({ ...f, steps: moveStep(f.steps, i, i + 1) })}>
              ↓
            </button>
            <button type="button" aria-label={`Remove step ${i + 1}`} onClick={() => setF({ ...f, steps: f.steps.filter((_, j) => j !== i) })}>
              ×
            </button>
          </li>
        ))}
      </ol>
      <button type="button" onClick={() => setF({ ...f, steps: [...f.steps, { title: "", days: "" }] })}>
        {FORM.add}
      </button>
      <p className="vek-muted">{FORM.hint}</p>
      <div className="vek-join-foot">
        <button type="button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="vek-primary" disabled={saving || !checklistReady(f)} onClick={() => void save()}>
          {saving ? "Saving…" : FORM.save}
        </button>
      </div>
    </ModalDialog>
  );
}

export function GiveDialog({ people, onClose, onDone }: { people: Onboarding["employees"]; onClose: () => void; onDone: (text: string) => void }) {
  const [who, setWho] = useState(people[0]?.id ?? "");
  const [which, setWhich] = useState<"onboarding" | "offboarding">("onboarding");
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const give = async () => {
    setSaving(true);
    setError(null);
    const out = await runWrite(() => pageWrite(`/hr/employees/${encodeURIComponent(who)}/apply-checklist`, { method: "POST", body: { applies_to: which }, queue: "never" }), { failed: FORM.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    onDone(GIVE.done);
  };
  return (
    <ModalDialog title={GIVE.title} onClose={onClose}>
      <p className="vek-muted">{GIVE.intro}</p>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-join-form">
        <label>
          {GIVE.who}
          <select value={who} onChange={(e) => setWho(e.target.value)}>
            {people.map((p) => (
              <option key={p.id} value={p.id}>
                {p.name}
              </option>
            ))}
          </select>
        </label>
        <label>
          {GIVE.which}
          <select value={which} onChange={(e) => setWhich(e.target.value as "onboarding" | "offboarding")}>
            <option value="onboarding">{GIVE.joining}</option>
            <option value="offboarding">{GIVE.leaving}</option>
          </select>
        </label>
      </div>
      <div className="vek-join-foot">
        <button type="button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" className="vek-primary" disabled={saving || !who} onClick={() => void give()}>
          {saving ? "Saving…" : GIVE.save}
        </button>
      </div>
    </ModalDialog>
  );
}
