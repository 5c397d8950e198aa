// The reports page: the business's statements for a period against a
// comparison, with the entries behind each line, printing, CSV and sharing.
import { useState } from "react";
import { apiRequest } from "@ui/api";
import { buildDocumentHtml } from "@ui/printable/document";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { PageHeader } from "@web/lib/page-frame/frame";
import { BUSINESS_PATH, listOf, useBusiness, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { DrillPanel } from "./drill-panel";
import { ExplorerTab } from "./explorer-tab";
import { OutlookTab } from "./outlook-tab";
import { OwedTab } from "./owed-tab";
import { PartiesTab } from "./parties-tab";
import { CopyFailed } from "./copy-failed";
import { PeriodControls } from "./period-controls";
import {
  appliedRange,
  COMPARES,
  DEFAULT_RANGE,
  drillPath,
  explainQuestion,
  isComplete,
  keptWorkspace,
  readableWorkspace,
  subtitle,
  workspacePath,
  type CompareKey,
  type RangeChoice,
} from "./reports-logic";
import { DEFAULT_BUSINESS, PREPARING, PRINT_FAILED, statementsCsv, statementsDocument, statementsFileName, type Statement } from "./reports-output";
import type { ClassItem, Workspace } from "./reports-types";
import { ShareDialog } from "./share-dialog";
import { BalanceTab, CashTab, PnlTab } from "./statement-tabs";
import { BudgetTab } from "./budget-tab";
import { ProductsTab } from "./products-tab";
import { ThisWeek } from "./this-week";
import { SummaryTab } from "./summary-tab";
import { TrendTab } from "./trend-tab";
import { askWendari, baseCurrency, LOAD_WHAT, TABS, WORKING, type TabKey } from "./reports-texts";
import "./reports.css";

// Nothing opens this page with keys of its own in its address.
export const ENTRY_KEYS = [] as const;

const PRINTS: Partial<Record<TabKey, Statement>> = { pnl: "pnl", balance: "balance", cash: "cash" };

export default function ReportsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [chosen, setChosen] = useState<RangeChoice>(DEFAULT_RANGE);
  const [lastComplete, setLastComplete] = useState<RangeChoice>(DEFAULT_RANGE);
  const [compare, setCompare] = useState<CompareKey>("previous_period");
  const [classId, setClassId] = useState<string | null>(null);
  const [tab, setTab] = useState<TabKey>("summary");
  const [drill, setDrill] = useState<{ code: string; name: string } | null>(null);
  const [sharing, setSharing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const range = appliedRange(chosen, lastComplete);
  const ws = useBusinessData<Workspace>(auth, workspacePath(range, compare, classId), { accept: readableWorkspace });
  const classes = listOf<ClassItem>(useBusinessData<unknown>(auth, "/businesses/current/classes").data).filter((c) => c.is_active !== false);
  const business = useBusiness(auth);

  if (!auth.token) return null;
  const data = ws.data === null ? null : keptWorkspace(ws.data, null);
  // before the statements arrive (or when they failed) the business's own currency
  const currency = data?.currency ?? baseCurrency(auth);

  const choose = (r: RangeChoice) => {
    setChosen(r);
    if (isComplete(r)) setLastComplete(r);
    setDrill(null);
  };

  const print = (which: Statement) => {
    setError(null);
    if (!data) return;
    const win = openPreparedPrint(PREPARING);
    if (!win) {
      setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    // what is on screen now is what prints
    const shown = data;
    void apiRequest<BusinessRecord>(BUSINESS_PATH)
      .catch(() => business.data)
      .then((b) => win.show(buildDocumentHtml(statementsDocument(which, shown, b ?? null, new Date()))))
      .catch(() => {
        win.close();
        setError(PRINT_FAILED);
      });
  };

  const open = (code: string, name: string) => setDrill({ code, name });
  const actions = data
    ? [
        { label: "Explain", icon: "spark" as const, onClick: () => askWendari(explainQuestion(data)) },
        { label: "Share", icon: "share" as const, onClick: () => setSharing(true) },
        { label: "Print", icon: "print" as const, onClick: () => print(PRINTS[tab] ?? "all") },
        { label: "Export CSV", icon: "download" as const, onClick: () => downloadText(statementsCsv(data), statementsFileName(data.range_label)) },
      ]
    : [];

  return (
    <CopyFailed.Provider value={setError}>
      <PageHeader title="Reports" subtitle={ws.error && !data ? undefined : subtitle(data)} actions={actions}>
        <PeriodControls
          range={chosen}
          onRange={choose}
          compare={compare}
          compares={COMPARES}
          onCompare={setCompare}
          classes={classes}
          classId={classId}
          onClass={setClassId}
          onPrintAll={data ? () => print("all") : null}
        />
        <div className="vek-kit-tabs vek-rp-tabs" role="tablist" aria-label="Reports">
          {TABS.map((t) => (
            <button key={t.key} type="button" role="tab" aria-selected={tab === t.key} className="vek-kit-tab" onClick={() => setTab(t.key)}>
              {t.label}
            </button>
          ))}
        </div>
        {ws.error ? <LoadError error={ws.error} isAuthError={ws.isAuthError} onRetry={ws.reload} stale={data !== null} what={LOAD_WHAT} /> : null}
        {error ? (
          <p className="vek-rp-bad" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-rp-body">
          <div className="vek-rp-main">
            {tab === "trend" ? (
              <TrendTab account={auth} />
            ) : tab === "explorer" ? (
              <ExplorerTab account={auth} ws={data} currency={currency} classId={classId} />
            ) : tab === "outlook" ? (
              <OutlookTab account={auth} />
            ) : tab === "owed" ? (
              <OwedTab account={auth} />
            ) : tab === "products" ? (
              <ProductsTab account={auth} ws={data} currency={currency} />
            ) : tab === "budget" ? (
              <BudgetTab account={auth} currency={currency} />
            ) : tab === "parties" ? (
              <PartiesTab account={auth} ws={data} currency={currency} classId={classId} />
            ) : !data ? (
              ws.error ? null : <p className="vek-muted vek-rp-wait">{WORKING}</p>
            ) : tab === "pnl" ? (
              <PnlTab ws={data} onOpen={open} />
            ) : tab === "balance" ? (
              <BalanceTab ws={data} onOpen={open} />
            ) : tab === "cash" ? (
              <CashTab ws={data} onOpen={open} />
            ) : (
              <>
                <ThisWeek account={auth} currency={currency} />
                <SummaryTab ws={data} onOpen={open} />
              </>
            )}
          </div>
          {drill && data ? (
            <DrillPanel
              key={`${drill.code}:${data.range_label}`}
              account={auth}
              path={drillPath(drill.code, range, compare, classId)}
              name={drill.name}
              rangeLabel={data.range_label}
              currency={data.currency}
              onClose={() => setDrill(null)}
            />
          ) : null}
        </div>
        {sharing && data ? (
          <ShareDialog account={auth} ws={data} business={business.data?.name || DEFAULT_BUSINESS} range={range} compare={compare} onClose={() => setSharing(false)} />
        ) : null}
      </PageHeader>
    </CopyFailed.Provider>
  );
}
