// The console's People section: employee setup, org design, time and leave,
// and lifecycle and docs.
import type { MenuEntry } from "@ui/shared/menu-items";
import {
  C,
  MODES,
  MODE_TEXT,
  activeCount,
  availableDays,
  contactText,
  policyShort,
  reportsToText,
  scoped,
  statusWord,
  type ConsoleWorkspace,
  type Mode,
} from "./console-logic";
import { Lifecycle, type RecordActions } from "./console-lifecycle";
import { SortTable } from "./console-table";
import { leaveTypeWord, type HrEmployee } from "./hr-logic";

export interface PeopleActions {
  edit: (e: HrEmployee) => void;
  recordLeave: () => void;
  logAttendance: () => void;
  offboard: (e: HrEmployee, ask: boolean) => void;
  addFirst: () => void;
  records: RecordActions;
  busy: ReadonlySet<string>;
}

export function PeopleSection({ w, mode, setMode, people, ids, act }: {
  w: ConsoleWorkspace;
  mode: Mode;
  setMode: (m: Mode) => void;
  people: readonly HrEmployee[];
  ids: ReadonlySet<string>;
  act: PeopleActions;
}) {
  return (
    <section className="vek-hr-card" aria-label="People">
      <div className="vek-kit-tabs" role="tablist" aria-label="People mode">
        {MODES.map((m) => (
          <button key={m} type="button" role="tab" className="vek-kit-tab" aria-selected={mode === m} onClick={() => setMode(m)}>
            {m}
          </button>
        ))}
      </div>
      <p className="vek-muted">{MODE_TEXT[mode]}</p>
      {mode === "Employee setup" ? <EmployeeSetup w={w} people={people} act={act} /> : null}
      {mode === "Org design" ? <OrgDesign w={w} /> : null}
      {mode === "Time and leave" ? <TimeAndLeave w={w} ids={ids} /> : null}
      {mode === "Lifecycle and docs" ? <Lifecycle w={w} ids={ids} act={act.records} /> : null}
    </section>
  );
}

function EmployeeSetup({ w, people, act }: { w: ConsoleWorkspace; people: readonly HrEmployee[]; act: PeopleActions }) {
  if (w.employees.length === 0)
    return (
      <div className="vek-hr-empty">
        <h3>{C.noEmployeesTitle}</h3>
        <p className="vek-muted">{C.noEmployeesText}</p>
        <button type="button" className="vek-primary" onClick={act.addFirst}>
          {C.addFirst}
        </button>
      </div>
    );
  const menu = (e: HrEmployee): MenuEntry[] => {
    const items: MenuEntry[] = [
      { kind: "item", label: "Edit details", onSelect: () => act.edit(e) },
      { kind: "item", label: "Record leave", onSelect: act.recordLeave },
      { kind: "item", label: "Log attendance", onSelect: act.logAttendance },
    ];
    if (e.employment_status === "active") items.push({ kind: "item", label: "Start offboarding", danger: true, onSelect: () => act.offboard(e, true) });
    if (e.employment_status === "offboarding") items.push({ kind: "item", label: "Complete offboarding", danger: true, onSelect: () => act.offboard(e, true) });
    return items;
  };
  return (
    <SortTable
      label="Employees"
      rows={people}
      busy={act.busy}
      menu={menu}
      empty={<p className="vek-muted">{C.noMatch}</p>}
      columns={[
        {
          key: "name",
          label: "Name",
          value: (e) => e.full_name,
          cell: (e) => (
            <span className="vek-hrc-stack-cell">
              <strong>{e.full_name}</strong>
              <small className="vek-muted">{[e.employee_code, (e as { branch_name?: string | null }).branch_name].filter(Boolean).join(" · ")}</small>
            </span>
          ),
        },
        {
          key: "role",
          label: "Role",
          value: (e) => e.role_title ?? "",
          cell: (e) => (
            <span className="vek-hrc-stack-cell">
              <span>{e.role_title ?? "—"}</span>
              <small className="vek-muted">{reportsToText(e)}</small>
            </span>
          ),
        },
        { key: "department", label: "Department", value: (e) => e.department_name ?? "—" },
        { key: "contact", label: "Contact", value: (e) => contactText(e) },
        { key: "leave", label: "Leave", value: (e) => availableDays(w, e.id), cell: (e) => `${availableDays(w, e.id)}d` },
        { key: "status", label: "Status", value: (e) => statusWord(e) },
      ]}
    />
  );
}

function OrgDesign({ w }: { w: ConsoleWorkspace }) {
  return (
    <div className="vek-hrc-two">
      <div>
        <h3>Departments</h3>
        <ul className="vek-hr-list">
          {w.departmentsFull.map((d) => (
            <li key={d.id} className="vek-hr-row">
              <span>{d.name}</span>
              <span className="vek-muted">{activeCount(w.employees, (e) => e.department_id === d.id)} active</span>
            </li>
          ))}
        </ul>
      </div>
      <div>
        <h3>Job roles</h3>
        <ul className="vek-hr-list">
          {w.job_roles.map((r) => (
            <li key={r.id} className="vek-hr-row">
              <span>{r.title}</span>
              <span className="vek-muted">{activeCount(w.employees, (e) => e.role_title === r.title)} active</span>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}

function TimeAndLeave({ w, ids }: { w: ConsoleWorkspace; ids: ReadonlySet<string> }) {
  return (
    <div className="vek-hrc-three">
      <div>
        <h3>Leave policies</h3>
        <ul className="vek-hr-list">
          {w.leave_policies.map((p) => (
            <li key={p.leave_type} className="vek-hr-row">
              <strong>{leaveTypeWord(p.leave_type)}</strong>
              <span className="vek-muted">{policyShort(p)}</span>
              <span className="vek-hr-badge">{p.requires_approval ? "Approval" : "Auto"}</span>
            </li>
          ))}
        </ul>
      </div>
      <div>
        <h3>Leave balances</h3>
        <ul className="vek-hr-list">
          {scoped(w.balances, ids)
            .slice(0, 10)
            .map((b) => (
              <li key={`${b.employee_id}:${b.leave_type}`} className="vek-hr-row">
                <span>
                  {b.employee_name} · {leaveTypeWord(b.leave_type)}
                </span>
                <span className="vek-muted">
                  {b.available_days} / {b.annual_days}d
                </span>
              </li>
            ))}
        </ul>
      </div>
      <div>
        <h3>Today&apos;s attendance</h3>
        <ul className="vek-hr-list">
          {scoped(w.attendance_records, ids)
            .slice(0, 8)
            .map((r) => (
              <li key={r.id} className="vek-hr-row">
                <span>{r.employee_name}</span>
                <span className="vek-hr-badge">{leaveTypeWord(r.status)}</span>
              </li>
            ))}
        </ul>
      </div>
    </div>
  );
}
