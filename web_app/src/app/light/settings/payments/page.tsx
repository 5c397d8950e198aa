// "Getting paid": the panel a customer sees on an invoice link — whether it
// shows at all, how they pay, the words on it and how the money is matched
// back. Only the owner changes it.
import { useState, type ReactNode } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { runRefusable } from "@web/lib/page-kit/refusal";
import { OwnerNote, SAVE_FAILED, SaveBar, SettingsCard, SettingsHeader, SettingsRow, SettingsSwitch, StatusLine, useStatusLine } from "../settings-widgets";
import { BUSINESS_PATH, chooseType, formOf, providersOf, RAIL_PATH, RAIL_TYPES, railBody, sameForm, TEXTS as T, type PaymentsBusiness, type RailForm } from "./payments-logic";
import "./payments.css";
import { pageWrite } from "@web/lib/page-kit/write";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

type TextField = Exclude<keyof RailForm, "enabled" | "rail_type">;

export default function PaymentsSettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const loaded = usePageData<PaymentsBusiness>(token && scope ? BUSINESS_PATH : null, token, { scope });
  // What was last saved here stands until the record is read again.
  const [base, setBase] = useState<{ scope: string | null; form: RailForm } | null>(null);
  const saved = base && base.scope === scope ? base.form : loaded.data ? formOf(loaded.data.public_payment_rail) : null;
  const [form, setForm] = useState<RailForm | null>(null);
  const [saving, setSaving] = useState(false);
  const line = useStatusLine();

  if (!token) return null;
  if (!saved) {
    return (
      <PageHeader>
        <SettingsHeader title={T.title} detail={T.detail} />
        {loaded.error ? <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} what={T.loadWhat} /> : <p className="vek-muted">{T.loading}</p>}
      </PageHeader>
    );
  }

  const f = form ?? saved;
  const dirty = !sameForm(saved, f);
  const set = (change: Partial<RailForm>) => setForm({ ...f, ...change });
  const field = (key: TextField, label: string, hint?: string, placeholder?: string, long = false): ReactNode => (
    <SettingsRow label={label} hint={hint}>
      {long ? (
        <textarea rows={2} value={f[key]} placeholder={placeholder} onChange={(e) => set({ [key]: e.target.value })} />
      ) : (
        <input value={f[key]} placeholder={placeholder} onChange={(e) => set({ [key]: e.target.value })} />
      )}
    </SettingsRow>
  );

  // Customers see the answer straight away, so the save never waits on this computer.
  const save = async () => {
    setSaving(true);
    const out = await runRefusable(() => pageWrite(RAIL_PATH, { method: "PATCH", body: railBody(f), queue: "never" }), SAVE_FAILED);
    setSaving(false);
    if (out.kind === "failed") return line.fail(out.error);
    line.tell(T.saved);
    setBase({ scope, form: formOf({ ...railBody(f), environment: f.environment }) });
    setForm(null);
    loaded.reload();
  };

  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <OwnerNote owner={owner} what={T.what} />
      <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} stale what={T.loadWhat} />
      <StatusLine error={line.error} notice={line.notice} />
      <fieldset className="vek-set-fieldset" disabled={!owner}>
        <SettingsCard title={T.linksTitle}>
          <SettingsSwitch label={T.show} hint={T.showHint} checked={f.enabled} disabled={!owner} onChange={(on) => set({ enabled: on })} />
        </SettingsCard>
        {f.enabled ? (
          <>
            <SettingsCard title={T.howTitle} detail={T.howDetail}>
              <div className="vek-set-fieldset" role="radiogroup" aria-label={T.howTitle}>
                {RAIL_TYPES.map((r) => (
                  <label key={r.type} className="vek-set-radio">
                    <input type="radio" name="rail-type" checked={f.rail_type === r.type} onChange={() => setForm(chooseType(f, r.type))} />
                    {r.label}
                  </label>
                ))}
              </div>
              <SettingsRow label={T.provider}>
                <select value={f.provider_code} onChange={(e) => set({ provider_code: e.target.value })}>
                  {providersOf(f.rail_type).map((p) => (
                    <option key={p.code} value={p.code}>
                      {p.label}
                    </option>
                  ))}
                </select>
              </SettingsRow>
            </SettingsCard>
            <SettingsCard title={T.seeTitle} detail={T.seeDetail}>
              {field("label", T.heading)}
              {field("action_label", T.button)}
              {field("instructions", T.more, T.moreHint, undefined, true)}
            </SettingsCard>
            {f.rail_type === "hosted_checkout" ? (
              <SettingsCard title={T.checkoutTitle} detail={T.checkoutDetail}>
                {field("action_url", T.checkoutLink, T.checkoutHint, "https://")}
              </SettingsCard>
            ) : null}
            {f.rail_type === "mobile_money" ? (
              <SettingsCard title={T.momoTitle} detail={T.momoDetail}>
                {field("phone_number", T.number)}
                {field("account_name", T.registered, T.registeredHint)}
              </SettingsCard>
            ) : null}
            {f.rail_type === "bank_transfer" ? (
              <SettingsCard title={T.bankTitle}>
                {field("bank_name", T.bank)}
                {field("branch_name", T.branch)}
                {field("account_name", T.accountName)}
                {field("account_number", T.accountNumber)}
              </SettingsCard>
            ) : null}
            <SettingsCard title={T.matchTitle} detail={T.matchDetail}>
              {field("reference_label", T.callIt, undefined, T.callItPlaceholder)}
              {field("reference_value", T.fixed, T.fixedHint)}
              {field("support_phone", T.support, T.supportHint)}
            </SettingsCard>
            <p className="vek-muted vek-pay-note">{T.cards}</p>
          </>
        ) : null}
      </fieldset>
      <SaveBar dirty={owner && dirty} saving={saving} onUndo={() => setForm(null)} onSave={() => void save()} />
    </PageHeader>
  );
}
