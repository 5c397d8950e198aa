// "More about them": the business's own fields on everybody's file, their
// values for this person, and adding a field.
import { useState } from "react";
import { customFieldBody, customValuesBody, customValueText, FIELD_TYPES, NO_FIELDS } from "@web/lib/page-kit/employee-details-logic";
import { employeePath } from "./file-logic";
import type { CustomField, EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";

function ValueInput({ field, value, onChange }: { field: CustomField; value: string; onChange: (v: string) => void }) {
  const common = { "aria-label": field.label, value, onChange: (ev: { target: { value: string } }) => onChange(ev.target.value) };
  if (field.field_type === "choice") {
    return (
      <select {...common}>
        <option value="">—</option>
        {(field.options ?? []).map((o) => (
          <option key={o} value={o}>
            {o}
          </option>
        ))}
      </select>
    );
  }
  if (field.field_type === "yes_no") {
    return (
      <select {...common}>
        <option value="">—</option>
        <option value="yes">Yes</option>
        <option value="no">No</option>
      </select>
    );
  }
  if (field.field_type === "date") return <input type="date" {...common} />;
  if (field.field_type === "number") return <input inputMode="decimal" {...common} />;
  return <input {...common} />;
}

export function CustomFieldsCard({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const fields = file.custom_fields ?? [];
  const values = file.custom_values ?? {};
  const [editing, setEditing] = useState<Record<string, string> | null>(null);
  const [adding, setAdding] = useState(false);
  const [label, setLabel] = useState("");
  const [type, setType] = useState("text");
  const [choices, setChoices] = useState("");

  const save = async () => {
    if (!editing) return;
    const done = await writer.send({ path: `${employeePath(file.employee.employee_id)}/custom-values`, method: "PUT", body: customValuesBody(fields, editing), done: "Saved." });
    if (done !== null) setEditing(null);
  };
  const addField = async () => {
    const done = await writer.send({ path: "/hr/custom-fields", body: customFieldBody(label, type, choices), done: "Saved." });
    if (done === null) return;
    setLabel("");
    setChoices("");
    setAdding(false);
  };

  return (
    <section className="vek-ef-card vek-ef-form">
      <div className="vek-row vek-between">
        <h2>More about them</h2>
        {fields.length > 0 && !editing ? (
          <button type="button" className="vek-ef-link" onClick={() => setEditing({ ...values })}>
            Edit
          </button>
        ) : null}
      </div>
      {fields.length === 0 ? <p className="vek-muted">{NO_FIELDS}</p> : null}
      {fields.length > 0 && !editing ? (
        <dl className="vek-ef-facts">
          {fields.map((f) => (
            <div key={f.key}>
              <dt>{f.label}</dt>
              <dd>{customValueText(f, values[f.key])}</dd>
            </div>
          ))}
        </dl>
      ) : null}
      {editing ? (
        <>
          {fields.map((f) => (
            <label key={f.key}>
              {f.label}
              <ValueInput field={f} value={editing[f.key] ?? ""} onChange={(v) => setEditing({ ...editing, [f.key]: v })} />
            </label>
          ))}
          <div className="vek-row">
            <button type="button" disabled={writer.busy} onClick={() => void save()}>
              Save
            </button>
            <button type="button" onClick={() => setEditing(null)}>
              Cancel
            </button>
          </div>
        </>
      ) : null}
      {adding ? (
        <div className="vek-ef-form">
          <input aria-label="Field name" placeholder="Field name, e.g. Uniform size" value={label} onChange={(ev) => setLabel(ev.target.value)} />
          <select aria-label="Kind of field" value={type} onChange={(ev) => setType(ev.target.value)}>
            {FIELD_TYPES.map(([v, text]) => (
              <option key={v} value={v}>
                {text}
              </option>
            ))}
          </select>
          {type === "choice" ? (
            <input aria-label="Choices" placeholder="Choices, separated by commas" value={choices} onChange={(ev) => setChoices(ev.target.value)} />
          ) : null}
          <div className="vek-row">
            <button type="button" disabled={writer.busy || label.trim() === ""} onClick={() => void addField()}>
              Add the field
            </button>
            <button type="button" onClick={() => setAdding(false)}>
              Cancel
            </button>
          </div>
        </div>
      ) : (
        <div className="vek-row">
          <button type="button" className="vek-ef-link" onClick={() => setAdding(true)}>
            Add a field
          </button>
        </div>
      )}
    </section>
  );
}
