// The approvals card: three rules with their amounts, and the ready-made
// policies that load into it (nothing is sent until the page is saved).
import { useState } from "react";
import { LoadError } from "@ui/shared/widgets";
import { usePageData } from "@web/lib/page-frame/page-data";
import { listOf } from "@web/lib/page-kit/data";
import { SettingsCard, SettingsRow, SettingsSwitch } from "../settings-widgets";
import { applyPreset, approvalHints, changePolicy, PRESETS_PATH, presetReady, TEXTS as T, type PolicyForm, type Preset } from "./controls-logic";

interface Props {
  form: PolicyForm;
  currency: string;
  owner: boolean;
  token: string;
  scope: string | null;
  onChange: (f: PolicyForm) => void;
  onPreset: (f: PolicyForm, notice: string) => void;
}

export function ApprovalsCard({ form: f, currency, owner, token, scope, onChange, onPreset }: Props) {
  const [showPresets, setShowPresets] = useState(false);
  const presets = usePageData<unknown>(showPresets && scope ? PRESETS_PATH : null, token, { scope });
  const hints = approvalHints(f, currency);
  const set = (change: Partial<Omit<PolicyForm, "preset_key">>) => onChange(changePolicy(f, change));
  const amount = (key: "ownerAmount" | "evidenceAmount" | "reviewAmount") => (
    <SettingsRow label={T.overAmount(currency)}>
      <input inputMode="decimal" value={f[key]} onChange={(e) => set({ [key]: e.target.value })} />
    </SettingsRow>
  );
  const list = listOf<Preset>(presets.data);
  const side = (
    <button type="button" aria-expanded={showPresets} onClick={() => setShowPresets(!showPresets)}>
      {showPresets ? T.hideReadyMade : T.readyMade}
    </button>
  );

  return (
    <SettingsCard title={T.approvalsTitle} detail={T.approvalsDetail} side={side}>
      {showPresets ? (
        <div className="vek-ctl-presets">
          <LoadError error={presets.error} isAuthError={presets.isAuthError} onRetry={presets.reload} stale={presets.data !== null} what={T.presetsWhat} />
          {presets.data === null && !presets.error ? <p className="vek-muted">{T.presetsLoading}</p> : null}
          {list.map((p) => (
            <button
              key={p.key}
              type="button"
              className="vek-ctl-preset"
              aria-pressed={f.preset_key === p.key}
              disabled={!owner}
              onClick={() => onPreset(applyPreset(p, currency), presetReady(p))}
            >
              <strong>{p.label}</strong>
              {p.description ? <span className="vek-muted">{p.description}</span> : null}
            </button>
          ))}
        </div>
      ) : null}
      <SettingsSwitch label={T.owner} hint={hints.owner} checked={f.owner} disabled={!owner} onChange={(v) => set({ owner: v })} />
      {f.owner ? amount("ownerAmount") : null}
      <SettingsSwitch label={T.evidence} hint={hints.evidence} checked={f.evidence} disabled={!owner} onChange={(v) => set({ evidence: v })} />
      {f.evidence ? (
        <>
          {amount("evidenceAmount")}
          <label className="vek-set-radio">
            <input type="checkbox" checked={f.evidenceAutoResolve} onChange={(e) => set({ evidenceAutoResolve: e.target.checked })} />
            {T.autoResolve}
          </label>
        </>
      ) : null}
      <SettingsSwitch label={T.review} hint={hints.review} checked={f.review} disabled={!owner} onChange={(v) => set({ review: v })} />
      {f.review ? amount("reviewAmount") : null}
    </SettingsCard>
  );
}
