// The employee form's fields in their four groups: the employee file's
// "Edit details" and the HR console's add/edit dialog both draw them.
import type { ReactNode } from "react";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { CADENCE_CHOICES, isDateField, managerLabel, NOTES_PLACEHOLDER, PAID_BY_CHOICES, PERSONAL_FIELDS, showsProbationEnd, STANDING_CHOICES, type DetailsForm } from "@web/lib/page-kit/employee-details-logic";

export interface DetailsChoices {
  currency: string;
  departments: ReadonlyArray<{ id: string; name: string }>;
  roles: readonly string[];
  managers: ReadonlyArray<{ employee_id: string; employee_name: string; role_title?: string | null }>;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label>
      {label}
      {children}
    </label>
  );
}

export function DetailsFields({ f, set, choices }: { f: DetailsForm; set: (patch: Partial<DetailsForm>) => void; choices: DetailsChoices }) {
  const { currency, departments } = choices;
  const input = (key: keyof DetailsForm, label: string, type = "text") => (
    <Field label={label}>
      <input type={type} value={f[key] as string} onChange={(ev) => set({ [key]: ev.target.value } as Partial<DetailsForm>)} />
    </Field>
  );
  return (
    <>
      <fieldset>
        <legend>Job &amp; organisation</legend>
        <div className="vek-ef-fields">
          {input("fullName", "Full name *")}
          {input("code", "Employee number")}
          <Field label="Role / job title">
            <input list="vek-ef-roles" value={f.roleTitle} onChange={(ev) => set({ roleTitle: ev.target.value })} />
          </Field>
          <datalist id="vek-ef-roles">
            {choices.roles.map((t) => (
              <option key={t} value={t} />
            ))}
          </datalist>
          <div className="vek-ef-department">
            {f.typingDepartment ? (
              <Field label="Department">
                <input value={f.departmentName} onChange={(ev) => set({ departmentName: ev.target.value })} />
              </Field>
            ) : (
              <Field label="Department">
                <select value={f.departmentId} onChange={(ev) => set({ departmentId: ev.target.value })}>
                  <option value="">—</option>
                  {departments.map((d) => (
                    <option key={d.id} value={d.id}>
                      {d.name}
                    </option>
                  ))}
                </select>
              </Field>
            )}
            <button type="button" className="vek-ef-link" onClick={() => set({ typingDepartment: !f.typingDepartment })}>
              {f.typingDepartment ? "Choose existing" : "+ Type new department"}
            </button>
          </div>
          <Field label="Reports to (manager)">
            <select value={f.managerId} onChange={(ev) => set({ managerId: ev.target.value })}>
              <option value="">Nobody</option>
              {choices.managers.map((m) => (
                <option key={m.employee_id} value={m.employee_id}>
                  {managerLabel(m)}
                </option>
              ))}
            </select>
          </Field>
          {input("hireDate", "Joined", "date")}
          <Field label="Standing">
            <select value={f.standing} onChange={(ev) => set({ standing: ev.target.value })}>
              {STANDING_CHOICES.map(([v, label]) => (
                <option key={v} value={v}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          {showsProbationEnd(f.standing) ? input("probationEnds", "Probation ends", "date") : null}
        </div>
      </fieldset>
      <fieldset>
        <legend>Pay &amp; destination</legend>
        <div className="vek-ef-fields">
          <Field label={`Base pay (${currency})`}>
            <MoneyInput label={`Base pay (${currency})`} text={f.basePay} currency={currency} onChange={(r) => set({ basePay: r.text })} />
          </Field>
          <Field label="Pay cadence">
            <select value={f.cadence} onChange={(ev) => set({ cadence: ev.target.value })}>
              {CADENCE_CHOICES.map(([v, label]) => (
                <option key={v} value={v}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          {f.cadence === "monthly" ? (
            <Field label="Pay day of month (1–31)">
              <input inputMode="numeric" value={f.payDay} onChange={(ev) => set({ payDay: ev.target.value })} />
            </Field>
          ) : null}
          <Field label="Paid by">
            <select value={f.paidBy} onChange={(ev) => set({ paidBy: ev.target.value })}>
              {PAID_BY_CHOICES.map(([v, label]) => (
                <option key={v} value={v}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          {input("accountNote", "Account / wallet note")}
        </div>
        <div className="vek-ef-fields">
          <Field label="Allowances (Label: amount per line)">
            <textarea rows={3} value={f.allowances} onChange={(ev) => set({ allowances: ev.target.value })} />
          </Field>
          <Field label="Deductions (Label: amount per line)">
            <textarea rows={3} value={f.deductions} onChange={(ev) => set({ deductions: ev.target.value })} />
          </Field>
        </div>
      </fieldset>
      <fieldset>
        <legend>Contact, statutory IDs &amp; emergency details</legend>
        <div className="vek-ef-fields">
          {input("phone", "Phone", "tel")}
          {input("email", "Email", "email")}
          {PERSONAL_FIELDS.map(([key, label]) => (
            <Field key={key} label={label}>
              <input
                type={isDateField(key) ? "date" : "text"}
                value={f.personal[key]}
                onChange={(ev) => set({ personal: { ...f.personal, [key]: ev.target.value } })}
              />
            </Field>
          ))}
        </div>
      </fieldset>
      <fieldset>
        <legend>HR notes</legend>
        <textarea aria-label="HR notes" rows={3} placeholder={NOTES_PLACEHOLDER} value={f.notes} onChange={(ev) => set({ notes: ev.target.value })} />
      </fieldset>
    </>
  );
}
