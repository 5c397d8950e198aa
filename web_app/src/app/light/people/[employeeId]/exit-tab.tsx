// Exit: start one, follow its clearance and kit, settle the final pay and
// keep the exit interview.
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { amountInputText, formatMoneyMinor } from "@web/lib/page-helpers";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import {
  CERTIFICATE_TEMPLATE,
  employeePath,
  EXIT_FAILED,
  EXIT_REASONS,
  exitBody,
  exitFacts,
  exitHeading,
  finalPayIntro,
  finalPayLines,
  finalPaySum,
  finalPayUnread,
  finalPayTotal,
  MAX_EXIT_REASONS,
  type Rehire,
} from "./file-logic";
import type { EmployeeFile, SeparationAnswer } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";

interface ExitProps {
  account: PageAccount;
  file: EmployeeFile;
  writer: FileWriter;
  onCertificate: (ref: string) => void;
}

export function ExitTab({ account, file, writer, onCertificate }: ExitProps) {
  const path = `${employeePath(file.employee.employee_id)}/separation`;
  const answer = useBusinessData<SeparationAnswer>(account, path);
  const a = answer.data;
  if (!a) return <p className="vek-muted">{answer.error ?? "Loading…"}</p>;
  const s = a.separation && a.separation.status !== "cancelled" ? a.separation : null;
  const send = async (w: Parameters<FileWriter["send"]>[0]) => {
    const out = await writer.send({ failed: EXIT_FAILED, ...w });
    if (out !== null) answer.reload();
    return out;
  };
  if (!s) {
    if (!file.employee.is_active) return <p className="vek-muted">No exit on record.</p>;
    return <StartExit name={file.employee.employee_name} kinds={a.kinds} busy={writer.busy} onStart={(body) => send({ path, body, done: "" })} />;
  }
  return (
    <div className="vek-ef-stack">
      <section className="vek-ef-card">
        <h2>{exitHeading(s)}</h2>
        {exitFacts(s).map((t) => (
          <p key={t}>{t}</p>
        ))}
        <div className="vek-row">
          <button type="button" onClick={() => onCertificate(CERTIFICATE_TEMPLATE)}>
            Certificate of service
          </button>
        </div>
        <ul className="vek-plain">
          {a.kit_out.map((k) => (
            <li key={k.id} className="vek-ef-tone-danger">
              Still holds: {k.name}
            </li>
          ))}
          {a.clearance.map((c) => (
            <li key={c.id}>
              <span aria-hidden="true">{c.status === "done" ? "✓" : "○"}</span> {c.title}
            </li>
          ))}
        </ul>
        {s.status === "completed" ? <p>Their staff app access: {a.access ?? "none"}.</p> : null}
      </section>
      {a.final_pay ? <FinalPay answer={a} open={s.status === "open"} busy={writer.busy} send={send} /> : null}
      <ExitInterview key={s.id} answer={a} busy={writer.busy} send={send} />
    </div>
  );
}

type Send = (w: Parameters<FileWriter["send"]>[0]) => Promise<unknown>;

function StartExit({ name, kinds, busy, onStart }: { name: string; kinds: Record<string, string>; busy: boolean; onStart: (body: ReturnType<typeof exitBody>) => Promise<unknown> }) {
  const keys = Object.keys(kinds);
  const [f, setF] = useState({ kind: keys.includes("resignation") ? "resignation" : (keys[0] ?? ""), reason: "", notice: "", lastDay: "", rehire: "" as Rehire });
  const set = (patch: Partial<typeof f>) => setF((old) => ({ ...old, ...patch }));
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>{name} is leaving</h2>
      <p className="vek-muted">This starts the exit checklist and works out their final pay by your country&apos;s rules.</p>
      <label>
        How
        <select value={f.kind} onChange={(e) => set({ kind: e.target.value })}>
          {Object.entries(kinds).map(([k, w]) => (
            <option key={k} value={k}>
              {w}
            </option>
          ))}
        </select>
      </label>
      <label>
        Would you hire them again?
        <select value={f.rehire} onChange={(e) => set({ rehire: e.target.value as Rehire })}>
          <option value="yes">Yes</option>
          <option value="no">No</option>
          <option value="">Not saying</option>
        </select>
      </label>
      <label>
        Notice given on
        <input type="date" value={f.notice} onChange={(e) => set({ notice: e.target.value })} />
      </label>
      <label>
        Last day
        <input type="date" required value={f.lastDay} onChange={(e) => set({ lastDay: e.target.value })} />
      </label>
      <label>
        Why (kept on their file)
        <textarea rows={3} value={f.reason} onChange={(e) => set({ reason: e.target.value })} />
      </label>
      <div className="vek-row">
        <button type="button" className="vek-primary" disabled={busy || !f.lastDay || !f.kind} onClick={() => void onStart(exitBody(f))}>
          Start the exit
        </button>
      </div>
    </section>
  );
}

