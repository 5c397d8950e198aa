// "Your plan": the plan the business is on and what it costs, the
// assistant's allowance this month, the parts of the product it uses (a part
// turned off leaves the navigation) and what was paid through VEK.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { runRefusable } from "@web/lib/page-kit/refusal";
import { OwnerNote, SAVE_FAILED, SettingsCard, SettingsHeader, SettingsSwitch, StatusLine, useStatusLine } from "../settings-widgets";
import {
  addonName, addonPrice, BUSINESS_PATH, dueLine, MODULES_PATH, nextModules, partIsOn, partNotice, PARTS, PAYMENTS_PATH, paymentAmount, paymentLine,
  priceLine, statusWords, TEXTS as T, usagePercent, usageLine, usesEverything, type PlanBusiness, type PlanPayment, type Subscription,
} from "./plan-logic";
import "./plan.css";
import { pageWrite } from "@web/lib/page-kit/write";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function PlanPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const loaded = usePageData<PlanBusiness>(token && scope ? BUSINESS_PATH : null, token, { scope });
  // The answer of the last toggle stands until the record is read again.
  const [changed, setChanged] = useState<{ scope: string | null; modules: string[] } | null>(null);
  const [busy, setBusy] = useState(false);
  const [showPaid, setShowPaid] = useState(false);
  const paid = usePageData<unknown>(token && scope && showPaid ? PAYMENTS_PATH : null, token, { scope });
  const line = useStatusLine();

  if (!token) return null;
  const actions = [{ label: T.compare, href: "/pricing" }];
  if (!loaded.data) {
    return (
      <PageHeader actions={actions}>
        <SettingsHeader title={T.title} detail={T.detail} />
        {loaded.error ? <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} what="your plan" /> : <p className="vek-muted">{T.loading}</p>}
      </PageHeader>
    );
  }

  const modules = changed && changed.scope === scope ? changed.modules : loaded.data.modules;
  const everything = usesEverything(modules);

  const toggle = async (key: (typeof PARTS)[number]["key"], on: boolean) => {
    const next = nextModules(modules, key, on);
    setBusy(true);
    const out = await runRefusable(() => pageWrite<{ modules?: string[] }>(MODULES_PATH, { method: "PATCH", body: { modules: next }, queue: "never" }), SAVE_FAILED);
    setBusy(false);
    if (out.kind === "failed") return line.fail(out.error);
    setChanged({ scope, modules: Array.isArray(out.data?.modules) ? out.data.modules : next });
    line.tell(partNotice(key, on));
    // Every account hook (the navigation's too) reads the account again.
    window.dispatchEvent(new Event("vek:workspace-changed"));
  };

  const payments = listOf<PlanPayment>(paid.data);
  return (
    <PageHeader actions={actions}>
      <SettingsHeader title={T.title} detail={T.detail} />
      <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} stale what="your plan" />
      <StatusLine error={line.error} notice={line.notice} />
      {loaded.data.subscription ? <PlanCards s={loaded.data.subscription} /> : <p className="vek-muted">{T.noPlan}</p>}
      <SettingsCard title={T.useTitle} detail={T.useDetail}>
        <OwnerNote owner={owner} what={T.what} />
        {everything ? <p className="vek-muted vek-plan-all">{T.allOn}</p> : null}
        {PARTS.map((p) => (
          <SettingsSwitch key={p.key} label={p.label} hint={p.detail} checked={partIsOn(modules, p.key)} disabled={!owner || busy} onChange={(on) => void toggle(p.key, on)} />
        ))}
      </SettingsCard>
      <div className="vek-set-toolbar">
        <button type="button" aria-expanded={showPaid} onClick={() => setShowPaid(!showPaid)}>
          {showPaid ? T.hidePaid : T.paid}
        </button>
      </div>
      {showPaid ? (
        <section aria-label={T.paid}>
          <LoadError error={paid.error} isAuthError={paid.isAuthError} onRetry={paid.reload} stale={paid.data !== null} what={T.paymentsWhat} />
          {paid.data === null ? (
            paid.error ? null : <p className="vek-muted">{T.loadingPaid}</p>
          ) : payments.length === 0 ? (
            <p className="vek-muted vek-set-empty">{T.nothingPaid}</p>
          ) : (
            <ul className="vek-set-list">
              {payments.map((p) => (
                <li key={p.id} className="vek-set-item">
                  <span>{paymentLine(p)}</span>
                  <span>{paymentAmount(p)}</span>
                </li>
              ))}
            </ul>
          )}
        </section>
      ) : null}
    </PageHeader>
  );
}

function PlanCards({ s }: { s: Subscription }) {
  const due = dueLine(s);
  const price = priceLine(s);
  const usage = s.copilot_usage;
  const addons = s.addons ?? [];
  return (
    <div className="vek-plan-cards">
      <SettingsCard title={s.package_name || "—"} detail={statusWords(s)}>
        <dl className="vek-plan-facts">
          {price ? (
            <>
              <dt>{T.price}</dt>
              <dd>{price}</dd>
            </>
          ) : null}
          <dt>{due.label}</dt>
          <dd>{due.value}</dd>
        </dl>
      </SettingsCard>
      {usage ? (
        <SettingsCard title={T.wendari}>
          <div className="vek-plan-bar" role="meter" aria-label={T.wendari} aria-valuemin={0} aria-valuemax={100} aria-valuenow={usagePercent(usage)}>
            <span style={{ width: `${usagePercent(usage)}%` }} />
          </div>
          <p className="vek-plan-usage">{usageLine(usage)}</p>
        </SettingsCard>
      ) : null}
      {addons.length > 0 ? (
        <SettingsCard title={T.addons}>
          <ul className="vek-plan-addons">
            {addons.map((a) => (
              <li key={a.id}>
                <span>{addonName(a)}</span>
                <span className="vek-muted">{addonPrice(a)}</span>
              </li>
            ))}
          </ul>
        </SettingsCard>
      ) : null}
    </div>
  );
}
