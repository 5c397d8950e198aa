// "Controls": what waits for approval before it counts, what the assistant
// may do, the log of these changes, and the second approval on big bills.
// Only the owner changes any of it.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import { runRefusable } from "@web/lib/page-kit/refusal";
import { OwnerNote, SAVE_FAILED, SaveBar, SettingsHeader, StatusLine, useStatusLine } from "../settings-widgets";
import { ApprovalsCard } from "./approvals-card";
import { AssistantCard } from "./assistant-card";
import { BillsCard } from "./bills-card";
import {
  AI_PATH, aiBody, aiForm, AUDIT_PATH, BUSINESS_PATH, changeLine, currencyOf, POLICY_PATH, policyBody, policyForm, policyUnread, sameAi, samePolicy, TEXTS as T,
  type AiForm, type AuditItem, type ControlsBusiness, type PolicyForm,
} from "./controls-logic";
import "./controls.css";
import { pageWrite } from "@web/lib/page-kit/write";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface Saved {
  scope: string | null;
  policy: PolicyForm;
  ai: AiForm | null;
}

export default function ControlsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const loaded = usePageData<ControlsBusiness>(token && scope ? BUSINESS_PATH : null, token, { scope });
  const currency = currencyOf(loaded.data);
  // What was last saved here stands until the record is read again.
  const [base, setBase] = useState<Saved | null>(null);
  const fromRecord: Saved | null = loaded.data
    ? { scope, policy: policyForm(loaded.data.approval_policy, currency), ai: loaded.data.ai_settings ? aiForm(loaded.data.ai_settings) : null }
    : null;
  const saved = base && base.scope === scope ? base : fromRecord;
  const [policy, setPolicy] = useState<PolicyForm | null>(null);
  const [ai, setAi] = useState<AiForm | null>(null);
  const [saving, setSaving] = useState(false);
  const [showChanges, setShowChanges] = useState(false);
  const changes = usePageData<unknown>(token && scope && showChanges ? AUDIT_PATH : null, token, { scope });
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

  const p = policy ?? saved.policy;
  const a = ai ?? saved.ai;
  const policyChanged = !samePolicy(saved.policy, p, currency);
  const aiChanged = a !== null && saved.ai !== null && !sameAi(saved.ai, a);
  const undo = () => {
    setPolicy(null);
    setAi(null);
    line.clear();
  };

  // Each part is sent only when it changed; the answers are the rules from now on, so nothing waits on this computer.
  const save = async () => {
    if (policyChanged && policyUnread(p, currency)) return line.fail(AMOUNT_NOT_READ);
    setSaving(true);
    const first = policyChanged ? await runRefusable(() => pageWrite(POLICY_PATH, { method: "PATCH", body: policyBody(p, currency), queue: "never" }), SAVE_FAILED) : null;
    if (first?.kind === "failed") {
      setSaving(false);
      return line.fail(first.error);
    }
    const second = aiChanged && a ? await runRefusable(() => pageWrite(AI_PATH, { method: "PATCH", body: aiBody(a), queue: "never" }), SAVE_FAILED) : null;
    setSaving(false);
    const kept: Saved = { scope, policy: first ? p : saved.policy, ai: saved.ai };
    if (second?.kind === "failed") {
      setBase(kept);
      setPolicy(null);
      loaded.reload();
      return line.fail(second.error);
    }
    setBase({ ...kept, ai: second ? a : saved.ai });
    setPolicy(null);
    setAi(null);
    line.tell(T.saved);
    loaded.reload();
  };

  const items = listOf<AuditItem>(changes.data);
  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <OwnerNote owner={owner} what={T.what} />
      <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} stale what={T.loadWhat} />
      <StatusLine error={line.error} notice={line.notice} />
      <fieldset className="vek-set-fieldset" disabled={!owner}>
        <ApprovalsCard
          form={p}
          currency={currency}
          owner={owner}
          token={token}
          scope={scope}
          onChange={setPolicy}
          onPreset={(f, notice) => {
            setPolicy(f);
            line.tell(notice);
          }}
        />
        <AssistantCard record={loaded.data?.ai_settings ?? null} form={a} owner={owner} onChange={setAi} />
      </fieldset>
      <div className="vek-set-toolbar">
        <button type="button" aria-expanded={showChanges} onClick={() => setShowChanges(!showChanges)}>
          {showChanges ? T.hideChanges : T.changes}
        </button>
      </div>
      {showChanges ? (
        <section aria-label={T.changes} className="vek-ctl-changes">
          <LoadError error={changes.error} isAuthError={changes.isAuthError} onRetry={changes.reload} stale={changes.data !== null} what={T.changesWhat} />
          {changes.data === null ? (
            changes.error ? null : <p className="vek-muted">{T.changesLoading}</p>
          ) : items.length === 0 ? (
            <p className="vek-muted vek-set-empty">{T.noChanges}</p>
          ) : (
            <ul className="vek-set-list">
              {items.map((c) => (
                <li key={c.id} className="vek-set-item">
                  {changeLine(c)}
                </li>
              ))}
            </ul>
          )}
        </section>
      ) : null}
      <BillsCard token={token} scope={scope} currency={currency} owner={owner} />
      <SaveBar dirty={owner && (policyChanged || aiChanged)} saving={saving} onUndo={undo} onSave={() => void save()} />
    </PageHeader>
  );
}
