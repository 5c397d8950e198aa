// The console's Structure, Policies and Operations sections.
import { useState } from "react";
import type { MenuEntry } from "@ui/shared/menu-items";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import {
  C,
  activeCount,
  codePreviewText,
  consoleDate,
  policyFlow,
  policyLine,
  queueTitle,
  scoped,
  scopedShifts,
  stateWord,
  type ConsoleWorkspace,
  type QueueItem,
} from "./console-logic";
import { ConsoleForm, type FormChoices } from "./console-forms";
import { FORMS } from "./console-forms-logic";
import { LocationCoverage } from "./console-planning";
import { SortTable } from "./console-table";
import { isCurrent, leaveTypeWord, requestLines, type HrEmployee } from "./hr-logic";
import { calendarDay } from "@web/lib/page-kit/days";

export function StructureSection({ w, busy, savePrefix, toggle }: {
  w: ConsoleWorkspace;
  busy: ReadonlySet<string>;
  savePrefix: (prefix: string) => Promise<boolean>;
  toggle: (kind: "department" | "role", id: string, active: boolean) => void;
}) {
  const [prefix, setPrefix] = useState(w.settings.employee_code_prefix);
  const [saving, setSaving] = useState(false);
  const menu = (kind: "department" | "role") => (r: { id: string; is_active: boolean }): MenuEntry[] => [
    { kind: "item", label: r.is_active ? "Deactivate" : "Activate", onSelect: () => toggle(kind, r.id, !r.is_active) },
  ];
  const enrolments = w.benefit_enrollments.length;
  return (
    <section className="vek-hr-card" aria-label="Structure">
      <form
        className="vek-hrc-prefix"
        aria-label="Employee code settings"
        onSubmit={(e) => {
          e.preventDefault();
          setSaving(true);
          void savePrefix(prefix.trim()).finally(() => setSaving(false));
        }}
      >
        <h3>Employee code settings</h3>
        <input aria-label="Employee code prefix" value={prefix} onChange={(e) => setPrefix(e.target.value.toUpperCase())} />
        <span className="vek-muted">{codePreviewText(w.settings.next_employee_code_preview)}</span>
        <button type="submit" disabled={saving}>
          {saving ? "Saving..." : "Save code prefix"}
        </button>
      </form>
      <div className="vek-hrc-two">
        <SortTable
          label="Departments"
          rows={w.departmentsFull}
          busy={busy}
          menu={menu("department")}
          columns={[
            { key: "name", label: "Department", value: (d) => d.name },
            { key: "people", label: "People", value: (d) => activeCount(w.employees, (e) => e.department_id === d.id) },
            { key: "state", label: "State", value: (d) => stateWord(d.is_active) },
          ]}
        />
        <SortTable
          label="Job roles"
          rows={w.job_roles}
          busy={busy}
          menu={menu("role")}
          columns={[
            { key: "title", label: "Role", value: (r) => r.title },
            { key: "people", label: "People", value: (r) => activeCount(w.employees, (e) => e.role_title === r.title) },
            { key: "state", label: "State", value: (r) => stateWord(r.is_active) },
          ]}
        />
      </div>
      <h3>Benefits and reviews snapshot</h3>
      <p className="vek-muted">
        {enrolments} benefit enrolments · {w.performance_reviews.length} performance reviews
      </p>
    </section>
  );
}

