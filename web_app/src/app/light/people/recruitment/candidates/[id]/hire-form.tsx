// "Hire {name} now": their pay and start day, then onto the staff with the
// joining checklist, and on to their staff file.
import { useState } from "react";
import { navigate } from "@ui/shared/router";
import { utcDay } from "@web/lib/page-helpers";
import { MoneyInput, useMoneyField } from "@web/lib/page-kit/money-input";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { C, hireBody, type CandidateDetail } from "./candidate-logic";

export function HireForm({ c, onFailed }: { c: CandidateDetail; onFailed: (error: string) => void }) {
  const pay = useMoneyField(c.expected_pay_minor, c.currency);
  const [start, setStart] = useState(() => utcDay(new Date()));
  const [saving, setSaving] = useState(false);
  const ready = pay.reading.valid && (pay.reading.minor ?? 0) > 0 && /^\d{4}-\d{2}-\d{2}$/.test(start);
  const hire = async () => {
    if (!ready || pay.reading.minor === null) return;
    setSaving(true);
    const out = await runWrite(
      () => pageWrite<{ employee_id: string }>(`/hr/candidates/${encodeURIComponent(c.id)}/hire`, { method: "POST", body: hireBody(pay.reading.minor!, c.currency, start), queue: "never" }),
      { failed: C.failed },
    );
    setSaving(false);
    if (out.kind === "failed") return onFailed(out.error);
    if (out.data?.employee_id) navigate(`/light/people/${encodeURIComponent(out.data.employee_id)}`);
  };
  return (
    <section className="vek-hiring-card" aria-label={C.hireTitle(c.full_name)} id="hire-now">
      <h2>{C.hireTitle(c.full_name)}</h2>
      <p className="vek-muted">{C.hireIntro}</p>
      <div className="vek-hiring-facts">
        <label>
          {C.payMonth(c.currency)}
          <MoneyInput label={C.payMonth(c.currency)} text={pay.text} currency={c.currency} onChange={(r) => pay.setText(r.text)} />
        </label>
        <label>
          {C.starts}
          <input type="date" value={start} onChange={(e) => setStart(e.target.value)} />
        </label>
        <button type="button" className="vek-primary" disabled={saving || !ready} onClick={() => void hire()}>
          {saving ? C.hiringNow : C.putOnStaff}
        </button>
      </div>
    </section>
  );
}
