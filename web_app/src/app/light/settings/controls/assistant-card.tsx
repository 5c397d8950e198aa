// The assistant card: whether it is on, what it may do, and how much it may
// spend (folded away until asked for).
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { SettingsCard, SettingsRow, SettingsSwitch } from "../settings-widgets";
import { assistantName, digitsOnly, modeLine, OPTIMISATIONS, TEXTS as T, type AiForm, type AiRecord } from "./controls-logic";

interface Props {
  record: AiRecord | null;
  form: AiForm | null;
  owner: boolean;
  onChange: (f: AiForm) => void;
}

export function AssistantCard({ record, form: f, owner, onChange }: Props) {
  const [spendOpen, setSpendOpen] = useState(false);
  const name = assistantName(record);
  if (!record || !f) return <SettingsCard title={name} detail={T.assistantOff} />;
  const set = (change: Partial<AiForm>) => onChange({ ...f, ...change });
  const sw = (key: "summaries" | "recommendations" | "actions" | "modify" | "confirm", label: string, hint: string) => (
    <SettingsSwitch label={label} hint={hint} checked={f[key]} disabled={!owner} onChange={(v) => set({ [key]: v })} />
  );

  return (
    <SettingsCard title={name} detail={T.assistantOn}>
      <SettingsSwitch label={T.isOn(name)} hint={modeLine(record)} checked={f.enabled} disabled={!owner} onChange={(v) => set({ enabled: v })} />
      {sw("summaries", T.summaries, T.summariesHint)}
      {sw("recommendations", T.recommendations, T.recommendationsHint)}
      {sw("actions", T.actions, T.actionsHint)}
      {sw("modify", T.modify, T.modifyHint)}
      {sw("confirm", T.confirm, T.confirmHint)}
      <div className="vek-ctl-fold">
        <button type="button" aria-expanded={spendOpen} onClick={() => setSpendOpen(!spendOpen)}>
          {T.spend}
        </button>
        {spendOpen ? (
          <div className="vek-ctl-spend">
            <fieldset className="vek-set-fieldset">
              <legend>{T.howItWorks}</legend>
              {OPTIMISATIONS.map((o) => (
                <label key={o.value} className="vek-set-radio">
                  <input type="radio" name="optimisation" checked={f.optimization === o.value} onChange={() => set({ optimization: o.value })} />
                  {o.label}
                </label>
              ))}
              <small className="vek-muted">{T.howHint}</small>
            </fieldset>
            <div className="vek-ctl-budgets">
              <SettingsRow label={T.day} hint={T.dayHint}>
                <input inputMode="numeric" value={f.daily} onChange={(e) => set({ daily: digitsOnly(e.target.value) })} />
              </SettingsRow>
              <SettingsRow label={T.month}>
                <input inputMode="numeric" value={f.monthly} onChange={(e) => set({ monthly: digitsOnly(e.target.value) })} />
              </SettingsRow>
            </div>
            <p className="vek-muted vek-ctl-tokens">
              {T.tokens} <PageLink href="/light/settings/plan">{T.yourPlan}</PageLink>.
            </p>
          </div>
        ) : null}
      </div>
    </SettingsCard>
  );
}
