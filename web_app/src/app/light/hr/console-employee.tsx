// "Add employee" / "Edit employee" from the console: the person, their reporting
// line and a month's pay; a phone or e-mail somebody else has is refused here.
import { useEffect, useState, type FormEvent } from "react";
import { ApiRequestError, apiWrite } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { useLatest } from "@ui/shared/use-latest";
import { utcDay } from "@web/lib/page-helpers";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { readMoney } from "@web/lib/page-kit/money";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { NEEDS_CONNECTION, errorText, isNoConnection } from "@web/lib/page-kit/write";
import { C, EMPLOYEE, attentionText, codePreviewLine, employeeBody, employeeFormFrom, employeeFormStart, type ConsoleWorkspace, type EmployeeForm } from "./console-logic";
import { CLOSE_AFTER_MS } from "./console-forms";
import type { HrEmployee } from "./hr-logic";

export function EmployeeDialog({ w, person, currency, onDone, onClose }: { w: ConsoleWorkspace; person: HrEmployee | null; currency: string; onDone: () => void; onClose: () => void }) {
  const [f, setF] = useState<EmployeeForm>(() => (person ? employeeFormFrom(person) : employeeFormStart(utcDay(new Date()))));
  const [pay, setPay] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const set = (patch: Partial<EmployeeForm>) => setF((x) => ({ ...x, ...patch }));

  const close = useLatest(onClose);
  useEffect(() => {
    if (!notice) return;
    const t = window.setTimeout(() => close.current(), CLOSE_AFTER_MS);
    return () => window.clearTimeout(t);
  }, [notice, close]);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const reading = readMoney(pay, currency);
    const payMinor = pay.trim() === "" ? null : reading.valid ? reading.minor : Number.NaN;
    const out = employeeBody({ ...f, payMinor }, w.employees, currency);
    if ("error" in out) return setError(out.error);
    setSaving(true);
    setError(null);
    try {
      const path = f.id ? `/hr/employees/${encodeURIComponent(f.id)}` : "/hr/employees";
      await apiWrite(path, { method: f.id ? "PATCH" : "POST", body: out.body, queue: false });
      setNotice(f.id ? EMPLOYEE.updated : EMPLOYEE.created);
      onDone();
    } catch (err) {
      if (isNoConnection(err)) setError(NEEDS_CONNECTION);
      else if (err instanceof ApiRequestError && err.status === 422) setError(attentionText(err.message));
      else setError(errorText(err, EMPLOYEE.failed));
    } finally {
      setSaving(false);
    }
  };

  const others = w.employees.filter((e) => e.id !== f.id && e.employment_status !== "offboarded");
  return (
    <ModalDialog title={f.id ? EMPLOYEE.edit : EMPLOYEE.add} onClose={onClose}>
      <form className="vek-hrc-form" aria-label={f.id ? EMPLOYEE.edit : EMPLOYEE.add} onSubmit={(e) => void submit(e)}>
        <PageMessages error={error} notice={notice} />
        {!f.id ? <p className="vek-muted">{codePreviewLine(w.settings.next_employee_code_preview)}</p> : null}
        <div className="vek-hrc-field">
          <label htmlFor="hrc-name">Full name *</label>
          <input id="hrc-name" value={f.name} onChange={(e) => set({ name: e.target.value })} />
        </div>
        <div className="vek-hrc-field">
          <label htmlFor="hrc-phone">Phone</label>
          <input id="hrc-phone" type="tel" value={f.phone} onChange={(e) => set({ phone: e.target.value })} />
        </div>
        <div className="vek-hrc-field">
          <label htmlFor="hrc-email">Email</label>
          <input id="hrc-email" type="email" value={f.email} onChange={(e) => set({ email: e.target.value })} />
        </div>
        <div className="vek-hrc-field">
          <label htmlFor="hrc-role">Role title</label>
          <input id="hrc-role" list="hrc-roles" value={f.role} onChange={(e) => set({ role: e.target.value })} />
          <datalist id="hrc-roles">
            {w.job_roles.filter((r) => r.is_active).map((r) => (
              <option key={r.id} value={r.title} />
            ))}
          </datalist>
        </div>
        <div className="vek-hrc-field">
          <label htmlFor="hrc-dept">Department</label>
          <select id="hrc-dept" value={f.departmentId} onChange={(e) => set({ departmentId: e.target.value })}>
            <option value="">—</option>
            {w.departmentsFull.filter((d) => d.is_active || d.id === f.departmentId).map((d) => (
              <option key={d.id} value={d.id}>
                {d.name}
              </option>
            ))}
          </select>
        </div>
        <div className="vek-hrc-field">
          <label htmlFor="hrc-manager">Reports to</label>
          <select id="hrc-manager" value={f.managerId} onChange={(e) => set({ managerId: e.target.value })}>
            <option value="">{C.noManager}</option>
            {others.map((e) => (
              <option key={e.id} value={e.id}>
                {e.full_name}
              </option>
            ))}
          </select>
        </div>
        <div className="vek-hrc-field">
          <label htmlFor="hrc-hire">Hire date</label>
          <input id="hrc-hire" type="date" value={f.hireDate} onChange={(e) => set({ hireDate: e.target.value })} />
        </div>
        <div className="vek-hrc-field">
          <span>{`Monthly pay (${currency})${f.id ? "" : " *"}`}</span>
          <MoneyInput label={`Monthly pay (${currency})`} text={pay} currency={currency} onChange={(r) => setPay(r.text)} />
        </div>
        <div className="vek-hrc-form-actions">
          {f.id ? (
            <button type="button" onClick={() => (setF(employeeFormStart(utcDay(new Date()))), setPay(""))}>
              {EMPLOYEE.newInstead}
            </button>
          ) : null}
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? "Saving..." : f.id ? EMPLOYEE.save : EMPLOYEE.create}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
