// Job & pay: dated changes to job and pay (with any back pay they cause),
// their history, and how the person is paid.
import { useState } from "react";
import { LoadError } from "@ui/shared/widgets";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { managerLabel } from "@web/lib/page-kit/employee-details-logic";
import { dateText, employeePath, EXIT_FAILED, LOADING, todayUtc } from "./file-logic";
import type { BackPay, ChangesAnswer, EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";
import {
  BACK_PAY_ADDED,
  backPayText,
  CANCEL_FAILED,
  CHANGES_WHAT,
  changeBadge,
  changeBody,
  changesPath,
  CONFIRMATION_NOTE,
  currentPayText,
  fieldLine,
  JOB_INTRO,
  letterFor,
  NO_CHANGE,
  NO_CHANGES,
  payUnreadable,
  REASON_PLACEHOLDER,
  recordedText,
  recordLabel,
  startingChange,
  type ChangeForm,
} from "./job-logic";
import { PayBasisCard } from "./pay-basis";

interface Recorded {
  id: string;
  type: string;
  backPay: BackPay | null;
}

interface JobProps {
  account: PageAccount;
  file: EmployeeFile;
  writer: FileWriter;
  onLetter: (ref: string, changeId: string) => void;
}

export function JobTab({ account, file, writer, onLetter }: JobProps) {
  const e = file.employee;
  const currency = e.currency ?? "";
  const path = changesPath(employeePath(e.employee_id));
  const answer = useBusinessData<ChangesAnswer>(account, path);
  const [recorded, setRecorded] = useState<Recorded | null>(null);
  if (!answer.data) {
    return answer.error ? (
      <LoadError error={answer.error} isAuthError={answer.isAuthError} onRetry={answer.reload} what={CHANGES_WHAT} />
    ) : (
      <p className="vek-muted">{LOADING}</p>
    );
  }
  const history = answer.data.changes ?? [];

  const cancel = async (id: string) => {
    const done = await writer.send({ path: `/hr/employment-changes/${encodeURIComponent(id)}/cancel`, body: {}, done: "", failed: CANCEL_FAILED });
    if (done !== null) answer.reload();
  };
  return (
    <div className="vek-ef-stack">
      <RecordChange
        key={answer.data.change_types.map((t) => t.value).join()}
        file={file}
        data={answer.data}
        writer={writer}
        onRecorded={(r) => {
          setRecorded(r);
          answer.reload();
        }}
      />
      {recorded ? <RecordedPanel recorded={recorded} onLetter={onLetter} /> : null}
      <section className="vek-ef-card">
        <h2>History</h2>
        {history.length === 0 ? (
          <p className="vek-muted">{NO_CHANGES}</p>
        ) : (
          <ul className="vek-plain vek-ef-rows">
            {history.map((c) => (
              <li key={c.id}>
                <div className="vek-row vek-between vek-wrap">
                  <span className="vek-row">
                    <span className="vek-strong">{c.change_label}</span>
                    <span className={`vek-ef-badge vek-ef-${c.status === "applied" ? "good" : c.status === "scheduled" ? "warning" : "quiet"}`}>{changeBadge(c.status)}</span>
                    <span className="vek-muted">from {dateText(c.effective_on)}</span>
                  </span>
                  {c.status === "scheduled" ? (
                    <button type="button" disabled={writer.busy} onClick={() => void cancel(c.id)}>
                      Cancel
                    </button>
                  ) : null}
                </div>
                {c.fields.map((f) => (
                  <div key={f.field}>{fieldLine(f, currency)}</div>
                ))}
              </li>
            ))}
          </ul>
        )}
      </section>
      <PayBasisCard account={account} file={file} writer={writer} />
    </div>
  );
}

function RecordChange({ file, data, writer, onRecorded }: { file: EmployeeFile; data: ChangesAnswer; writer: FileWriter; onRecorded: (r: Recorded) => void }) {
  const e = file.employee;
  const currency = e.currency ?? "";
  const today = todayUtc();
  const [f, setF] = useState<ChangeForm>(() => startingChange(today, data.change_types));
  const [problem, setProblem] = useState<string | null>(null);
  const set = (patch: Partial<ChangeForm>) => {
    setProblem(null);
    setF((old) => ({ ...old, ...patch }));
  };
  const roles = (file.job_roles ?? []).filter((r) => r.is_active !== false);
  const departments = (file.departments ?? []).filter((d) => d.is_active !== false);
  const managers = file.managers ?? [];
  const branches = file.branches ?? [];
  const confirming = f.type === "confirmation";

  const record = async () => {
    const built = changeBody(f, currency);
    if ("error" in built) return setProblem(built.error);
    const a = await writer.send<{ id: string; status: string; back_pay?: BackPay | null }>({
      path: changesPath(employeePath(e.employee_id)),
      body: built.body,
      done: (r) => recordedText(r.status),
    });
    if (a === null) return;
    setF(startingChange(today, data.change_types));
    onRecorded({ id: a.id, type: built.body.change_type, backPay: a.back_pay ?? null });
  };
  const choice = (label: string, value: string, options: Array<[string, string]>, onChange: (v: string) => void) =>
    options.length > 0 ? (
      <label>
        {label}
        <select value={value} onChange={(ev) => onChange(ev.target.value)}>
          <option value="">{NO_CHANGE}</option>
          {options.map(([id, name]) => (
            <option key={id} value={id}>
              {name}
            </option>
          ))}
        </select>
      </label>
    ) : null;

  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Record a change</h2>
      <p className="vek-muted">{JOB_INTRO}</p>
      <div className="vek-row vek-wrap vek-ef-bottom">
        <label>
          What kind
          <select value={f.type} onChange={(ev) => set({ type: ev.target.value })}>
            {data.change_types.map((t) => (
              <option key={t.value} value={t.value}>
                {t.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          From
          <input type="date" value={f.from} onChange={(ev) => set({ from: ev.target.value || today })} />
        </label>
      </div>
      {confirming ? (
        <p>{CONFIRMATION_NOTE}</p>
      ) : (
        <div className="vek-ef-fields">
          <label>
            New job title
            <input value={f.title} placeholder={data.current.role_title ?? ""} onChange={(ev) => set({ title: ev.target.value })} />
          </label>
          <label>
            New pay ({currency})
            <MoneyInput
              label={`New pay (${currency})`}
              text={f.pay}
              currency={currency}
              placeholder={currentPayText(data.current.default_amount_minor, currency)}
              onChange={(r) => set({ pay: r.text })}
            />
          </label>
          {choice("Role", f.roleId, roles.map((r) => [r.id, r.title]), (roleId) => set({ roleId }))}
          {choice("Department", f.departmentId, departments.map((d) => [d.id, d.name]), (departmentId) => set({ departmentId }))}
          {choice("Reports to", f.managerId, managers.map((m) => [m.employee_id, managerLabel(m)]), (managerId) => set({ managerId }))}
          {branches.length > 1 ? choice("Branch", f.branchId, branches.map((b) => [b.id, b.name]), (branchId) => set({ branchId })) : null}
        </div>
      )}
      <label>
        Why (kept on their file)
        <input value={f.reason} placeholder={REASON_PLACEHOLDER} onChange={(ev) => set({ reason: ev.target.value })} />
      </label>
      {problem ? (
        <p className="vek-danger" role="alert">
          {problem}
        </p>
      ) : null}
      <div className="vek-row">
        <button type="button" disabled={writer.busy || payUnreadable(f, currency)} onClick={() => void record()}>
          {recordLabel(f.from, today)}
        </button>
      </div>
    </section>
  );
}

function RecordedPanel({ recorded, onLetter }: { recorded: Recorded; onLetter: (ref: string, changeId: string) => void }) {
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ ok: boolean; text: string } | null>(null);
  const owed = backPayText(recorded.backPay);
  const letter = letterFor(recorded.type);
  if (!owed && !letter) return null;
  const addBackPay = async () => {
    setBusy(true);
    const out = await runWrite(() => pageWrite(`/payroll/back-pay/${encodeURIComponent(recorded.id)}`, { method: "POST", body: {}, queue: "never" }), { failed: EXIT_FAILED });
    setBusy(false);
    setResult(out.kind === "saved" ? { ok: true, text: BACK_PAY_ADDED } : { ok: false, text: out.kind === "failed" ? out.error : "" });
  };
  return (
    <section className="vek-ef-card">
      {owed ? (
        <div className="vek-row vek-wrap">
          <span>{owed}</span>
          {result?.ok ? null : (
            <button type="button" disabled={busy} onClick={() => void addBackPay()}>
              Put it on their next pay run
            </button>
          )}
          {result ? (
            <span className={result.ok ? "vek-ef-tone-good" : "vek-danger"} role={result.ok ? "status" : "alert"}>
              {result.text}
            </span>
          ) : null}
        </div>
      ) : null}
      {letter ? (
        <div className="vek-row">
          <button type="button" onClick={() => onLetter(letter, recorded.id)}>
            Write the letter
          </button>
        </div>
      ) : null}
    </section>
  );
}
