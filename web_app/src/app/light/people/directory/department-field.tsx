// A department: one of the active ones (or none), or a new name typed in.
import type { DepartmentPick } from "./people-forms";
import type { Named } from "./staff-sheet";

export function DepartmentField({ label, value, departments, noneLabel, typeToggle, chooseToggle, placeholder, onChange }: {
  label: string;
  value: DepartmentPick;
  departments: readonly Named[];
  noneLabel: string;
  typeToggle: string;
  chooseToggle: string;
  placeholder?: string;
  onChange: (v: DepartmentPick) => void;
}) {
  return (
    <div className="vek-staff-field">
      <label>
        <span>{label}</span>
        {value.typed ? (
          <input value={value.text} placeholder={placeholder} onChange={(e) => onChange({ ...value, text: e.target.value })} />
        ) : (
          <select value={value.id} onChange={(e) => onChange({ ...value, id: e.target.value })}>
            <option value="">{noneLabel}</option>
            {departments.map((d) => (
              <option key={d.id} value={d.id}>
                {d.name}
              </option>
            ))}
          </select>
        )}
      </label>
      <button type="button" className="vek-link-button" onClick={() => onChange({ ...value, typed: !value.typed })}>
        {value.typed ? chooseToggle : typeToggle}
      </button>
    </div>
  );
}
