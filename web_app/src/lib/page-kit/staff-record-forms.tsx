// The licence, renewal, conduct-record and close forms, as dialogs. The page
// that opens one sends what `onSave` is given and resolves true when it went.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import {
  emptyLicenceForm,
  emptyRecordForm,
  LICENCE_TYPES,
  licenceBody,
  licenceNeedsTitle,
  outcomeReady,
  RECORD_KINDS,
  recordBody,
  recordProblem,
  type LicenceForm,
  type RecordForm,
} from "./staff-records";
import { PersonPicker } from "./person-picker";
import "./kit.css";
import "./staff-record-forms.css";

export interface Person {
  id: string;
  name: string;
  hint?: string | null;
}

// The forms show eight people at a time; typing finds the rest.
const PICKER_LIMIT = 8;

function PersonField({ label, people, value, onChange }: { label: string; people: readonly Person[]; value: string; onChange: (id: string) => void }) {
  return (
    <fieldset className="vek-kit-form-group">
      <legend>{label}</legend>
      <PersonPicker people={people} chosen={value ? [value] : []} onChoose={(ids) => onChange(ids[0] ?? "")} limit={PICKER_LIMIT} label={`Find ${label.toLowerCase()}`} />
    </fieldset>
  );
}

// `error`: why the last save failed, shown inside the dialog.
function Buttons({ busy, ready, label, onCancel, error }: { busy: boolean; ready: boolean; label: string; onCancel: () => void; error?: string | null }) {
  return (
    <>
    {error ? <p role="alert" className="vek-danger">{error}</p> : null}
    <div className="vek-row vek-end">
      <button type="button" onClick={onCancel}>
        Cancel
      </button>
      <button type="submit" className="vek-primary" disabled={busy || !ready}>
        {label}
      </button>
    </div>
    </>
  );
}

function useSaving(onSave: () => Promise<boolean>, onClose: () => void) {
  const [busy, setBusy] = useState(false);
  const submit = async (e: { preventDefault(): void }) => {
    e.preventDefault();
    setBusy(true);
    const went = await onSave();
    setBusy(false);
    if (went) onClose();
  };
  return { busy, submit };
}

// "Add a licence or certificate": for one person (`employeeId`), or with a picker over `people`.
export function LicenceDialog({ employeeId, people, error, onSave, onClose }: {
  employeeId?: string;
  error?: string | null;
  people?: readonly Person[];
  onSave: (body: ReturnType<typeof licenceBody>) => Promise<boolean>;
  onClose: () => void;
}) {
  const [f, setF] = useState<LicenceForm>(() => emptyLicenceForm(employeeId ?? ""));
  const set = (patch: Partial<LicenceForm>) => setF((old) => ({ ...old, ...patch }));
  const { busy, submit } = useSaving(() => onSave(licenceBody(f)), onClose);
  return (
    <ModalDialog title="Add a licence or certificate" onClose={onClose}>
      <form className="vek-kit-form" onSubmit={(e) => void submit(e)}>
        {people ? <PersonField label="Whose" people={people} value={f.employeeId} onChange={(id) => set({ employeeId: id })} /> : null}
        <label>
          Kind
          <select value={f.type} onChange={(e) => set({ type: e.target.value })}>
            {LICENCE_TYPES.map(([k, w]) => (
              <option key={k} value={k}>
                {w}
              </option>
            ))}
          </select>
        </label>
        <label>
          Number
          <input value={f.number} onChange={(e) => set({ number: e.target.value })} />
        </label>
        {licenceNeedsTitle(f.type) ? (
          <label>
            What it is
            <input value={f.title} placeholder="Basic security training" onChange={(e) => set({ title: e.target.value })} />
          </label>
        ) : null}
        <label>
          Issued by
          <input value={f.issuer} placeholder="Uganda Police Force" onChange={(e) => set({ issuer: e.target.value })} />
        </label>
        <label>
          Issued on
          <input type="date" value={f.issuedOn} onChange={(e) => set({ issuedOn: e.target.value })} />
        </label>
        <label>
          Expires on
          <input type="date" value={f.expiresOn} onChange={(e) => set({ expiresOn: e.target.value })} />
          <span className="vek-muted">Leave empty if it never expires.</span>
        </label>
        <Buttons busy={busy} ready={!!f.employeeId} label="Save" onCancel={onClose} error={error} />
      </form>
    </ModalDialog>
  );
}

