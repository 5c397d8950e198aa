// The EFRIS page: switching the link to URA on, the identity and pricing the
// business states, the device key, the till's pause, the fiscalising queue
// and a connection test. The server keeps all of it; after every action the
// status, readiness and queue are read again.
import { useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { ConnectionSection } from "./connection-section";
import { failureText, QUEUE_PATH, READINESS_PATH, STATUS_PATH } from "./efris-logic";
import { LOAD, SUBTITLE, TITLE } from "./efris-texts";
import type { EfrisQueue, EfrisStatus, ReadinessStep } from "./efris-types";
import { IdentitySection, PricingSection } from "./identity-section";
import { KeySection } from "./key-section";
import { ReadinessSection, StatusSection } from "./status-section";
import { QueueSection, TillSection } from "./till-section";
import type { Act } from "./act";
import "./efris.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";

// The EFRIS page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function EfrisPage() {
  const auth = useAuthSession();
  const token = auth.token;
  const scope = businessId(auth);
  const status = usePageData<EfrisStatus>(token ? STATUS_PATH : null, token, { scope });
  const readiness = usePageData<{ steps?: ReadinessStep[] }>(token ? READINESS_PATH : null, token, { scope });
  const on = status.data?.enabled === true;
  const queue = usePageData<EfrisQueue>(token && on ? QUEUE_PATH : null, token, { scope });
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();

  if (!token) return null;
  const s = status.data;

  // One action at a time: both lines cleared, the result or failure shown,
  // then everything the server reports read again.
  const act: Act = async (key, send, failed, result) => {
    if (busy) return false;
    setBusy(key);
    setError(null);
    showNotice(null);
    const done = await runWrite(send as () => Promise<WriteAnswer<unknown>>, { failed, offline: NEEDS_CONNECTION });
    setBusy(null);
    if (done.kind === "failed") {
      setError(failureText(done.error, failed));
      return false;
    }
    const text = result(done.data as never);
    if (text) showNotice(text);
    status.reload();
    readiness.reload();
    queue.reload();
    return true;
  };

  return (
    <PageHeader title={TITLE} subtitle={SUBTITLE}>
      {s === null && status.error ? (
        <div role="alert" className="vek-ef-loadfail">
          {status.isAuthError ? (
            <>
              <span>{LOAD.expired}</span> <PageLink href="/login">{LOAD.signIn}</PageLink>
            </>
          ) : (
            <>
              <span>{LOAD.failed}</span>
              <button type="button" onClick={status.reload}>
                {LOAD.retry}
              </button>
            </>
          )}
        </div>
      ) : (
        <LoadError error={status.error} isAuthError={status.isAuthError} onRetry={status.reload} stale what="your EFRIS settings" />
      )}
      {s === null && !status.error ? <p className="vek-muted">{LOAD.loading}</p> : null}
      <PageMessages error={error} notice={notice} faded={faded} errorClass="vek-ef-error" />
      {s ? (
        <>
          <StatusSection status={s} busy={busy} act={act} />
          <ReadinessSection steps={readiness.data?.steps ?? []} busy={busy} act={act} />
          {on ? (
            <>
              <IdentitySection status={s} busy={busy} act={act} />
              <PricingSection status={s} busy={busy} act={act} />
              <KeySection status={s} busy={busy} act={act} onProblem={setError} />
              <TillSection status={s} busy={busy} act={act} />
              <QueueSection queue={queue.data} busy={busy} act={act} />
              <ConnectionSection status={s} busy={busy} act={act} />
            </>
          ) : null}
        </>
      ) : null}
    </PageHeader>
  );
}
