// The console's Access section: counts, the access form with its presets and
// module boxes, and the access register.
import { useState, type FormEvent } from "react";
import type { MenuEntry } from "@ui/shared/menu-items";
import { timeAgo } from "@web/lib/page-helpers";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import {
  C,
  MODULES,
  PRESETS,
  accessCounts,
  accessFormFrom,
  accessFormStart,
  accessStatusText,
  lastSeenText,
  statusWord,
  workspaceOutcome,
  type AccessForm,
  type AccessProfile,
} from "./console-logic";
import { SortTable } from "./console-table";
import { leaveTypeWord, type HrEmployee } from "./hr-logic";
import { list } from "@web/lib/page-kit/answer";

export function AccessSection({ people, everybody, profiles, busy, save, act }: {
  people: readonly HrEmployee[];
  everybody: readonly HrEmployee[];
  profiles: readonly AccessProfile[];
  busy: ReadonlySet<string>;
  save: (f: AccessForm) => Promise<string | null>;
  act: (p: AccessProfile, action: "suspend" | "reactivate" | "revoke") => void;
}) {
  const [f, setF] = useState<AccessForm>(accessFormStart);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const counts = accessCounts(profiles);
  const person = everybody.find((e) => e.id === f.employeeId);
  const profile = profiles.find((p) => p.employee_id === f.employeeId);
  const outcome = workspaceOutcome(f.dashboard);
  const choose = (id: string) => setF(accessFormFrom(id, profiles.find((p) => p.employee_id === id), everybody.find((e) => e.id === id)));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!f.employeeId || saving) return;
    setSaving(true);
    setError(null);
    setNotice(null);
    const failed = await save(f);
    setSaving(false);
    if (failed) return setError(failed);
    setNotice("Employee access updated.");
    setF(accessFormStart());
  };

  const menu = (p: AccessProfile): MenuEntry[] => {
    const items: MenuEntry[] = [{ kind: "item", label: "Edit access", onSelect: () => choose(p.employee_id) }];
    if (p.status === "active") items.push({ kind: "item", label: "Suspend access", onSelect: () => act(p, "suspend") });
    if (p.status === "suspended") items.push({ kind: "item", label: "Reactivate", onSelect: () => act(p, "reactivate") });
    if (p.status !== "revoked") items.push({ kind: "item", label: "Revoke access", danger: true, onSelect: () => act(p, "revoke") });
    return items;
  };

  return (
    <section className="vek-hr-card" aria-label="Access">
      <div className="vek-hrc-tiles">
        <div className="vek-hrc-tile">
          <span>Profiles</span>
          <strong>{counts.profiles}</strong>
          <small>Employees provisioned for workspace access</small>
        </div>
        <div className="vek-hrc-tile">
          <span>Active now</span>
          <strong>{counts.active}</strong>
          <small>Ready to sign in and use assigned modules</small>
        </div>
        <div className="vek-hrc-tile">
          <span>Hybrid roles</span>
          <strong>{counts.hybrid}</strong>
          <small>Employees with self-service plus operations</small>
        </div>
        <div className="vek-hrc-tile">
          <span>{counts.suspended} suspended</span>
        </div>
      </div>
      <form className="vek-hrc-form vek-hrc-access" aria-label="Employee access" onSubmit={(e) => void submit(e)}>
        <PageMessages error={error} notice={notice} />
        <select aria-label="Choose employee" value={f.employeeId} onChange={(e) => choose(e.target.value)}>
          <option value="">Choose employee</option>
          {people.map((p) => (
            <option key={p.id} value={p.id}>
              {p.full_name}
            </option>
          ))}
        </select>
        {person ? (
          <p className="vek-muted">
            {[person.role_title, person.department_name, person.employee_code, statusWord(person), accessStatusText(profile)].filter(Boolean).join(" · ")}
          </p>
        ) : null}
        {person?.employment_status === "offboarded" ? (
          <p className="vek-danger">
            <strong>⚠ Employee is offboarded</strong> Saving access here will automatically reinstate their employment record and activate their workspace.
          </p>
        ) : null}
        <input type="email" aria-label="Employee email for login access" placeholder="Employee email for login access" value={f.email} onChange={(e) => setF({ ...f, email: e.target.value })} />
        <input aria-label="Employee phone if access should match mobile login" placeholder="Employee phone if access should match mobile login" value={f.phone} onChange={(e) => setF({ ...f, phone: e.target.value })} />
        <select aria-label="Dashboard" value={f.dashboard} onChange={(e) => setF({ ...f, dashboard: e.target.value === "hybrid" ? "hybrid" : "employee" })}>
          <option value="employee">Employee dashboard</option>
          <option value="hybrid">Hybrid operations dashboard</option>
        </select>
        <div className="vek-hr-actions" role="group" aria-label="Presets">
          {PRESETS.map((p) => (
            <button key={p.label} type="button" onClick={() => setF({ ...f, dashboard: p.dashboard, modules: [...p.modules] })}>
              {p.label}
            </button>
          ))}
        </div>
        <div className="vek-hrc-modules">
          {MODULES.map((m) => (
            <label key={m.key} className="vek-hrc-module">
              <input
                type="checkbox"
                checked={f.modules.includes(m.key)}
                onChange={(e) => setF({ ...f, modules: e.target.checked ? [...f.modules, m.key] : f.modules.filter((k) => k !== m.key) })}
              />
              <span>
                <strong>{m.label}</strong>
                <small className="vek-muted">{m.detail}</small>
              </span>
            </label>
          ))}
        </div>
        <div className="vek-hrc-outcome">
          <span className="vek-muted">Workspace outcome</span>
          <strong>{outcome.title}</strong>
          <small>{outcome.text}</small>
        </div>
        <button type="submit" className="vek-primary" disabled={saving || !f.employeeId}>
          {saving ? "Saving..." : profile && profile.status !== "revoked" ? "Update employee access" : "Create employee access"}
        </button>
      </form>
      <h3>Access register</h3>
      <SortTable
        label="Access register"
        rows={profiles}
        busy={busy}
        menu={menu}
        empty={<p className="vek-muted">{C.notSet}</p>}
        columns={[
          { key: "person", label: "Person", value: (p) => p.employee_name },
          { key: "signin", label: "Sign-in", value: (p) => p.user_email ?? p.invite_email ?? p.user_phone ?? p.invite_phone ?? "—" },
          { key: "workspace", label: "Workspace", value: (p) => (p.dashboard_type === "hybrid" ? "Hybrid" : "Employee") },
          { key: "modules", label: "Modules", value: (p) => list(p.grants).length },
          { key: "seen", label: "Last seen", value: (p) => lastSeenText(p, new Date(), (iso, now) => timeAgo(iso, now)) },
          { key: "status", label: "Status", value: (p) => leaveTypeWord(p.status) },
        ]}
      />
    </section>
  );
}
