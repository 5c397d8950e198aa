// Not a partner yet: what the programme pays, the calculator and the application.
import { useState } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { apply } from "./api";
import { agreementUrl, APPLY_TEXTS, applyBody, CALCULATOR, calculatorLines, canApply, FREE_TERM, TERMS, usd, type ApplyForm } from "./referrals-logic";
import { APPLY } from "./referrals-texts";

export interface Applicant {
  name: string;
  email: string;
  phone: string;
  country: string | null;
}

export function TermsTable() {
  return (
    <table className="vek-rf-table vek-rf-terms">
      <thead>
        <tr>
          <th>{APPLY.theyPayFor}</th>
          <th>{APPLY.youEarn}</th>
        </tr>
      </thead>
      <tbody>
        {TERMS.map((t) => (
          <tr key={t.paysFor}>
            <td>{t.paysFor}</td>
            <td>{t.earns}</td>
          </tr>
        ))}
        <tr>
          <td>{FREE_TERM.paysFor}</td>
          <td>{FREE_TERM.earns}</td>
        </tr>
      </tbody>
    </table>
  );
}

function Calculator() {
  const [n, setN] = useState<number>(CALCULATOR.businesses.initial);
  const [p, setP] = useState<number>(CALCULATOR.price.initial);
  return (
    <section className="vek-rf-card" aria-label={APPLY.calculatorTitle}>
      <h2>{APPLY.calculatorTitle}</h2>
      <label className="vek-rf-slider">
        <span>{APPLY.businesses(n)}</span>
        <input type="range" {...CALCULATOR.businesses} value={n} onChange={(e) => setN(Number(e.target.value))} />
      </label>
      <label className="vek-rf-slider">
        <span>
          {APPLY.plan} <strong>{APPLY.planPrice(p)}</strong>
        </span>
        <input type="range" {...CALCULATOR.price} value={p} onChange={(e) => setP(Number(e.target.value))} />
      </label>
      <ul className="vek-plain" aria-label={APPLY.estimate}>
        {calculatorLines(n, p).map((l) => (
          <li key={l.how} className="vek-row vek-between">
            <span>{l.how}</span>
            <strong>{usd(l.cents)}</strong>
          </li>
        ))}
      </ul>
      <p className="vek-muted">{APPLY.estimateNote}</p>
    </section>
  );
}

export function ApplyView({ applicant, site, onApplied }: { applicant: Applicant; site: string; onApplied: () => void }) {
  const [form, setForm] = useState<ApplyForm>({ name: applicant.name, email: applicant.email, phone: applicant.phone, plan: "", accepted: false });
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (patch: Partial<ApplyForm>) => setForm((f) => ({ ...f, ...patch }));

  const send = async () => {
    setBusy(true);
    setError(null);
    const done = await runWrite(() => apply(applyBody(form, applicant.country)), { failed: APPLY_TEXTS.failed });
    setBusy(false);
    if (done.kind === "failed") setError(done.error);
    else onApplied();
  };

  return (
    <div className="vek-rf-grid">
      <section className="vek-rf-card">
        <h2>{APPLY.pitchTitle}</h2>
        <p>{APPLY.pitch}</p>
        <TermsTable />
      </section>
      <Calculator />
      <section className="vek-rf-card vek-rf-apply" aria-label={APPLY.formTitle}>
        <h2>{APPLY.formTitle}</h2>
        <label>
          {APPLY.name}
          <input value={form.name} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label>
          {APPLY.email}
          <input type="email" value={form.email} onChange={(e) => set({ email: e.target.value })} />
        </label>
        <label>
          {APPLY.phone}
          <input type="tel" value={form.phone} onChange={(e) => set({ phone: e.target.value })} />
        </label>
        <label>
          {APPLY.howIntroduce}
          <textarea rows={3} placeholder={APPLY_TEXTS.planPlaceholder} value={form.plan} onChange={(e) => set({ plan: e.target.value })} />
        </label>
        <label className="vek-rf-tick">
          <input type="checkbox" checked={form.accepted} onChange={(e) => set({ accepted: e.target.checked })} />
          <span>
            {APPLY.acceptBefore}{" "}
            <a href={agreementUrl(site)} target="_blank" rel="noopener noreferrer">
              {APPLY.agreement}
            </a>
            {APPLY.acceptAfter}
          </span>
        </label>
        {error ? (
          <p className="vek-rf-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-row">
          <button type="button" className="vek-primary" disabled={busy || !canApply(form)} onClick={() => void send()}>
            {busy ? APPLY.sending : APPLY.send}
          </button>
        </div>
        <p className="vek-muted">{APPLY_TEXTS.review}</p>
      </section>
    </div>
  );
}
