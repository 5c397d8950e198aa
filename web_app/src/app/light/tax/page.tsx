// The tax page: sales tax and withholding for a period, what is owed and when,
// the checks before filing, and the period's return (prepare, record as
// filed, reopen), with the filing CSV.
import { useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { PageFrame } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { businessId } from "@web/lib/page-kit/data";
import { PeriodSelect } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { fetchFilingExport, markFiled, prepareReturn, reopenReturn } from "./api";
import { FileDialog } from "./file-dialog";
import { Checks, Figures, History, Owed, Sources } from "./sections";
import { exportFileName, keptTaxWorkspace, returnAction, returnState, subtitle, workspacePath } from "./tax-logic";
import { BEFORE_DATA, DEFAULT_RANGE, DIALOG, EXPORT, PAGE, PERIOD_LABEL, RANGES, TITLE, type RangeKey } from "./tax-texts";
import type { TaxWorkspace } from "./tax-types";
import "./tax.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { isRecordAnswer, shownAmount } from "@web/lib/page-kit/answer";

// The tax page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;


export default function TaxPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const [range, setRange] = useState<RangeKey>(DEFAULT_RANGE);
  const ws = usePageData<TaxWorkspace>(token ? workspacePath(range) : null, token, { scope, accept: isRecordAnswer });
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [filing, setFiling] = useState(false);
  // the moment the page opened, for the due text
  const [now] = useState(Date.now);

  if (!token) return null;
  const w = ws.data === null ? null : keptTaxWorkspace(ws.data, null);
  const money = (minor: number) => shownAmount(minor, (m) => formatMoneyMinor(m, w?.currency ?? "UGX"));

  const write = async (key: string, send: () => Promise<WriteAnswer<unknown>>, done: string): Promise<boolean> => {
    if (busy) return false;
    setBusy(key);
    setError(null);
    showNotice(null);
    const outcome = await runWrite(send, { failed: PAGE.failed, offline: NEEDS_CONNECTION });
    setBusy(null);
    if (outcome.kind === "failed") {
      // the page's own sentence; offline, the connection text
      setError(outcome.error === NEEDS_CONNECTION ? outcome.error : PAGE.failed);
      return false;
    }
    showNotice(done);
    ws.reload();
    return true;
  };

  const exportCsv = async () => {
    setError(null);
    try {
      downloadText(await fetchFilingExport(range), exportFileName(range));
    } catch {
      setError(EXPORT.failed);
    }
  };

  const current = w?.current_filing ?? null;
  const action = returnAction(current);
  const runAction = () => {
    if (action === "prepare") void write("prepare", () => prepareReturn(range), PAGE.prepared);
    else if (action === "reopen" && current) void write("reopen", () => reopenReturn(current.id), PAGE.reopened);
    else setFiling(true);
  };

  return (
    <PageFrame actions={[{ label: EXPORT.label, icon: "download", onClick: () => void exportCsv() }]}>
      <div className="vek-light-column">
        <header className="vek-light-head vek-tx-head">
          <div>
            <h1>{TITLE}</h1>
            <p className="vek-light-sub">{w ? subtitle(w, now) : BEFORE_DATA}</p>
          </div>
          <PeriodSelect label={PERIOD_LABEL} options={RANGES} value={range} onChange={setRange} />
        </header>
        <LoadError error={ws.error} isAuthError={ws.isAuthError} onRetry={ws.reload} stale={w !== null} what={PAGE.loadWhat} />
        <PageMessages error={error} notice={notice} faded={faded} errorClass="vek-tx-error" />
        {!w && ws.isLoading ? <p className="vek-muted">{PAGE.loading}</p> : null}
        {w ? (
          <>
            <Figures w={w} money={money} />
            <Owed w={w} money={money} />
            <Checks w={w} money={money} />
            <section className="vek-tx-card" aria-label={PAGE.period}>
              <h2>{PAGE.period}</h2>
              <p>{returnState(current) ?? PAGE.notPrepared}</p>
              <button type="button" className={action === "reopen" ? undefined : "vek-primary"} disabled={busy !== null} onClick={runAction}>
                {busy === action ? PAGE.working : action === "prepare" ? PAGE.prepare : action === "reopen" ? PAGE.reopen : PAGE.markFiled}
              </button>
            </section>
            <Sources w={w} money={money} />
            <History w={w} />
          </>
        ) : null}
      </div>
      {filing && current ? (
        <FileDialog
          busy={busy === "file"}
          onClose={() => setFiling(false)}
          onFile={(reference, note) =>
            void write("file", () => markFiled(current.id, reference, note), DIALOG.done).then((ok) => {
              if (ok) setFiling(false);
            })
          }
        />
      ) : null}
    </PageFrame>
  );
}