export function PoliciesSection({ w, ids, choices, reload }: { w: ConsoleWorkspace; ids: ReadonlySet<string>; choices: FormChoices; reload: () => void }) {
  return (
    <section className="vek-hr-card" aria-label="Policies">
      <div className="vek-hrc-three">
        <div>
          <h3>Leave policies</h3>
          <ul className="vek-hr-list">
            {w.leave_policies.map((p) => (
              <li key={p.leave_type} className="vek-hr-row">
                <strong>{leaveTypeWord(p.leave_type)}</strong>
                <span className="vek-muted">
                  {policyLine(p)} · {policyFlow(p)}
                </span>
              </li>
            ))}
          </ul>
          <h3>{FORMS.policy.title}</h3>
          <ConsoleForm spec={FORMS.policy} choices={choices} onDone={reload} />
        </div>
        <div>
          <h3>Leave balances</h3>
          <ul className="vek-hr-list">
            {scoped(w.balances, ids)
              .slice(0, 12)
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
          <h3>Benefit plans</h3>
          <ul className="vek-hr-list">
            {w.benefit_plans.slice(0, 8).map((p) => (
              <li key={p.id} className="vek-hr-row">
                <span>{p.name}</span>
                {(p.employer_contribution_minor ?? 0) > 0 ? <span className="vek-muted">Employer {formatMoneyMinor(p.employer_contribution_minor ?? 0, p.currency ?? choices.currency)}</span> : null}
              </li>
            ))}
          </ul>
          <h3>{FORMS.benefitPlan.title}</h3>
          <ConsoleForm spec={FORMS.benefitPlan} choices={choices} onDone={reload} />
        </div>
      </div>
    </section>
  );
}

// One kind of request, every one waiting (the approvals lane shows only the first few).
function RequestList({ title, items, busy, decide }: { title: string; items: QueueItem[]; busy: ReadonlySet<string>; decide: (item: QueueItem, approve: boolean) => void }) {
  return (
    <section aria-label={title}>
      <h3>{title}</h3>
      {items.length === 0 ? (
        <p className="vek-muted">{C.noQueue}</p>
      ) : (
        <ul className="vek-hr-list">
          {items.map((item) => (
            <QueueRow key={`${item.kind}:${item.row.id}`} item={item} busy={busy} decide={decide} />
          ))}
        </ul>
      )}
    </section>
  );
}

function QueueRow({ item, busy, decide }: { item: QueueItem; busy: ReadonlySet<string>; decide: (item: QueueItem, approve: boolean) => void }) {
  const key = `${item.kind}:${item.row.id}`;
  return (
    <li className="vek-hr-row">
      <span className="vek-hrc-stack-cell">
        <strong>{queueTitle(item)}</strong>
        <small className="vek-muted">{requestLines(item)[1]}</small>
      </span>
      <span className="vek-hr-actions">
        <button type="button" disabled={busy.has(key)} onClick={() => decide(item, true)}>
          Approve
        </button>
        <button type="button" disabled={busy.has(key)} onClick={() => decide(item, false)}>
          Reject
        </button>
      </span>
    </li>
  );
}

export function OperationsSection({ w, people, ids, dept, queue, busy, decide, confirm, offboard, today }: {
  w: ConsoleWorkspace;
  people: readonly HrEmployee[];
  ids: ReadonlySet<string>;
  dept: string;
  queue: QueueItem[];
  busy: ReadonlySet<string>;
  decide: (item: QueueItem, approve: boolean) => void;
  confirm: (e: HrEmployee) => void;
  offboard: (e: HrEmployee, ask: boolean) => void;
  today: string;
}) {
  const upcomingLeave = scoped(w.leave_requests, ids)
    .filter((l) => l.status !== "rejected" && calendarDay(l.end_on) >= today)
    .sort((a, b) => a.start_on.localeCompare(b.start_on))
    .slice(0, 8);
  const upcomingShifts = scopedShifts(w.shift_schedules, ids, dept)
    .filter((s) => s.status !== "cancelled" && calendarDay(s.shift_date) >= today)
    .sort((a, b) => a.shift_date.localeCompare(b.shift_date))
    .slice(0, 8);
  const count = (kind: QueueItem["kind"]) => queue.filter((q) => q.kind === kind).length;
  return (
    <section className="vek-hr-card" aria-label="Operations">
      <div className="vek-hrc-two">
        <section aria-label="Approvals inbox">
          <h3>Approvals inbox</h3>
          <p className="vek-muted">Fast approvals lane</p>
          {queue.length === 0 ? (
            <p className="vek-muted">{C.noQueue}</p>
          ) : (
            <ul className="vek-hr-list">
              {queue.slice(0, 6).map((item) => (
                <QueueRow key={`${item.kind}:${item.row.id}`} item={item} busy={busy} decide={decide} />
              ))}
            </ul>
          )}
        </section>
        <section aria-label="Team schedule">
          <h3>Team schedule</h3>
          <p className="vek-muted">Today · {consoleDate(today)}</p>
          <h4>Upcoming leave</h4>
          <ul className="vek-hr-list">
            {upcomingLeave.map((l) => (
              <li key={l.id} className="vek-hr-row">
                <span>{l.employee_name}</span>
                <span className="vek-muted">
                  {leaveTypeWord(l.leave_type)} · {consoleDate(l.start_on)} – {consoleDate(l.end_on)}
                </span>
              </li>
            ))}
          </ul>
          <h4>Upcoming shifts</h4>
          <ul className="vek-hr-list">
            {upcomingShifts.map((s) => (
              <li key={s.id} className="vek-hr-row">
                <span>{s.employee_name}</span>
                <span className="vek-muted">
                  {s.shift_label} · {consoleDate(s.shift_date)}
                </span>
              </li>
            ))}
          </ul>
          <LocationCoverage rows={w.location_performance} />
          <h4>Approval pulse</h4>
          <p className="vek-muted">
            {count("leave")} leave · {count("correction")} corrections · {count("swap")} swaps
          </p>
        </section>
      </div>
      <div className="vek-hrc-two">
        <RequestList title="Attendance corrections" items={queue.filter((q) => q.kind === "correction")} busy={busy} decide={decide} />
        <RequestList title="Shift swap requests" items={queue.filter((q) => q.kind === "swap")} busy={busy} decide={decide} />
      </div>
      <h3>Employee directory</h3>
      <ul className="vek-hr-list" aria-label="Employee directory">
        {people.map((e) => {
          const balances = w.balances.filter((b) => b.employee_id === e.id);
          return (
            <li key={e.id} className="vek-hr-row">
              <span className="vek-hrc-stack-cell">
                <strong>{e.full_name}</strong>
                <small className="vek-muted">
                  {balances.map((b) => `${leaveTypeWord(b.leave_type)} ${b.available_days}d`).join(" · ")}
                </small>
                <small className="vek-muted">
                  {e.payment_method ? leaveTypeWord(e.payment_method) : "No payout method set"}
                  {e.payment_account_label ? ` · ${e.payment_account_label}` : ""} · {e.last_paid_at ? `Last paid ${consoleDate(e.last_paid_at)}` : "Not yet paid"}
                </small>
              </span>
              {isCurrent(e) ? (
                <span className="vek-hr-actions">
                  {e.confirmation_status !== "confirmed" && e.employment_status === "active" ? (
                    <button type="button" disabled={busy.has(e.id)} onClick={() => confirm(e)}>
                      Confirm employment
                    </button>
                  ) : null}
                  <button type="button" disabled={busy.has(e.id)} onClick={() => offboard(e, false)}>
                    {e.employment_status === "offboarding" ? "Complete offboarding" : "Start offboarding"}
                  </button>
                </span>
              ) : null}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
