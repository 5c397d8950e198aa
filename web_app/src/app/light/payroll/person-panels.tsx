// A person's "Overtime & extras" and "One-off" panels.
import { useState } from "react";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import { EXTRAS, extrasBody, extrasUnread, canAddOneOff, ONE_OFF, oneOffBody, oneOffMinor, workedField, type ExtrasForm } from "./extras-logic";
import { utcMonth, type PayrollPerson } from "./payroll-logic";

type Send = (body: unknown, done: string, failed: string) => Promise<boolean>;

export function ExtrasPanel({ person, currency, onSave }: { person: PayrollPerson; currency: string; onSave: Send }) {
  const [f, setF] = useState<ExtrasForm>(() => ({ month: utcMonth(new Date()), overtime: "", bonus: "", worked: "", deduction: "", note: "" }));
  const set = (patch: Partial<ExtrasForm>) => setF((x) => ({ ...x, ...patch }));
  const worked = workedField(person.pay_basis);
  return (
    <div className="vek-pr-panel" role="group" aria-label={`Overtime & extras of ${person.full_name}`}>
      <Field label={EXTRAS.month} type="month" value={f.month} onChange={(month) => set({ month })} />
      <Field label={EXTRAS.overtime(currency)} value={f.overtime} onChange={(overtime) => set({ overtime })} decimal />
      <Field label={EXTRAS.bonus(currency)} value={f.bonus} onChange={(bonus) => set({ bonus })} decimal />
      <Field label={worked.label} value={f.worked} placeholder={worked.placeholder} onChange={(w) => set({ worked: w })} decimal />
      <Field label={EXTRAS.deduction(currency)} value={f.deduction} placeholder={EXTRAS.deductionPlaceholder} onChange={(deduction) => set({ deduction })} decimal />
      <Field label={EXTRAS.note} value={f.note} onChange={(note) => set({ note })} />
      <p className="vek-muted vek-pr-wide">{EXTRAS.hint}</p>
      {extrasUnread(f, currency) ? <p role="alert" className="vek-pr-wide">{AMOUNT_NOT_READ}</p> : null}
      <button
        type="button"
        className="vek-primary"
        disabled={!/^\d{4}-\d{2}$/.test(f.month) || extrasUnread(f, currency)}
        onClick={() => void onSave(extrasBody(person, f, currency), EXTRAS.saved(person.full_name), EXTRAS.failed)}
      >
        {EXTRAS.save}
      </button>
    </div>
  );
}

export function OneOffPanel({ person, currency, onAdd }: { person: PayrollPerson; currency: string; onAdd: Send }) {
  const [kind, setKind] = useState<"addition" | "deduction">("addition");
  const [label, setLabel] = useState("");
  const [amount, setAmount] = useState("");
  const minor = oneOffMinor(amount, currency);
  return (
    <div className="vek-pr-panel" role="group" aria-label={`One-off for ${person.full_name}`}>
      <p className="vek-muted vek-pr-wide">{ONE_OFF.intro}</p>
      <fieldset className="vek-pr-kinds">
        {(["addition", "deduction"] as const).map((k) => (
          <label key={k} className="vek-pr-check">
            <input type="radio" name={`oneoff-${person.id}`} checked={kind === k} onChange={() => setKind(k)} />
            {ONE_OFF[k]}
          </label>
        ))}
      </fieldset>
      <input aria-label={ONE_OFF.what} placeholder={ONE_OFF.what} value={label} onChange={(e) => setLabel(e.target.value)} />
      <input aria-label={`Amount (${currency})`} placeholder={currency} inputMode="decimal" value={amount} onChange={(e) => setAmount(e.target.value)} />
      <button
        type="button"
        className="vek-primary"
        disabled={!canAddOneOff(label, minor)}
        onClick={() =>
          void onAdd(oneOffBody(person.id, kind, label, minor), ONE_OFF.added(person.full_name), ONE_OFF.failed).then((ok) => {
            if (ok) {
              setLabel("");
              setAmount("");
            }
          })
        }
      >
        {ONE_OFF.add}
      </button>
    </div>
  );
}

function Field({ label, value, onChange, placeholder, type = "text", decimal }: {
  label: string;
  value: string;
  onChange: (v: string) => void;
  placeholder?: string;
  type?: string;
  decimal?: boolean;
}) {
  return (
    <label className="vek-kit-field">
      {label}
      <input type={type} value={value} placeholder={placeholder || undefined} inputMode={decimal ? "decimal" : undefined} onChange={(e) => onChange(e.target.value)} />
    </label>
  );
}
