// One person's drawer beside the sheet: their facts, and a quick edit.
import { useState, type FormEvent } from "react";
import { PageLink } from "@ui/shared/page-link";
import { amountInputText } from "@web/lib/page-helpers";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import { runWrite } from "@web/lib/page-kit/write";
import { patchEmployee } from "./api";
import { DepartmentField } from "./department-field";
import { colleagueChoices, drawerFacts, quickEditBody, quickEditStart, roleLine, standingWord, type QuickEdit } from "./people-forms";
import { STANDINGS, type Directory, type StaffRow } from "./staff-sheet";
import { DRAWER as T, PAGE, payLabel, updatedNotice } from "./staff-texts";

export function PersonDrawer({ person, directory, onClose, onSaved }: {
  person: StaffRow;
  directory: Directory;
  onClose: () => void;
  onSaved: (notice: string) => void;
}) {
  const [edit, setEdit] = useState<QuickEdit | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const activeDepartments = directory.departments.filter((d) => d.is_active !== false);
  const roles = directory.job_roles.filter((r) => r.is_active !== false);
  const colleagues = colleagueChoices(directory.employees, person.employee_id);
  const currency = person.currency || "UGX";

  const save = async (e: FormEvent) => {
    e.preventDefault();
    if (!edit || saving) return;
    const built = quickEditBody(edit, currency);
    if ("error" in built) {
      setError(built.error);
      return;
    }
    setSaving(true);
    setError(null);
    const outcome = await runWrite(() => patchEmployee(person.employee_id, built.body), { failed: T.couldNotSave });
    setSaving(false);
    if (outcome.kind === "failed") setError(outcome.error);
    else {
      setEdit(null);
      onSaved(outcome.kind === "queued" ? outcome.notice : updatedNotice(String(built.body.full_name)));
    }
  };

  const set = (patch: Partial<QuickEdit>) => setEdit((v) => (v ? { ...v, ...patch } : v));

  return (
    <SidePanel label={person.employee_name} title={person.employee_name} subtitle={roleLine(person)} onClose={onClose} className="vek-staff-drawer">
      <div className="vek-row">
        <button type="button" onClick={() => (edit ? setEdit(null) : setEdit(quickEditStart(person, activeDepartments.length)))}>
          {edit ? T.cancel : T.quickEdit}
        </button>
      </div>
      {edit ? (
        <form className="vek-staff-form" onSubmit={(e) => void save(e)} noValidate>
          <label>
            <span>{T.fullName}</span>
            <input value={edit.name} onChange={(e) => set({ name: e.target.value })} />
          </label>
          <label>
            <span>{T.roleTitle}</span>
            <input value={edit.role} list="vek-staff-roles" onChange={(e) => set({ role: e.target.value })} />
          </label>
          <datalist id="vek-staff-roles">
            {roles.map((r) => (
              <option key={r.id} value={r.title} />
            ))}
          </datalist>
          <DepartmentField
            label={T.department}
            value={edit.department}
            departments={activeDepartments}
            noneLabel={PAGE.noDepartment}
            typeToggle={T.typeNew}
            chooseToggle={T.chooseExisting}
            onChange={(department) => set({ department })}
          />
          {colleagues.length > 0 ? (
            <label>
              <span>{T.reportsTo}</span>
              <select value={edit.manager} onChange={(e) => set({ manager: e.target.value })}>
                <option value="">{T.nobody}</option>
                {colleagues.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.label}
                  </option>
                ))}
              </select>
            </label>
          ) : null}
          <label>
            <span>{T.phone}</span>
            <input type="tel" value={edit.phone} onChange={(e) => set({ phone: e.target.value })} />
          </label>
          <label>
            <span>{T.mobileMoney}</span>
            <input type="tel" value={edit.momo} onChange={(e) => set({ momo: e.target.value })} />
          </label>
          <label>
            <span>{payLabel(currency)}</span>
            <input className="vek-num" inputMode="decimal" value={edit.pay} placeholder={typeof person.default_amount_minor === "number" ? amountInputText(person.default_amount_minor, currency) : undefined} onChange={(e) => set({ pay: e.target.value })} />
          </label>
          <label>
            <span>{T.standing}</span>
            <select value={edit.standing} onChange={(e) => set({ standing: e.target.value })}>
              {STANDINGS.map((s) => (
                <option key={s} value={s}>
                  {standingWord(s)}
                </option>
              ))}
            </select>
          </label>
          {error ? <p role="alert" className="vek-danger">{error}</p> : null}
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? T.saving : T.save}
          </button>
        </form>
      ) : (
        <>
          <dl className="vek-staff-facts">
            {drawerFacts(person, directory).map(([k, v]) => (
              <div key={k}>
                <dt>{k}</dt>
                <dd>{v}</dd>
              </div>
            ))}
          </dl>
          <PageLink href={`/light/people/${encodeURIComponent(person.employee_id)}`}>{T.openFile}</PageLink>
          <p className="vek-muted">{T.fileHint}</p>
        </>
      )}
    </SidePanel>
  );
}
