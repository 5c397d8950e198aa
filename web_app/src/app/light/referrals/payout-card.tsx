// "How you get paid": the current setting, the steps still open, and the form.
import { useState } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { savePayout } from "./api";
import type { Payout, PayoutMethod } from "./referral-types";
import { DETAIL_FIELDS, METHOD_LABELS, PAYOUT_CURRENCIES, PAYOUT_TEXTS, payoutBody, payoutSetting, payoutSteps, type PayoutForm } from "./referrals-logic";
import { PAYOUT } from "./referrals-texts";

interface Props {
  payout: Payout | null;
  compact?: boolean;
  onSaved: (notice: string) => void;
}

function startForm(p: Payout | null): PayoutForm {
  return { method: p?.method ?? "mobile_money", details: {}, currency: p?.currency || "USD", tin: "" };
}

export function PayoutCard({ payout, compact = false, onSaved }: Props) {
  const [form, setForm] = useState<PayoutForm | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const save = async (f: PayoutForm) => {
    setBusy(true);
    setError(null);
    const done = await runWrite(() => savePayout(payoutBody(f)), { failed: PAYOUT_TEXTS.failed });
    setBusy(false);
    if (done.kind === "failed") return setError(done.error);
    setForm(null);
    onSaved(done.kind === "saved" && done.data?.verified ? PAYOUT_TEXTS.saved : PAYOUT_TEXTS.savedToConfirm);
  };

  const stored = (m: PayoutMethod, key: string) => (payout?.method === m ? (payout.details?.[key] ?? "") : "");

  return (
    <section className={`vek-rf-card${compact ? " vek-rf-compact" : ""}`} aria-label={PAYOUT_TEXTS.title}>
      <div className="vek-row vek-between">
        <h2>{PAYOUT_TEXTS.title}</h2>
        {form ? null : (
          <button type="button" onClick={() => (setForm(startForm(payout)), setError(null))}>
            {payout?.method ? PAYOUT.change : PAYOUT.setUp}
          </button>
        )}
      </div>
      <p>{payoutSetting(payout)}</p>
      {compact ? null : (
        <ul className="vek-plain vek-rf-steps">
          {payoutSteps(payout).map((s) => (
            <li key={s.text} className={s.done ? "vek-rf-done" : undefined}>
              <span aria-hidden="true">{s.done ? PAYOUT.doneMark : PAYOUT.openMark}</span> {s.text}
            </li>
          ))}
        </ul>
      )}
      {form ? (
        <form
          className="vek-rf-form"
          onSubmit={(e) => {
            e.preventDefault();
            void save(form);
          }}
        >
          <div className="vek-row" role="radiogroup" aria-label={PAYOUT.method}>
            {(Object.keys(METHOD_LABELS) as PayoutMethod[]).map((m) => (
              <label key={m} className="vek-rf-tick">
                <input type="radio" name="payout-method" checked={form.method === m} onChange={() => setForm({ ...form, method: m, details: {} })} />
                {METHOD_LABELS[m]}
              </label>
            ))}
          </div>
          {DETAIL_FIELDS[form.method].map((f) => (
            <label key={f.key}>
              {f.label}
              <input
                value={form.details[f.key] ?? ""}
                placeholder={stored(form.method, f.key) || f.placeholder}
                onChange={(e) => setForm({ ...form, details: { ...form.details, [f.key]: e.target.value } })}
              />
            </label>
          ))}
          <label>
            {PAYOUT.paidIn}
            <select value={form.currency} onChange={(e) => setForm({ ...form, currency: e.target.value })}>
              {PAYOUT_CURRENCIES.map((c) => (
                <option key={c} value={c}>
                  {c}
                </option>
              ))}
            </select>
          </label>
          <label>
            <span>
              {PAYOUT.tin} {payout?.tax_identifier ? <span className="vek-muted">{PAYOUT.tinOnFile(payout.tax_identifier)}</span> : null}
            </span>
            <input value={form.tin} placeholder={PAYOUT.tinPlaceholder} onChange={(e) => setForm({ ...form, tin: e.target.value })} />
          </label>
          <p className="vek-muted">{PAYOUT_TEXTS.protection}</p>
          {error ? (
            <p className="vek-rf-error" role="alert">
              {error}
            </p>
          ) : null}
          <div className="vek-row">
            <button type="submit" className="vek-primary" disabled={busy}>
              {busy ? PAYOUT.saving : PAYOUT.save}
            </button>
            <button type="button" onClick={() => (setForm(null), setError(null))}>
              {PAYOUT.cancel}
            </button>
          </div>
        </form>
      ) : null}
    </section>
  );
}
