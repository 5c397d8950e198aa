// A person's "Advance or loan" panel, and the advances and loans being paid back.
import { useState } from "react";
import { formatMoneyMinor, utcDay } from "@web/lib/page-helpers";
import { beingPaidBack, canRecord, KINDS, paybackText, RECOVERY as R, recoveryBody, recoveryLine, recoveryTitle, typedMinor, type PayrollPerson, type Recovery } from "./payroll-logic";

export function AdvancePanel({ person, currency, onRecord }: {
  person: PayrollPerson;
  currency: string;
  onRecord: (body: ReturnType<typeof recoveryBody>, done: string) => Promise<boolean>;
}) {
  const [kind, setKind] = useState<"advance" | "loan">("advance");
  const [given, setGiven] = useState("");
  const [each, setEach] = useState("");
  const [label, setLabel] = useState("Salary advance");
  const [first, setFirst] = useState(() => utcDay(new Date()));
  const principal = typedMinor(given, currency);
  const instalment = typedMinor(each, currency);
  const back = paybackText(principal, instalment);
  const word = KINDS.find((k) => k.value === kind)!.word;
  return (
    <div className="vek-pr-panel" aria-label={R.button} role="group">
      <label className="vek-kit-field">
        {R.kind}
        <select
          value={kind}
          onChange={(e) => {
            const k = KINDS.find((x) => x.value === e.target.value)!;
            setKind(k.value);
            setLabel(k.name);
          }}
        >
          {KINDS.map((k) => (
            <option key={k.value} value={k.value}>
              {k.word}
            </option>
          ))}
        </select>
      </label>
      <label className="vek-kit-field">
        {R.given(currency)}
        <input value={given} inputMode="decimal" onChange={(e) => setGiven(e.target.value)} />
      </label>
      <label className="vek-kit-field">
        {R.each(currency)}
        <input value={each} inputMode="decimal" onChange={(e) => setEach(e.target.value)} />
      </label>
      <label className="vek-kit-field">
        {R.callIt}
        <input value={label} onChange={(e) => setLabel(e.target.value)} />
      </label>
      <label className="vek-kit-field">
        {R.first}
        <input type="date" value={first} onChange={(e) => setFirst(e.target.value)} />
      </label>
      {back ? <p className="vek-muted">{back}</p> : null}
      <button
        type="button"
        className="vek-primary"
        disabled={!canRecord(label, principal, instalment) || first === ""}
        onClick={() => void onRecord(recoveryBody(person.id, kind, label, principal, instalment, first), R.recorded(word, person.full_name, formatMoneyMinor(instalment, currency)))}
      >
        {R.record}
      </button>
    </div>
  );
}

export function RecoveryList({ list, currency, busy, onStatus }: {
  list: Recovery[];
  currency: string;
  busy: boolean;
  onStatus: (r: Recovery, status: "active" | "paused" | "completed", done: string) => void;
}) {
  const shown = beingPaidBack(list);
  if (shown.length === 0) return null;
  return (
    <section className="vek-pr-section" aria-label={R.section}>
      <h2>{R.section}</h2>
      <ul className="vek-pr-done">
        {shown.map((r) => (
          <li key={r.id}>
            <div>
              <strong>{recoveryTitle(r)}</strong>
              <div className="vek-muted">{recoveryLine(r, currency)}</div>
            </div>
            <div className="vek-pr-row-actions">
              {r.status === "paused" ? (
                <button type="button" disabled={busy} onClick={() => onStatus(r, "active", R.resumed(r.label))}>
                  {R.resume}
                </button>
              ) : (
                <button type="button" disabled={busy} onClick={() => onStatus(r, "paused", R.paused(r.label))}>
                  {R.pause}
                </button>
              )}
              <button type="button" disabled={busy} onClick={() => onStatus(r, "completed", R.closed(r.label, r.employee_name))}>
                {R.close}
              </button>
            </div>
          </li>
        ))}
      </ul>
    </section>
  );
}
