// Not a partner yet: what the programme pays, the calculator and the application.
import { useState } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { apply } from "./api";
import { agreementUrl, APPLY_TEXTS, applyBody, CALCULATOR, calculatorLines, canApply, FREE_TERM, TERMS, usd, type ApplyForm } from "./referrals-logic";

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
          <th>They pay for</th>
          <th>You earn</th>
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
    <section className="vek-rf-card" aria-label="What could you earn?">
      <h2>What could you earn?</h2>
      <label className="vek-rf-slider">
        <span>Businesses you refer: {n}</span>
        <input type="range" {...CALCULATOR.businesses} value={n} onChange={(e) => setN(Number(e.target.value))} />
      </label>
      <label className="vek-rf-slider">
        <span>
          Their plan, per month: <strong>USD {p}</strong>
        </span>
        <input type="range" {...CALCULATOR.price} value={p} onChange={(e) => setP(Number(e.target.value))} />
      </label>
      <ul className="vek-plain" aria-label="Estimate">
        {calculatorLines(n, p).map((l) => (
          <li key={l.how} className="vek-row vek-between">
            <span>{l.how}</span>
            <strong>{usd(l.cents)}</strong>
          </li>
        ))}
      </ul>
      <p className="vek-muted">An estimate on the price before tax and discounts. Commission is on what the customer actually pays.</p>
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
        <h2>Earn from every business you bring</h2>
        <p>
          Share your own link with shops, salons, traders and clients. When a business signs up through it and pays for Corvessa,
          you earn a share of its first subscription term.
        </p>
        <TermsTable />
      </section>
      <Calculator />
      <section className="vek-rf-card vek-rf-apply" aria-label="Apply in two minutes">
        <h2>Apply in two minutes</h2>
        <label>
          Your name or business name
          <input value={form.name} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label>
          Email
          <input type="email" value={form.email} onChange={(e) => set({ email: e.target.value })} />
        </label>
        <label>
          Phone
          <input type="tel" value={form.phone} onChange={(e) => set({ phone: e.target.value })} />
        </label>
        <label>
          How will you introduce VEK?
          <textarea rows={3} placeholder={APPLY_TEXTS.planPlaceholder} value={form.plan} onChange={(e) => set({ plan: e.target.value })} />
        </label>
        <label className="vek-rf-tick">
          <input type="checkbox" checked={form.accepted} onChange={(e) => set({ accepted: e.target.checked })} />
          <span>
            I accept the{" "}
            <a href={agreementUrl(site)} target="_blank" rel="noopener noreferrer">
              referral partner agreement (COM-01)
            </a>
            , including honest promotion and no self-referrals.
          </span>
        </label>
        {error ? (
          <p className="vek-rf-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-row">
          <button type="button" className="vek-primary" disabled={busy || !canApply(form)} onClick={() => void send()}>
            {busy ? "Sending…" : "Apply to become a partner"}
          </button>
        </div>
        <p className="vek-muted">{APPLY_TEXTS.review}</p>
      </section>
    </div>
  );
}
