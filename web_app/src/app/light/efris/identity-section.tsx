// Who the business is to URA, and how its prices carry tax.
import { useState } from "react";
import { saveSettings } from "./api";
import type { SectionProps } from "./act";
import { IDENTITY_FIELDS, identityBody, identityFrom, type Identity } from "./efris-logic";
import { IDENTITY, PRICING } from "./efris-texts";
import type { EfrisStatus } from "./efris-types";

export function IdentitySection({ status, busy, act }: SectionProps & { status: EfrisStatus }) {
  // The boxes take the stored values when the status first arrives or changes.
  const stored = JSON.stringify(identityFrom(status.fields));
  const [seen, setSeen] = useState(stored);
  const [values, setValues] = useState<Identity>(() => identityFrom(status.fields));
  if (seen !== stored) {
    setSeen(stored);
    setValues(identityFrom(status.fields));
  }
  const save = () => void act("identity", () => saveSettings(identityBody(values)), IDENTITY.failed, () => IDENTITY.saved);
  return (
    <section className="vek-ef-card" aria-label={IDENTITY.heading}>
      <h2>{IDENTITY.heading}</h2>
      <p className="vek-muted">{IDENTITY.intro}</p>
      <div className="vek-ef-fields">
        {IDENTITY_FIELDS.map((f) => (
          <label key={f.key} className="vek-kit-field">
            {f.label}
            <input
              value={values[f.key]}
              placeholder={f.hint}
              autoComplete="off"
              onChange={(e) => {
                const v = e.target.value;
                setValues((old) => ({ ...old, [f.key]: v }));
              }}
            />
          </label>
        ))}
      </div>
      <button type="button" className="vek-primary" disabled={busy !== null} onClick={save}>
        {busy === "identity" ? IDENTITY.saving : IDENTITY.save}
      </button>
    </section>
  );
}

export function PricingSection({ status, busy, act }: SectionProps & { status: EfrisStatus }) {
  const categories = status.tax_categories ?? [];
  return (
    <section className="vek-ef-card" aria-label={PRICING.heading}>
      <h2>{PRICING.heading}</h2>
      <p className="vek-muted">{PRICING.intro}</p>
      <div className="vek-ef-fields">
        <label className="vek-kit-field">
          {PRICING.prices}
          <select
            className="vek-kit-select"
            value={status.prices_include_tax ? "include" : "before"}
            disabled={busy !== null}
            onChange={(e) => void act("prices", () => saveSettings({ prices_include_tax: e.target.value === "include" }), PRICING.failed, () => PRICING.saved)}
          >
            <option value="include">{PRICING.include}</option>
            <option value="before">{PRICING.before}</option>
          </select>
        </label>
        <label className="vek-kit-field">
          {PRICING.treatment}
          <select
            className="vek-kit-select"
            value={status.default_tax_category || "standard"}
            disabled={busy !== null}
            onChange={(e) => {
              const code = e.target.value;
              void act("category", () => saveSettings({ default_tax_category: code }), PRICING.failed, () => PRICING.saved);
            }}
          >
            {categories.map((c) => (
              <option key={c.code} value={c.code}>
                {c.label}
              </option>
            ))}
          </select>
        </label>
      </div>
    </section>
  );
}
