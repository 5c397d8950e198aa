// "Add employee" / "Edit employee" from the console: the employee file's form
// in a dialog, with the next code's preview; a phone or e-mail somebody else
// has is refused here, before any call.
import { useEffect, useState, type FormEvent } from "react";
import { ApiRequestError } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { useLatest } from "@ui/shared/use-latest";
import { utcDay } from "@web/lib/page-helpers";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { NEEDS_CONNECTION, errorText, isNoConnection, pageWrite } from "@web/lib/page-kit/write";
import { DetailsFields } from "@web/lib/page-kit/employee-details-fields";
import { detailsFormOf, type DetailsForm } from "@web/lib/page-kit/employee-details-logic";
import { EMPLOYEE, attentionText, codePreviewLine, type ConsoleWorkspace } from "./console-logic";
import { CLOSE_AFTER_MS } from "./console-forms";
import { consoleEmployeeBody, employeeDialogTitle, fileEmployeeOf, managerChoices, newEmployeeForm } from "./console-records-logic";
import type { HrEmployee } from "./hr-logic";
import "./console-records.css";

const formOf = (person: HrEmployee | null) => (person ? detailsFormOf({ employee: fileEmployeeOf(person) } as Parameters<typeof detailsFormOf>[0]) : newEmployeeForm(utcDay(new Date())));

export function EmployeeDialog({ w, person, currency, onDone, onClose }: { w: ConsoleWorkspace; person: HrEmployee | null; currency: string; onDone: () => void; onClose: () => void }) {
  const [editing, setEditing] = useState<HrEmployee | null>(person);
  const [f, setF] = useState<DetailsForm>(() => formOf(person));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const set = (patch: Partial<DetailsForm>) => setF((x) => ({ ...x, ...patch }));

  const close = useLatest(onClose);
  useEffect(() => {
    if (!notice) return;
    const t = window.setTimeout(() => close.current(), CLOSE_AFTER_MS);
    return () => window.clearTimeout(t);
  }, [notice, close]);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const out = consoleEmployeeBody(f, editing, w.employees, currency);
    if ("error" in out) return setError(out.error);
    setSaving(true);
    setError(null);
    setNotice(null);
    try {
      const path = editing ? `/hr/employees/${encodeURIComponent(editing.id)}` : "/hr/employees";
      await pageWrite(path, { method: editing ? "PATCH" : "POST", body: out.body, queue: "never" });
      setNotice(editing ? EMPLOYEE.updated : EMPLOYEE.created);
      if (!editing) setF(newEmployeeForm(utcDay(new Date())));
      onDone();
    } catch (err) {
      if (isNoConnection(err)) setError(NEEDS_CONNECTION);
      else if (err instanceof ApiRequestError && err.status === 422) setError(attentionText(err.message));
      else setError(errorText(err, EMPLOYEE.failed));
    } finally {
      setSaving(false);
    }
  };

  const newInstead = () => {
    setEditing(null);
    setF(newEmployeeForm(utcDay(new Date())));
    setError(null);
    setNotice(null);
  };

  const title = employeeDialogTitle(editing !== null);
  const choices = {
    currency,
    departments: w.departmentsFull.filter((d) => d.is_active || d.id === f.departmentId),
    roles: w.job_roles.filter((r) => r.is_active).map((r) => r.title),
    managers: managerChoices(w.employees, editing?.id ?? null),
  };
  return (
    <ModalDialog title={title} onClose={onClose} wide>
      <form className="vek-hrc-form vek-hrc-employee" aria-label={title} onSubmit={(e) => void submit(e)}>
        <PageMessages error={error} notice={notice} />
        {!editing ? <p className="vek-muted">{codePreviewLine(w.settings.next_employee_code_preview)}</p> : null}
        <div className="vek-hrc-employee-body">
          <DetailsFields f={f} set={set} choices={choices} />
        </div>
        <div className="vek-hrc-form-actions">
          {editing ? (
            <button type="button" onClick={newInstead}>
              {EMPLOYEE.newInstead}
            </button>
          ) : null}
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? "Saving..." : editing ? EMPLOYEE.save : EMPLOYEE.create}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
