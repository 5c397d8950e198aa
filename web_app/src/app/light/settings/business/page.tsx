// "The business": its names and trade, where it trades, how people reach it,
// its tax numbers and its logo. Only the owner changes any of it.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { BUSINESS_TYPE_GROUPS } from "@ui/shared/business-types";
import { COUNTRY_GROUPS } from "@ui/shared/countries";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { OwnerNote, SAVE_FAILED, SaveBar, SettingsCard, SettingsHeader, SettingsRow, SettingsSwitch, StatusLine, useStatusLine } from "../settings-widgets";
import {
  BUSINESS_PATH, CONTACT_PATH, contactBody, currencyInput, currencyWarning, formOf, PROFILE_PATH, profileBody, profileChanged, sameForm, TEXTS as T, withCountry,
  type BusinessAnswer, type BusinessForm,
} from "./business-logic";
import { LogoCard } from "./logo-card";
import "./business.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

// Every page's account hook loads the account again on this event.
const businessChanged = () => window.dispatchEvent(new Event("vek:workspace-changed"));

export default function BusinessSettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const loaded = usePageData<BusinessAnswer>(token && scope ? BUSINESS_PATH : null, token, { scope });
  // What was last saved here stands until the server's record is read again.
  const [base, setBase] = useState<{ scope: string | null; form: BusinessForm } | null>(null);
  const saved = base && base.scope === scope ? base.form : loaded.data ? formOf(loaded.data) : null;
  const [form, setForm] = useState<BusinessForm | null>(null);
  const [saving, setSaving] = useState(false);
  const line = useStatusLine();

  if (!token) return null;
  if (!saved) {
    return (
      <PageHeader>
        <SettingsHeader title={T.title} detail={T.detail} />
        {loaded.error ? <StatusLine error={loaded.error} notice={null} /> : <p className="vek-muted">{T.loading}</p>}
      </PageHeader>
    );
  }

  const f = form ?? saved;
  const dirty = !sameForm(saved, f);
  const set = (change: Partial<BusinessForm>) => setForm({ ...f, ...change });

  // The answers are the record from now on, so neither write waits on this computer.
  const save = async () => {
    setSaving(true);
    const first = profileChanged(saved, f) ? await runWrite(() => pageWrite(PROFILE_PATH, { method: "PATCH", body: profileBody(f), queue: "never" }), { failed: SAVE_FAILED }) : null;
    const second = first?.kind === "failed" ? first : await runWrite(() => pageWrite(CONTACT_PATH, { method: "PATCH", body: contactBody(f), queue: "never" }), { failed: SAVE_FAILED });
    setSaving(false);
    if (second.kind === "failed") {
      // A name or currency that did save still reaches every page.
      if (first && first.kind !== "failed") businessChanged();
      return line.fail(second.error);
    }
    line.tell(T.saved);
    setBase({ scope, form: { ...f, name: f.name.trim() } });
    setForm(null);
    businessChanged();
  };

  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <OwnerNote owner={owner} what={T.what} />
      <StatusLine error={line.error} notice={line.notice} />
      <fieldset className="vek-set-fieldset" disabled={!owner}>
        <SettingsCard title={T.nameTitle}>
          <SettingsRow label={T.tradingName} hint={T.tradingHint}>
            <input value={f.name} onChange={(e) => set({ name: e.target.value })} />
          </SettingsRow>
          <SettingsRow label={T.legalName} hint={T.legalHint}>
            <input value={f.legal_name} onChange={(e) => set({ legal_name: e.target.value })} />
          </SettingsRow>
          <SettingsRow label={T.type}>
            <select value={f.business_type} onChange={(e) => set({ business_type: e.target.value })}>
              {f.business_type && !BUSINESS_TYPE_GROUPS.some((g) => g.types.some((t) => t.value === f.business_type)) ? <option value={f.business_type}>{f.business_type}</option> : null}
              {BUSINESS_TYPE_GROUPS.map((g) => (
                <optgroup key={g.group} label={g.group}>
                  {g.types.map((t) => (
                    <option key={t.value} value={t.value}>
                      {t.label}
                    </option>
                  ))}
                </optgroup>
              ))}
            </select>
          </SettingsRow>
        </SettingsCard>
        <SettingsCard title={T.whereTitle} detail={T.whereDetail}>
          <SettingsRow label={T.country}>
            <select value={f.country_code} onChange={(e) => setForm(withCountry(f, e.target.value))}>
              {COUNTRY_GROUPS.map((g) => (
                <optgroup key={g.group} label={g.group}>
                  {g.countries.map((c) => (
                    <option key={c.value} value={c.value}>
                      {c.label}
                    </option>
                  ))}
                </optgroup>
              ))}
            </select>
          </SettingsRow>
          <SettingsRow label={T.currency}>
            <input value={f.base_currency} maxLength={3} onChange={(e) => set({ base_currency: currencyInput(e.target.value) })} />
          </SettingsRow>
          {f.base_currency !== saved.base_currency ? <p className="vek-set-owner">{currencyWarning(saved.base_currency, f.base_currency)}</p> : null}
          <SettingsRow label={T.time}>
            <input value={f.timezone} onChange={(e) => set({ timezone: e.target.value })} />
          </SettingsRow>
        </SettingsCard>
        <SettingsCard title={T.reachTitle} detail={T.reachDetail}>
          <SettingsRow label={T.phone}>
            <input type="tel" value={f.phone} onChange={(e) => set({ phone: e.target.value })} />
          </SettingsRow>
          <SettingsRow label={T.whatsapp}>
            <input type="tel" value={f.whatsapp_number} onChange={(e) => set({ whatsapp_number: e.target.value })} />
          </SettingsRow>
          <SettingsSwitch label={T.briefing} hint={T.briefingHint} checked={f.whatsapp_opt_in} disabled={!owner} onChange={(on) => set({ whatsapp_opt_in: on })} />
        </SettingsCard>
        <SettingsCard title={T.taxTitle} detail={T.taxDetail}>
          <SettingsRow label={T.tin} hint={T.tinHint}>
            <input value={f.tin} onChange={(e) => set({ tin: e.target.value })} />
          </SettingsRow>
          <SettingsSwitch label={T.vat} hint={T.vatHint} checked={f.vat_registered} disabled={!owner} onChange={(on) => set({ vat_registered: on })} />
          {f.vat_registered ? (
            <SettingsRow label={T.vatNumber}>
              <input value={f.vat_number} onChange={(e) => set({ vat_number: e.target.value })} />
            </SettingsRow>
          ) : null}
        </SettingsCard>
      </fieldset>
      <LogoCard owner={owner} logo={loaded.data?.branding?.logo_url ?? null} line={line} onSaved={loaded.reload} />
      <SaveBar dirty={owner && dirty} saving={saving} disabled={f.name.trim() === ""} onUndo={() => setForm(null)} onSave={() => void save()} />
    </PageHeader>
  );
}
