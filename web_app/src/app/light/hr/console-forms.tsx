// One dialog for every console form: the fields its spec lists, the error and
// notice at its top, a busy button, and closing 900 ms after a success.
import { useEffect, useId, useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { useLatest } from "@ui/shared/use-latest";
import { utcDay } from "@web/lib/page-helpers";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { C } from "./console-logic";
import { missingField, missingText, type Field, type FormSpec, type Values } from "./console-forms-logic";
import type { HrEmployee } from "./hr-logic";

export const CLOSE_AFTER_MS = 900;

export interface FormChoices {
  scope: readonly HrEmployee[];
  everybody: readonly HrEmployee[];
  departments: ReadonlyArray<{ id: string; name: string }>;
  currency: string;
}

export function FieldInput({ field, value, set, choices }: { field: Field; value: string | boolean; set: (v: string | boolean) => void; choices: FormChoices }) {
  const id = useId();
  const label = `${field.label}${field.required ? " *" : ""}`;
  if (field.kind === "checkbox")
    return (
      <label className="vek-hrc-check">
        <input type="checkbox" checked={value === true} onChange={(e) => set(e.target.checked)} /> {field.label}
      </label>
    );
  const text = typeof value === "string" ? value : "";
  let input;
  if (field.kind === "person" || field.kind === "everybody") {
    const people = field.kind === "person" ? choices.scope : choices.everybody;
    input = (
      <select id={id} value={text} onChange={(e) => set(e.target.value)}>
        <option value="">{C.selectEmployee}</option>
        {people.map((p) => (
          <option key={p.id} value={p.id}>
            {p.full_name}
          </option>
        ))}
      </select>
    );
  } else if (field.kind === "select") {
    const options = field.options ?? [["", C.allDepartments] as const, ...choices.departments.map((d) => [d.id, d.name] as const)];
    input = (
      <select id={id} value={text} onChange={(e) => set(e.target.value)}>
        {options.map(([v, l]) => (
          <option key={v} value={v}>
            {l}
          </option>
        ))}
      </select>
    );
  } else if (field.kind === "textarea") {
    input = <textarea id={id} rows={2} value={text} onChange={(e) => set(e.target.value)} />;
  } else {
    const type = field.kind === "number" ? "text" : field.kind;
    input = (
      <input
        id={id}
        type={type}
        inputMode={field.kind === "number" ? "numeric" : undefined}
        placeholder={field.placeholder}
        value={text}
        onChange={(e) => set(field.upper ? e.target.value.toUpperCase() : e.target.value)}
      />
    );
  }
  return (
    <div className="vek-hrc-field">
      <label htmlFor={id}>{label}</label>
      {input}
      {field.hint ? <small className="vek-muted">{field.hint}</small> : null}
    </div>
  );
}

export function ConsoleForm({ spec, choices, onDone, onClose }: { spec: FormSpec; choices: FormChoices; onDone: () => void; onClose?: () => void }) {
  const [values, setValues] = useState<Values>(() => spec.start(utcDay(new Date())));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);

  const close = useLatest(onClose);
  useEffect(() => {
    if (!notice || !close.current) return;
    const t = window.setTimeout(() => close.current?.(), CLOSE_AFTER_MS);
    return () => window.clearTimeout(t);
  }, [notice, close]);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const missing = missingField(spec, values);
    if (missing) return setError(missingText(missing));
    setSaving(true);
    setError(null);
    setNotice(null);
    const out = await runWrite(() => pageWrite(spec.path(values), { method: spec.method, body: spec.body(values, { currency: choices.currency }), queue: "never" }), { failed: spec.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    setNotice(spec.done);
    setValues(spec.start(utcDay(new Date())));
    onDone();
  };

  return (
    <form className="vek-hrc-form" aria-label={spec.title} onSubmit={(e) => void submit(e)}>
      <PageMessages error={error} notice={notice} />
      {spec.fields.map((f) => (
        <FieldInput key={f.key} field={f} value={values[f.key] ?? ""} set={(v) => setValues((x) => ({ ...x, [f.key]: v }))} choices={choices} />
      ))}
      <div className="vek-hrc-form-actions">
        <button type="submit" className="vek-primary" disabled={saving}>
          {saving ? spec.busy : spec.button}
        </button>
      </div>
    </form>
  );
}

export function ConsoleFormDialog({ spec, choices, onDone, onClose }: { spec: FormSpec; choices: FormChoices; onDone: () => void; onClose: () => void }) {
  return (
    <ModalDialog title={spec.title} onClose={onClose}>
      <ConsoleForm spec={spec} choices={choices} onDone={onDone} onClose={onClose} />
    </ModalDialog>
  );
}