export function RenewDialog({ title, number, error, onSave, onClose }: { title: string; number: string; error?: string | null; onSave: (expiresOn: string, number: string) => Promise<boolean>; onClose: () => void }) {
  const [expires, setExpires] = useState("");
  const [num, setNum] = useState(number);
  const { busy, submit } = useSaving(() => onSave(expires, num), onClose);
  return (
    <ModalDialog title={title} onClose={onClose}>
      <form className="vek-kit-form" onSubmit={(e) => void submit(e)}>
        <label>
          New expiry
          <input type="date" required value={expires} onChange={(e) => setExpires(e.target.value)} />
        </label>
        <label>
          Number
          <input value={num} onChange={(e) => setNum(e.target.value)} />
        </label>
        <Buttons busy={busy} ready={expires !== ""} label="Save" onCancel={onClose} error={error} />
      </form>
    </ModalDialog>
  );
}

// "New record": a warning, incident or commendation; sites only where a page gives them.
export function RecordDialog({ title, today, employeeId, people, sites, kinds, error, onSave, onClose }: {
  title: string;
  error?: string | null;
  today: string;
  employeeId?: string;
  people?: readonly Person[];
  sites?: ReadonlyArray<{ id: string; name: string }>;
  kinds?: ReadonlyArray<readonly [string, string]>;
  onSave: (body: ReturnType<typeof recordBody>) => Promise<boolean>;
  onClose: () => void;
}) {
  const [f, setF] = useState<RecordForm>(() => emptyRecordForm(today, employeeId ?? ""));
  const set = (patch: Partial<RecordForm>) => setF((old) => ({ ...old, ...patch }));
  const { busy, submit } = useSaving(() => onSave(recordBody(f)), onClose);
  return (
    <ModalDialog title={title} onClose={onClose}>
      <form className="vek-kit-form" onSubmit={(e) => void submit(e)}>
        <label>
          Kind
          <select value={f.kind} onChange={(e) => set({ kind: e.target.value })}>
            {(kinds ?? RECORD_KINDS).map(([k, w]) => (
              <option key={k} value={k}>
                {w}
              </option>
            ))}
          </select>
        </label>
        <label>
          When
          <input type="date" value={f.when} onChange={(e) => set({ when: e.target.value })} />
        </label>
        {people ? (
          <PersonField label={f.kind === "incident" ? "Who (if anybody)" : "Who"} people={people} value={f.employeeId} onChange={(id) => set({ employeeId: id })} />
        ) : null}
        {sites && sites.length > 0 ? (
          <label>
            Site
            <select value={f.siteId} onChange={(e) => set({ siteId: e.target.value })}>
              <option value="">No particular site</option>
              {sites.map((s) => (
                <option key={s.id} value={s.id}>
                  {s.name}
                </option>
              ))}
            </select>
          </label>
        ) : null}
        <label>
          What happened, briefly
          <input value={f.title} placeholder="Asleep on duty at the main gate" onChange={(e) => set({ title: e.target.value })} />
        </label>
        <label>
          Details
          <textarea rows={4} value={f.details} placeholder="Times, witnesses, what was said, what was done." onChange={(e) => set({ details: e.target.value })} />
        </label>
        <Buttons busy={busy} ready={recordProblem(f) === null} label="Record it" onCancel={onClose} error={error} />
      </form>
    </ModalDialog>
  );
}

export function CloseRecordDialog({ error, onSave, onClose }: { error?: string | null; onSave: (outcome: string) => Promise<boolean>; onClose: () => void }) {
  const [outcome, setOutcome] = useState("");
  const { busy, submit } = useSaving(() => onSave(outcome.trim()), onClose);
  return (
    <ModalDialog title="Close with outcome" onClose={onClose}>
      <form className="vek-kit-form" onSubmit={(e) => void submit(e)}>
        <label>
          Outcome
          <textarea rows={3} value={outcome} placeholder="Written warning issued and signed; valid for 6 months." onChange={(e) => setOutcome(e.target.value)} />
        </label>
        <Buttons busy={busy} ready={outcomeReady(outcome)} label="Close it" onCancel={onClose} error={error} />
      </form>
    </ModalDialog>
  );
}
