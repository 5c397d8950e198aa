// "Two approvals for big bills": the amount from which a bill needs a second
// approver, saved on its own.
import { useState } from "react";
import { LoadError } from "@ui/shared/widgets";
import { usePageData } from "@web/lib/page-frame/page-data";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { runRefusable } from "@web/lib/page-kit/refusal";
import { SettingsCard, StatusLine, useStatusLine } from "../settings-widgets";
import { BILL_SETTINGS_PATH, readSecondApproval, secondApprovalNotice, secondApprovalText, TEXTS as T } from "./controls-logic";
import { pageWrite } from "@web/lib/page-kit/write";

interface Props {
  token: string;
  scope: string | null;
  currency: string;
  owner: boolean;
}

export function BillsCard({ token, scope, currency, owner }: Props) {
  const loaded = usePageData<{ second_approval_threshold_minor?: number | null }>(scope ? BILL_SETTINGS_PATH : null, token, { scope });
  const [text, setText] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const line = useStatusLine();
  const shown = text ?? (loaded.data ? secondApprovalText(loaded.data.second_approval_threshold_minor, currency) : "");

  const save = async () => {
    if (amountUnread(shown, currency)) return line.fail(AMOUNT_NOT_READ);
    const minor = readSecondApproval(shown, currency);
    setSaving(true);
    const out = await runRefusable(() => pageWrite(BILL_SETTINGS_PATH, { method: "PUT", body: { second_approval_threshold_minor: minor }, queue: "never" }), T.billsFailed);
    setSaving(false);
    if (out.kind === "failed") return line.fail(out.error);
    line.tell(secondApprovalNotice(minor, currency));
    setText(null);
    loaded.reload();
  };

  return (
    <SettingsCard title={T.billsTitle} detail={T.billsDetail}>
      <LoadError error={loaded.error} isAuthError={loaded.isAuthError} onRetry={loaded.reload} stale={loaded.data !== null} what={T.billsWhat} />
      {loaded.data === null && !loaded.error ? <p className="vek-muted">{T.billsLoading}</p> : null}
      <div className="vek-ctl-bills">
        <input
          aria-label={T.billsTitle}
          inputMode="decimal"
          placeholder={T.billsPlaceholder}
          value={shown}
          disabled={!owner || loaded.data === null}
          onChange={(e) => setText(e.target.value)}
        />
        {owner && text !== null ? (
          <button type="button" className="vek-primary" disabled={saving} onClick={() => void save()}>
            {T.billsSave}
          </button>
        ) : null}
      </div>
      <StatusLine error={line.error} notice={line.notice} />
    </SettingsCard>
  );
}