function FinalPay({ answer, open, busy, send }: { answer: SeparationAnswer; open: boolean; busy: boolean; send: Send }) {
  const fp = answer.final_pay!;
  const s = answer.separation!;
  const [typed, setTyped] = useState<Record<string, string>>(() => Object.fromEntries(fp.lines.map((l) => [l.key, amountInputText(l.amount_minor, fp.currency)])));
  const [paidThisMonth, setPaidThisMonth] = useState(fp.already_paid_this_month);
  const locked = !open || !!s.final_run_id;
  const lines = finalPayLines(fp.lines, typed, fp.currency);
  const unread = finalPayUnread(typed, fp.currency);
  const body = { lines, already_paid_this_month: paidThisMonth };
  const at = `/hr/separations/${encodeURIComponent(s.id)}/final-pay`;
  const save = () => send({ path: at, method: "PUT", body, done: "" });
  const run = async () => {
    if ((await save()) === null) return;
    await send({ path: `${at}/run`, body: {}, done: "" });
  };
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Final pay</h2>
      <p className="vek-muted">{finalPayIntro(fp.years_of_service, fp.country_code)}</p>
      {fp.lines.map((l) => (
        <label key={l.key} className="vek-row vek-between">
          <span>
            {l.kind === "deduction" ? "−" : "+"} {l.label}
          </span>
          <input inputMode="decimal" aria-label={l.label} disabled={locked} value={typed[l.key] ?? ""} onChange={(e) => setTyped((t) => ({ ...t, [l.key]: e.target.value }))} />
        </label>
      ))}
      {fp.loans_outstanding_minor > 0 ? <p>Loans and advances still owed, taken in full: {formatMoneyMinor(fp.loans_outstanding_minor, fp.currency)}</p> : null}
      <label className="vek-row">
        <input type="checkbox" disabled={locked} checked={paidThisMonth} onChange={(e) => setPaidThisMonth(e.target.checked)} />
        Their pay for that month was already run
      </label>
      <p className="vek-strong">{finalPayTotal(finalPaySum(lines), fp.currency)}</p>
      {unread ? <p role="alert">{AMOUNT_NOT_READ}</p> : null}
      {s.final_run_id ? (
        <p>
          The final pay run is made — approve and pay it under <PageLink href="/light/payroll">Pay staff</PageLink>
        </p>
      ) : open ? (
        <div className="vek-row">
          <button type="button" disabled={busy || unread} onClick={() => void save()}>
            Save
          </button>
          <button type="button" className="vek-primary" disabled={busy || unread} onClick={() => void run()}>
            Make the final pay run
          </button>
        </div>
      ) : null}
    </section>
  );
}

function ExitInterview({ answer, busy, send }: { answer: SeparationAnswer; busy: boolean; send: Send }) {
  const s = answer.separation!;
  const had = s.exit_interview ?? null;
  const [reasons, setReasons] = useState<string[]>(had?.reasons ?? []);
  const [recommend, setRecommend] = useState<number | null>(had?.would_recommend ?? null);
  const [liked, setLiked] = useState(had?.liked ?? "");
  const [improve, setImprove] = useState(had?.improve ?? "");
  const toggle = (r: string) => setReasons((old) => (old.includes(r) ? old.filter((x) => x !== r) : old.length < MAX_EXIT_REASONS ? [...old, r] : old));
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Exit interview</h2>
      <p className="vek-muted">Why they are going, in their words — the reasons add up under Hiring.</p>
      <div className="vek-row vek-wrap">
        {EXIT_REASONS.map((r) => (
          <label key={r} className="vek-row">
            <input type="checkbox" checked={reasons.includes(r)} disabled={!reasons.includes(r) && reasons.length >= MAX_EXIT_REASONS} onChange={() => toggle(r)} />
            {r}
          </label>
        ))}
      </div>
      <label>
        Would they recommend working here?
        <select value={recommend ?? ""} onChange={(e) => setRecommend(e.target.value ? Number(e.target.value) : null)}>
          <option value="">—</option>
          {[1, 2, 3, 4, 5].map((n) => (
            <option key={n} value={n}>
              {n}
            </option>
          ))}
        </select>
      </label>
      <label>
        What they liked
        <textarea rows={2} value={liked} onChange={(e) => setLiked(e.target.value)} />
      </label>
      <label>
        What we should change
        <textarea rows={2} value={improve} onChange={(e) => setImprove(e.target.value)} />
      </label>
      <div className="vek-row">
        <button
          type="button"
          disabled={busy}
          onClick={() =>
            void send({ path: `/hr/separations/${encodeURIComponent(s.id)}/exit-interview`, method: "PUT", body: { reasons, would_recommend: recommend, liked, improve }, done: "" })
          }
        >
          {had ? "Update" : "Save"}
        </button>
      </div>
    </section>
  );
}
