// "How pay is worked out": the tax regime, pension rates, Local Service Tax,
// the day's-pay divisor and whether the owner approves each run.
import { useState, type ReactNode } from "react";
import { rulesFit, SETTINGS as S, settingsBody, settingsForm, type CountryRules, type PayrollSettings, type SettingsForm } from "./payroll-logic";

export function SettingsPanel({ settings, rules, currency, onSave, onClose, children }: {
  settings: PayrollSettings;
  rules: CountryRules | null;
  currency: string;
  onSave: (body: PayrollSettings) => Promise<boolean>;
  onClose: () => void;
  // the pay grades and payout wallets, below the rates
  children?: ReactNode;
}) {
  const [f, setF] = useState<SettingsForm>(() => settingsForm(settings, currency));
  const [saving, setSaving] = useState(false);
  const set = (patch: Partial<SettingsForm>) => setF((x) => ({ ...x, ...patch }));
  const fits = rulesFit(rules, currency);
  const country = rules?.country_name ?? "";
  const uganda = f.regime === "uganda";
  return (
    <section className="vek-pr-settings" aria-label={S.title}>
      <h2>{S.title}</h2>
      <p className="vek-muted">{S.detail}</p>
      {fits && f.regime !== "country" ? (
        <button type="button" onClick={() => set({ regime: "country" })}>
          {S.applyRules(country)}
        </button>
      ) : null}
      {f.regime === "country" && rules ? (
        <div className="vek-pr-rules">
          <strong>{S.rulesTitle(country)}</strong>
          <ul>
            {rules.summary.map((t) => (
              <li key={t}>{t}</li>
            ))}
          </ul>
          <p className="vek-muted">{S.rulesSource(rules.source ?? "", rules.currency ?? currency)}</p>
        </div>
      ) : null}
      <fieldset>
        <legend>{S.paye}</legend>
        {fits || settings.tax_regime === "country" ? <Radio name="regime" value="country" current={f.regime} label={S.countryOption(country)} onPick={(regime) => set({ regime })} /> : null}
        {settings.tax_regime === "uganda" ? <Radio name="regime" value="uganda" current={f.regime} label={S.ugandaOption} onPick={(regime) => set({ regime })} /> : null}
        <Radio name="regime" value="flat" current={f.regime} label={S.flatOption} onPick={(regime) => set({ regime })} />
        {f.regime === "country" ? <p className="vek-muted">{S.countryText}</p> : null}
        {uganda ? <p className="vek-muted">{S.ugandaText}</p> : null}
        {f.regime === "flat" ? <Field label={S.flatRate} value={f.paye} onChange={(paye) => set({ paye })} /> : null}
      </fieldset>
      {f.regime !== "country" ? (
        <>
          <div className="vek-pr-fields">
            <Field label={S.pensionEmployee(uganda)} value={f.pensionEmployee} onChange={(pensionEmployee) => set({ pensionEmployee })} />
            <Field label={S.pensionEmployer(uganda)} value={f.pensionEmployer} onChange={(pensionEmployer) => set({ pensionEmployer })} />
          </div>
          <fieldset>
            <legend>{S.lst}</legend>
            <Radio name="lst" value="uganda" current={f.lst} label={S.lstBands} onPick={(lst) => set({ lst })} />
            <Radio name="lst" value="flat" current={f.lst} label={S.lstFixed} onPick={(lst) => set({ lst })} />
            {f.lst === "flat" ? <Field label={S.lstAmount(currency)} value={f.lstAmount} onChange={(lstAmount) => set({ lstAmount })} /> : <p className="vek-muted">{S.lstBandsText}</p>}
          </fieldset>
        </>
      ) : null}
      <Field label={S.divisor} value={f.divisor} onChange={(divisor) => set({ divisor: divisor.replace(/\D/g, "").slice(0, 2) })} inputMode="numeric" />
      <label className="vek-pr-check">
        <input type="checkbox" checked={f.approval} onChange={(e) => set({ approval: e.target.checked })} />
        {S.approval}
      </label>
      <div className="vek-pr-row-actions">
        <button
          type="button"
          className="vek-primary"
          disabled={saving}
          onClick={() => {
            setSaving(true);
            void onSave(settingsBody(f, currency)).finally(() => setSaving(false));
          }}
        >
          {S.save}
        </button>
        <button type="button" onClick={onClose}>
          {S.close}
        </button>
      </div>
      {children}
    </section>
  );
}

function Radio({ name, value, current, label, onPick }: { name: string; value: string; current: string; label: string; onPick: (v: string) => void }) {
  return (
    <label className="vek-pr-check">
      <input type="radio" name={name} checked={current === value} onChange={() => onPick(value)} />
      {label}
    </label>
  );
}

function Field({ label, value, onChange, inputMode = "decimal" }: { label: string; value: string; onChange: (v: string) => void; inputMode?: "decimal" | "numeric" }) {
  return (
    <label className="vek-kit-field">
      {label}
      <input value={value} inputMode={inputMode} onChange={(e) => onChange(e.target.value)} />
    </label>
  );
}
