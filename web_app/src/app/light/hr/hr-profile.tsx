// A person's drawer on HR home: their facts, time off, documents, onboarding
// tasks, benefits and assets.
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { nameInitials } from "@web/lib/page-kit/name-initials";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { HOME_EMPLOYEE } from "./hr-employee-logic";
import {
  HR, PROFILE, badgeOf, balanceText, homeLeaveLine, leaveTypeWord, newTaskBody, onboardingProgress, overviewFacts, type HrEmployee, type ProfileTab, type Workspace,
} from "./hr-logic";

export function HrProfile({ w, person, onClose, onRecord, onEdit, manageHref, onChanged }: {
  w: Workspace;
  person: HrEmployee;
  onClose: () => void;
  onRecord: () => void;
  onEdit: () => void;
  manageHref: string;
  onChanged: (error: string | null) => void;
}) {
  const [tab, setTab] = useState<ProfileTab>("Overview");
  const [task, setTask] = useState("");
  const [busy, setBusy] = useState(false);
  const mine = <R extends { employee_id: string }>(rows: R[]) => rows.filter((r) => r.employee_id === person.id);
  const tasks = mine(w.checklist_items).filter((c) => c.checklist_type === "onboarding");
  const progress = onboardingProgress(tasks);
  const signed = new Set(w.document_acknowledgements.filter((a) => a.status === "acknowledged").map((a) => a.document_id));

  const write = async (path: string, method: "POST" | "PATCH", body: unknown) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite(path, { method, body, queue: "never" }), { failed: PROFILE.taskFailed });
    setBusy(false);
    onChanged(out.kind === "failed" ? out.error : null);
    return out.kind !== "failed";
  };
  const addTask = async () => {
    if (task.trim() === "") return;
    if (await write("/hr/checklist-items", "POST", newTaskBody(person.id, task))) setTask("");
  };

  return (
    <SidePanel
      label={person.full_name}
      className="vek-hr-profile"
      title={
        <span className="vek-hr-actions">
          <span className="vek-hr-initials" aria-hidden="true">
            {nameInitials(person.full_name)}
          </span>
          {person.full_name}
        </span>
      }
      subtitle={`${person.role_title || HR.teamMember} · ${person.department_name || "—"}`}
      onClose={onClose}
    >
      <div className="vek-hr-actions">
        {person.employee_code ? <span className="vek-hr-badge">{person.employee_code}</span> : null}
        <span className={`vek-hr-badge vek-hr-badge-${badgeOf(person).toLowerCase()}`}>{badgeOf(person)}</span>
      </div>
      <div className="vek-kit-tabs" role="tablist">
        {PROFILE.tabs.map((t) => (
          <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={tab === t} onClick={() => setTab(t)}>
            {t}
          </button>
        ))}
      </div>
      {tab === "Overview" ? (
        <dl className="vek-hr-facts">
          {overviewFacts(person).map(([k, v]) => (
            <div key={k}>
              <dt>{k}</dt>
              <dd>{v}</dd>
            </div>
          ))}
        </dl>
      ) : null}
      {tab === "Time off" ? (
        <div>
          {mine(w.leave_balances).length === 0 ? <p className="vek-muted">{PROFILE.noBalances}</p> : null}
          <ul className="vek-hr-list">
            {mine(w.leave_balances).map((b) => (
              <li key={b.leave_type} className="vek-hr-row">
                <span>{leaveTypeWord(b.leave_type)}</span>
                <strong>{balanceText(b)}</strong>
              </li>
            ))}
          </ul>
          <h3>{PROFILE.recent}</h3>
          {mine(w.leave_requests).length === 0 ? <p className="vek-muted">{PROFILE.noLeave}</p> : null}
          <ul className="vek-hr-list">
            {mine(w.leave_requests)
              .slice(0, 8)
              .map((l, i) => (
                <li key={`${l.id}-${i}`} className="vek-hr-row">
                  <span>{homeLeaveLine(l)}</span>
                  <span className="vek-hr-badge">{leaveTypeWord(l.status)}</span>
                </li>
              ))}
          </ul>
          <button type="button" onClick={onRecord}>
            {HR.recordTimeOff}
          </button>
        </div>
      ) : null}
      {tab === "Documents" ? (
        <div>
          {mine(w.documents).length === 0 ? (
            <>
              <p className="vek-muted">{PROFILE.noDocuments}</p>
              <PageLink href={manageHref}>{HOME_EMPLOYEE.addDocuments}</PageLink>
            </>
          ) : (
            <ul className="vek-hr-list">
              {mine(w.documents).map((d) => (
                <li key={d.id} className="vek-hr-row">
                  <span>{`${d.document_type ?? "document"} · ${d.file_name ?? d.title ?? ""}`}</span>
                  <span className="vek-hr-badge">{signed.has(d.id) ? PROFILE.signed : PROFILE.awaitingSign}</span>
                </li>
              ))}
            </ul>
          )}
        </div>
      ) : null}
      {tab === "Onboarding" ? (
        <div>
          <div className="vek-hr-bar" role="progressbar" aria-valuenow={progress.percent} aria-valuemin={0} aria-valuemax={100} aria-label={`${progress.done}/${progress.total}`}>
            <span style={{ width: `${progress.percent}%` }} />
          </div>
          <p className="vek-muted">{`${progress.done}/${progress.total}`}</p>
          {tasks.length === 0 ? <p className="vek-muted">{PROFILE.noTasks}</p> : null}
          <ul className="vek-hr-list">
            {tasks.map((t) => (
              <li key={t.id}>
                <label>
                  <input
                    type="checkbox"
                    checked={t.status === "completed"}
                    disabled={busy}
                    onChange={(e) => void write(`/hr/checklist-items/${encodeURIComponent(t.id)}`, "PATCH", { status: e.target.checked ? "completed" : "pending" })}
                  />{" "}
                  {t.title}
                </label>
              </li>
            ))}
          </ul>
          <form
            className="vek-hr-actions"
            onSubmit={(e) => {
              e.preventDefault();
              void addTask();
            }}
          >
            <input value={task} placeholder={PROFILE.taskPlaceholder} aria-label={PROFILE.taskPlaceholder} onChange={(e) => setTask(e.target.value)} />
            <button type="submit" disabled={busy || task.trim() === ""}>
              {PROFILE.add}
            </button>
          </form>
        </div>
      ) : null}
      {tab === "Benefits & assets" ? (
        <div>
          {mine(w.benefit_enrollments).filter((b) => b.status === "active").length === 0 ? <p className="vek-muted">{PROFILE.noBenefits}</p> : null}
          <ul className="vek-hr-list">
            {mine(w.benefit_enrollments).map((b) => (
              <li key={b.id} className="vek-hr-row">
                <span>{b.benefit_plan_name ?? ""}</span>
                <span className="vek-hr-badge">{leaveTypeWord(b.status)}</span>
              </li>
            ))}
          </ul>
          {mine(w.asset_assignments).length === 0 ? <p className="vek-muted">{PROFILE.noAssets}</p> : null}
          <ul className="vek-hr-list">
            {mine(w.asset_assignments).map((a) => (
              <li key={a.id} className="vek-hr-row">
                <span>{`${a.asset_label} · ${a.serial_number ?? "—"}`}</span>
                <span className="vek-hr-badge">{a.status === "returned" ? PROFILE.returned : PROFILE.out}</span>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      <button type="button" className="vek-hr-edit" onClick={onEdit}>
        {PROFILE.edit}
      </button>
    </SidePanel>
  );
}
