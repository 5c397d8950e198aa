// "Add somebody": one new person with a name and a month's pay.
import { useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { runWrite } from "@web/lib/page-kit/write";
import { createEmployee } from "./api";
import { DepartmentField } from "./department-field";
import { addBody, addStart, colleagueChoices, type AddValues } from "./people-forms";
import type { Directory } from "./staff-sheet";
import { ADD as T, onBooksNotice, payMonthLabel } from "./staff-texts";

export function AddSomebody({ directory, currency, onClose, onSaved }: {
  directory: Directory;
  currency: string;
  onClose: () => void;
  onSaved: (notice: string) => void;
}) {
  const activeDepartments = directory.departments.filter((d) => d.is_active !== false);
  const [v, setV] = useState<AddValues>(() => addStart(new Date(), activeDepartments.length));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const colleagues = colleagueChoices(directory.employees, null);
  const roles = directory.job_roles.filter((r) => r.is_active !== false);
  const body = addBody(v, currency);
  const set = (patch: Partial<AddValues>) => setV((x) => ({ ...x, ...patch }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    if (!body) {
      if (Array.from(v.name.trim()).length < 2) setError(T.nameNeeded);
      return;
    }
    setSaving(true);
    setError(null);
    const outcome = await runWrite(() => createEmployee(body), { failed: T.didNotSave });
    setSaving(false);
    if (outcome.kind === "failed") setError(outcome.error);
    else onSaved(outcome.kind === "queued" ? outcome.notice : onBooksNotice(String(body.full_name)));
  };

  return (
    <ModalDialog title={T.title} onClose={onClose} wide>
      <p className="vek-muted">{T.several}</p>
      <form className="vek-staff-form vek-staff-add" onSubmit={(e) => void submit(e)} noValidate>
        <label>
          <span>{T.name}</span>
          <input autoFocus value={v.name} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label>
          <span>{T.what}</span>
          <input value={v.role} list="vek-staff-add-roles" placeholder={T.whatPlaceholder} onChange={(e) => set({ role: e.target.value })} />
        </label>
        <datalist id="vek-staff-add-roles">
          {roles.map((r) => (
            <option key={r.id} value={r.title} />
          ))}
        </datalist>
        <DepartmentField
          label={T.department}
          value={v.department}
          departments={activeDepartments}
          noneLabel={T.notSet}
          typeToggle={T.newDepartment}
          chooseToggle={T.chooseExisting}
          placeholder={T.typePlaceholder}
          onChange={(department) => set({ department })}
        />
        <label>
          <span>{T.reportsTo}</span>
          <select value={v.manager} onChange={(e) => set({ manager: e.target.value })}>
            <option value="">{T.nobody}</option>
            {colleagues.map((c) => (
              <option key={c.id} value={c.id}>
                {c.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>{T.phone}</span>
          <input type="tel" value={v.phone} onChange={(e) => set({ phone: e.target.value })} />
        </label>
        <label>
          <span>{payMonthLabel(currency)}</span>
          <input className="vek-num" inputMode="decimal" value={v.pay} onChange={(e) => set({ pay: e.target.value })} />
        </label>
        <label>
          <span>{T.started}</span>
          <input type="date" value={v.started} onChange={(e) => set({ started: e.target.value })} />
        </label>
        {error ? <p role="alert" className="vek-danger vek-staff-wide">{error}</p> : null}
        <div className="vek-row vek-staff-buttons vek-staff-wide">
          <button type="button" onClick={onClose}>
            {T.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={saving || !body}>
            {saving ? T.adding : T.add}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
