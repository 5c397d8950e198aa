// HR home's "Add employee" / "Edit employee": the employee file's form in a dialog.
import { useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { utcDay } from "@web/lib/page-helpers";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { DetailsFields } from "@web/lib/page-kit/employee-details-fields";
import { detailsFormOf, type DetailsForm } from "@web/lib/page-kit/employee-details-logic";
import { fileEmployeeOf, managerChoices, newEmployeeForm } from "./console-records-logic";
import { HOME_EMPLOYEE, employeeWritePath, homeEmployeeBody } from "./hr-employee-logic";
import type { HrEmployee, Workspace } from "./hr-logic";
import "./console-records.css";

const formOf = (person: HrEmployee | null): DetailsForm =>
  person ? detailsFormOf({ employee: fileEmployeeOf(person) } as Parameters<typeof detailsFormOf>[0]) : newEmployeeForm(utcDay(new Date()));

export function HomeEmployeeDialog({ w, person, currency, onSaved, onClose }: {
  w: Workspace;
  person: HrEmployee | null;
  currency: string;
  onSaved: (notice: string) => void;
  onClose: () => void;
}) {
  const [f, setF] = useState<DetailsForm>(() => formOf(person));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (patch: Partial<DetailsForm>) => setF((x) => ({ ...x, ...patch }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const out = homeEmployeeBody(f, person, currency);
    if ("error" in out) return setError(out.error);
    setSaving(true);
    setError(null);
    const done = await runWrite(() => pageWrite(employeeWritePath(person), { method: person ? "PATCH" : "POST", body: out.body, queue: "never" }), { failed: HOME_EMPLOYEE.failed });
    setSaving(false);
    if (done.kind === "failed") return setError(done.error);
    onSaved(person ? HOME_EMPLOYEE.updated : HOME_EMPLOYEE.added);
  };

  const title = person ? HOME_EMPLOYEE.edit : HOME_EMPLOYEE.add;
  const choices = {
    currency,
    departments: w.departments.filter((d) => d.is_active || d.id === f.departmentId),
    roles: [...new Set(w.job_roles.filter((r) => r.is_active !== false).map((r) => r.title))],
    managers: managerChoices(w.employees, person?.id ?? null),
  };
  return (
    <ModalDialog title={title} onClose={onClose} wide>
      <form className="vek-hrc-form vek-hrc-employee" aria-label={title} onSubmit={(e) => void submit(e)}>
        <PageMessages error={error} notice={null} />
        <div className="vek-hrc-employee-body">
          <DetailsFields f={f} set={set} choices={choices} />
        </div>
        <div className="vek-hrc-form-actions">
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? HOME_EMPLOYEE.saving : HOME_EMPLOYEE.save}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
