// "Leave policies": a row per kind of leave, the country's starting points,
// and a save that sends each row that is on or already had a policy, one
// after the other.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import type { LeavePolicy } from "./leave-logic";
import {
  EXPIRY_MONTHS,
  expiryLabel,
  fillFromLaw,
  PANEL_TEXT,
  policyBody,
  policyRows,
  POLICIES_PATH,
  readStatutory,
  rowLabel,
  rowsToSave,
  savedPoliciesNotice,
  STATUTORY_PATH,
  statutoryCaution,
  statutoryLabel,
  withDays,
  withKeptRows,
  type PolicyRow,
} from "./panels-logic";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

export function PoliciesPanel({ policies, onSaved }: { policies: readonly LeavePolicy[]; onSaved: () => void }) {
  const auth = useAuthSession({ requireBusiness: true });
  const law = readStatutory(useBusinessData<unknown>(auth, auth.session ? STATUTORY_PATH : null).data);
  const [rows, setRows] = useState(() => policyRows(policies));
  const [fromLaw, setFromLaw] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  // policies saved (or changed elsewhere) arrive after the panel opened;
  // an answer with the same policies keeps what is being typed
  const shown = JSON.stringify(policies);
  const [seen, setSeen] = useState(shown);
  // rows a failed save did not reach: the reload after it keeps them as typed
  const [unsaved, setUnsaved] = useState<PolicyRow[]>([]);
  if (seen !== shown && !saving) {
    setSeen(shown);
    setRows(withKeptRows(policyRows(policies), unsaved));
  }
  const set = (i: number, next: PolicyRow) => setRows((rs) => rs.map((r, j) => (j === i ? next : r)));
  const country = law.country_name;

  const save = async () => {
    setSaving(true);
    setError(null);
    showNotice(null);
    let saved = 0;
    const sending = rowsToSave(rows);
    const sent = new Set<string>();
    setUnsaved([]);
    try {
      for (const r of sending) {
        const done = await runWrite(() => pageWrite(`${POLICIES_PATH}/${encodeURIComponent(r.leave_type)}`, { method: "PUT", body: policyBody(r), queue: "never" }), { failed: PANEL_TEXT.savePoliciesFailed });
        if (done.kind === "failed") {
          setError(done.error);
          setUnsaved(rows.filter((x) => !sent.has(x.leave_type)));
          return;
        }
        sent.add(r.leave_type);
        saved++;
      }
      showNotice(savedPoliciesNotice(saved));
    } finally {
      setSaving(false);
      if (saved > 0) onSaved();
    }
  };

  return (
    <section className="vek-leave-panel" aria-label={PANEL_TEXT.policiesTitle}>
      <h2>{PANEL_TEXT.policiesTitle}</h2>
      <p className="vek-muted">{PANEL_TEXT.policiesDetail}</p>
      {law.source && law.country_name && law.policies.length > 0 ? (
        <p>
          <button
            type="button"
            onClick={() => {
              setRows((rs) => fillFromLaw(rs, law));
              setFromLaw(true);
            }}
          >
            {statutoryLabel(law)}
          </button>
        </p>
      ) : null}
      {fromLaw && law.source ? <p className="vek-leave-caution">{statutoryCaution(law)}</p> : null}
      <div className="vek-leave-table-box">
        <table className="vek-leave-table vek-leave-policies">
          <thead>
            <tr>
              {PANEL_TEXT.columns.map((c) => (
                <th key={c} scope="col">
                  {c}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((r, i) => {
              const name = rowLabel(r);
              return (
                <tr key={r.leave_type}>
                  <td>
                    <input type="checkbox" aria-label={`${name}: on`} checked={r.on} onChange={(e) => set(i, { ...r, on: e.target.checked })} />
                  </td>
                  <th scope="row" title={r.notes ?? undefined}>
                    {name}
                  </th>
                  <td>
                    <input className="vek-leave-num-input" inputMode="decimal" aria-label={`${name}: days a year`} value={r.days} onChange={(e) => set(i, withDays(r, e.target.value))} />
                  </td>
                  <td>
                    <select aria-label={`${name}: counted in`} value={r.counts} onChange={(e) => set(i, { ...r, counts: e.target.value as PolicyRow["counts"] })}>
                      <option value="working_days">{PANEL_TEXT.workingDays}</option>
                      <option value="calendar_days">{PANEL_TEXT.calendarDays}</option>
                    </select>
                  </td>
                  <td>
                    <select aria-label={`${name}: earned`} value={r.accrual} onChange={(e) => set(i, { ...r, accrual: e.target.value as PolicyRow["accrual"] })}>
                      <option value="upfront">{PANEL_TEXT.upfront}</option>
                      <option value="monthly">{PANEL_TEXT.monthly}</option>
                    </select>
                  </td>
                  <td>
                    <label className="vek-leave-check">
                      <input type="checkbox" checked={r.proRata} onChange={(e) => set(i, { ...r, proRata: e.target.checked })} />
                      {PANEL_TEXT.shareOfYear}
                    </label>
                  </td>
                  <td>
                    <input className="vek-leave-num-input" inputMode="decimal" aria-label={`${name}: carry over`} value={r.carry} onChange={(e) => set(i, { ...r, carry: e.target.value })} />
                  </td>
                  <td>
                    <select aria-label={`${name}: expires after`} value={r.expires === null ? "" : String(r.expires)} onChange={(e) => set(i, { ...r, expires: e.target.value === "" ? null : Number(e.target.value) })}>
                      <option value="">{PANEL_TEXT.never}</option>
                      {EXPIRY_MONTHS.map((m) => (
                        <option key={m} value={m}>
                          {expiryLabel(m)}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td className="vek-leave-approval">
                    <input type="checkbox" aria-label={`${name}: needs approval`} checked={r.requiresApproval} onChange={(e) => set(i, { ...r, requiresApproval: e.target.checked })} />
                    <select aria-label={`${name}: approval`} disabled={!r.requiresApproval} value={r.flow} onChange={(e) => set(i, { ...r, flow: e.target.value as PolicyRow["flow"] })}>
                      <option value="owner_only">{PANEL_TEXT.ownerOnly}</option>
                      <option value="manager_then_owner">{PANEL_TEXT.managerThenOwner}</option>
                    </select>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <p className="vek-muted vek-leave-explain">
        <strong>{PANEL_TEXT.carryOver}</strong>
        {PANEL_TEXT.carryExplain}
        <strong>{PANEL_TEXT.workingDays}</strong>
        {PANEL_TEXT.workingExplainBefore}
        {country ?? PANEL_TEXT.yourCountry}
        {PANEL_TEXT.workingExplainAfter}
      </p>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      <button type="button" className="vek-primary" disabled={saving} onClick={() => void save()}>
        {PANEL_TEXT.savePolicies}
      </button>
    </section>
  );
}
