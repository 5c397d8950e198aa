// The two forms of the benefits page: a new plan, and putting somebody on one.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { BENEFIT_TYPES, emptyPlanForm, planBody, putOnTitle, TEXT, theyPayLabel, youPayLabel, type Plan, type PlanForm } from "./benefits-logic";

function Buttons({ ready, busy, label, onCancel }: { ready: boolean; busy: boolean; label: string; onCancel: () => void }) {
  return (
    <div className="vek-row vek-end">
      <button type="button" onClick={onCancel}>
        Cancel
      </button>
      <button type="submit" className="vek-primary" disabled={busy || !ready}>
        {label}
      </button>
    </div>
  );
}

export function PlanDialog({ currency, busy, error, onSave, onClose }: {
  currency: string;
  busy: boolean;
  error: string | null;
  onSave: (body: NonNullable<ReturnType<typeof planBody>>) => void;
  onClose: () => void;
}) {
  const [f, setF] = useState<PlanForm>(emptyPlanForm);
  const set = (patch: Partial<PlanForm>) => setF((old) => ({ ...old, ...patch }));
  const body = planBody(f, currency);
  return (
    <ModalDialog title={TEXT.addTitle} onClose={onClose}>
      <form
        className="vek-kit-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (body) onSave(body);
        }}
      >
        <label>
          {TEXT.callIt}
          <input value={f.name} placeholder={TEXT.callItHint} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label>
          {TEXT.whatKind}
          <select value={f.type} onChange={(e) => set({ type: e.target.value })}>
            {BENEFIT_TYPES.map((t) => (
              <option key={t} value={t}>
                {t}
              </option>
            ))}
          </select>
        </label>
        <label>
          {TEXT.provider}
          <input value={f.provider} onChange={(e) => set({ provider: e.target.value })} />
        </label>
        <label>
          {youPayLabel(currency)}
          <input className="vek-num" inputMode="decimal" value={f.employer} onChange={(e) => set({ employer: e.target.value })} />
        </label>
        <label>
          {theyPayLabel(currency)}
          <input className="vek-num" inputMode="decimal" value={f.employee} onChange={(e) => set({ employee: e.target.value })} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <Buttons ready={body !== null} busy={busy} label={TEXT.addIt} onCancel={onClose} />
      </form>
    </ModalDialog>
  );
}

export function EnrolDialog({ plan, people, busy, error, onSave, onClose }: {
  plan: Plan;
  people: ReadonlyArray<{ id: string; name: string }>;
  busy: boolean;
  error: string | null;
  onSave: (employeeId: string) => void;
  onClose: () => void;
}) {
  const [chosen, setChosen] = useState(people[0]?.id ?? "");
  return (
    <ModalDialog title={putOnTitle(plan)} onClose={onClose}>
      <form
        className="vek-kit-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (chosen) onSave(chosen);
        }}
      >
        {people.length === 0 ? (
          <p className="vek-muted">{TEXT.everybodyOn}</p>
        ) : (
          <label>
            {TEXT.who}
            <select value={chosen} onChange={(e) => setChosen(e.target.value)}>
              {people.map((p) => (
                <option key={p.id} value={p.id}>
                  {p.name}
                </option>
              ))}
            </select>
          </label>
        )}
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <Buttons ready={chosen !== ""} busy={busy} label={TEXT.putThemOn} onCancel={onClose} />
      </form>
    </ModalDialog>
  );
}
