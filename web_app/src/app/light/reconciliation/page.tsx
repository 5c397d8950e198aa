// The reconciliation page: each money account against its statement, a quick
// log of what a statement said, and full reconcile sessions.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { AccountsView } from "./accounts-view";
import { LogDialog } from "./log-dialog";
import { ReconcileView } from "./reconcile-view";
import { readSummary, subtitleText, TEXTS, WORKSPACE_PATH } from "./reconciliation-logic";
import type { ReconLocation, Workspace } from "./reconciliation-types";
import { useWaitingAccounts } from "./waiting-records";
import "./reconciliation.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { isRecordAnswer, rows } from "@web/lib/page-kit/answer";

// The page takes no entry keys of its own (`open` is common to every page).
export const ENTRY_KEYS = [] as const;

export default function ReconciliationPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const ws = useBusinessData<Workspace>(auth, WORKSPACE_PATH, { accept: isRecordAnswer });
  const waiting = useWaitingAccounts(auth.token);
  const [chosen, setChosen] = useState<string | null>(null);
  const [logging, setLogging] = useState<ReconLocation | null>(null);
  const [notice, showNotice, faded] = useNotice();

  if (!auth.token) return null;
  const data = ws.data;
  const locations = rows(data?.locations);
  const current = chosen ? (locations.find((l) => l.money_location_id === chosen) ?? null) : null;

  return (
    <PageHeader title={TEXTS.heading} subtitle={subtitleText(readSummary(data))}>
      <LoadError error={ws.error} isAuthError={ws.isAuthError} onRetry={ws.reload} stale={data !== null} what="your accounts" />
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      {current ? (
        <ReconcileView
          key={current.money_location_id}
          account={auth}
          location={current}
          locations={locations}
          onPick={setChosen}
          onBack={() => setChosen(null)}
          onFinished={(label) => {
            ws.reload();
            showNotice(TEXTS.isReconciled(label));
          }}
        />
      ) : (
        <AccountsView
          data={data}
          loading={ws.isLoading}
          waiting={waiting}
          onReconcile={(l) => {
            showNotice(null);
            setChosen(l.money_location_id);
          }}
          onLog={(l) => {
            showNotice(null);
            setLogging(l);
          }}
        />
      )}
      {logging ? (
        <LogDialog
          account={logging}
          onClose={() => setLogging(null)}
          onDone={(queued) => {
            const label = logging.money_location_label;
            setLogging(null);
            ws.reload();
            showNotice(queued || TEXTS.recorded(label));
          }}
        />
      ) : null}
    </PageHeader>
  );
}
