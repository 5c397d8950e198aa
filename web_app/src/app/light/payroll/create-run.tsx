// "Run payroll": everybody active chosen; take out anybody not paid this time.
import { useMemo, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { formatMoneyMinor, utcDay } from "@web/lib/page-helpers";
import { beforeTaxLine, canCreateRun, defaultRunLabel, runBody, utcMonth, type PayrollPerson, type RunBody } from "./payroll-logic";

export function CreateRunDialog({ employees, currency, approval, onCreate, onClose }: {
  employees: PayrollPerson[];
  currency: string;
  approval: boolean;
  onCreate: (body: RunBody) => Promise<boolean>;
  onClose: () => void;
}) {
  const active = useMemo(() => employees.filter((e) => e.is_active), [employees]);
  const now = new Date();
  const [label, setLabel] = useState(() => defaultRunLabel(now));
  const [month, setMonth] = useState(() => utcMonth(now));
  const [payDay, setPayDay] = useState(() => utcDay(now));
  const [chosen, setChosen] = useState<Set<string>>(() => new Set(active.map((e) => e.id)));
  const [find, setFind] = useState("");
  const [sending, setSending] = useState(false);
  const shown = find.trim() ? active.filter((e) => e.full_name.toLowerCase().includes(find.trim().toLowerCase())) : active;
  const ids = active.filter((e) => chosen.has(e.id)).map((e) => e.id);
  const toggle = (id: string) => setChosen((s) => {
    const next = new Set(s);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    return next;
  });
  return (
    <ModalDialog title="Run payroll" onClose={onClose} wide>
      <div className="vek-pr-dialog">
        <p className="vek-muted">Everybody active is in it. Take out anybody you are not paying this time.</p>
        <div className="vek-pr-fields">
          <label className="vek-kit-field">
            Call it
            <input value={label} onChange={(e) => setLabel(e.target.value)} />
          </label>
          <label className="vek-kit-field">
            Paying for
            <input type="month" value={month} onChange={(e) => setMonth(e.target.value)} />
          </label>
          <label className="vek-kit-field">
            Pay day
            <input type="date" value={payDay} onChange={(e) => setPayDay(e.target.value)} />
          </label>
        </div>
        <div className="vek-pr-who">
          <strong>Who is in it</strong>
          {active.length > 12 ? <input type="search" aria-label="Find somebody" placeholder="Find somebody" value={find} onChange={(e) => setFind(e.target.value)} /> : null}
          <button type="button" onClick={() => setChosen(new Set(active.map((e) => e.id)))}>Everyone</button>
          <button type="button" onClick={() => setChosen(new Set())}>Nobody</button>
        </div>
        <ul className="vek-pr-choose">
          {shown.map((e) => (
            <li key={e.id}>
              <label>
                <input type="checkbox" checked={chosen.has(e.id)} onChange={() => toggle(e.id)} />
                <span>{e.full_name}</span>
                <span className="vek-num">{formatMoneyMinor(e.net_pay_minor, e.currency)}</span>
              </label>
            </li>
          ))}
        </ul>
        <p>{beforeTaxLine(active.filter((e) => chosen.has(e.id)), currency, approval)}</p>
        <div className="vek-pr-row-actions">
          <button type="button" onClick={onClose}>Cancel</button>
          <button
            type="button"
            className="vek-primary"
            disabled={sending || !canCreateRun(label, ids) || !/^\d{4}-\d{2}$/.test(month) || payDay === ""}
            onClick={() => {
              setSending(true);
              void onCreate(runBody(label, month, payDay, ids)).then((ok) => (ok ? onClose() : setSending(false)));
            }}
          >
            Create the run
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
