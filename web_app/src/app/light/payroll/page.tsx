// "Pay staff": who is due a wage, the runs on the go and paying them.
import { useMemo, useState } from "react";
import { useLatest } from "@ui/shared/use-latest";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { formatMoneyMinor, relativeTimeText } from "@web/lib/page-helpers";
import { saveBlob } from "@web/lib/page-kit/api-file";
import { useBalances, useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { errorText, isNoConnection, NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { accountsIn } from "./account-select";
import * as api from "./api";
import { AddPersonDialog } from "./add-person";
import { AdvancesAsked, WaitingAdjustments } from "./asked-and-waiting";
import { CreateRunDialog } from "./create-run";
import { ADVANCES, ONE_OFF, readAdjustments, readAdvances } from "./extras-logic";
import { GRADES } from "./grades-wallets-logic";
import { PayGrades, PayoutWallets } from "./grades-wallets";
import { PayDialog } from "./pay-dialog";
import { PayslipLinksDialog } from "./payslip-links";
import { PeopleList, type PeopleActions } from "./people-list";
import { useQueuedOneOffs } from "./waiting-one-offs";
import {
  doneRunLine,
  headingLine,
  OVERVIEW_PATH,
  onTheGo,
  PAGE,
  pageCurrency,
  payslipFileName,
  readOverview,
  readRules,
  SETTINGS,
  showCountryNudge,
  sortPeople,
  type PayRun,
} from "./payroll-logic";
import { WHOLE, unpaidOf } from "./paying-logic";
import { RecordWholeDialog } from "./record-whole";
import { RecoveryList } from "./recoveries";
import { StatutoryFiles } from "./run-insights";
import { readReturns, RUN_VIEWS, statutoryFileName } from "./run-views-logic";
import { RunsOnTheGo } from "./runs";
import { SettingsPanel } from "./settings-panel";
import "./payroll.css";

// `open` (a run) is the only entry key; the page has none of its own.
export const ENTRY_KEYS = [] as const;

// Runs and one-offs with a write waiting on this computer.
const runOfPath = (path: string) => /^\/payroll\/runs\/([^/]+)\/(approve|reject|pay)$/.exec(path)?.[1] ?? null;
const adjustmentOfPath = (path: string) => /^\/payroll\/adjustments\/([^/]+)\/cancel$/.exec(path)?.[1] ?? null;

export default function PayrollPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? OVERVIEW_PATH : null);
  const overview = useMemo(() => readOverview(page.data), [page.data]);
  const base = (auth.session?.active_business as { base_currency?: string } | null | undefined)?.base_currency;
  const currency = pageCurrency(overview?.summary ?? null, base);
  const rulesData = useBusinessData<unknown>(auth, auth.session ? "/payroll/country-rules" : null);
  const rules = useMemo(() => readRules(rulesData.data), [rulesData.data]);
  const returns = useMemo(() => readReturns(rulesData.data), [rulesData.data]);
  // asked again after each one-off added
  const [adjustmentsAsk, setAdjustmentsAsk] = useState(0);
  const adjustmentsData = useBusinessData<unknown>(auth, auth.session ? `/payroll/adjustments?v=${adjustmentsAsk}` : null);
  const queuedOneOffs = useQueuedOneOffs(auth.token);
  const advancesData = useBusinessData<unknown>(auth, auth.session ? "/payroll/advances" : null);
  const advances = useMemo(() => readAdvances(advancesData.data), [advancesData.data]);
  const balances = useBalances(auth);
  const accounts = useMemo(() => accountsIn(balances.data, currency), [balances.data, currency]);
  const waiting = useWaitingIds(auth.token, runOfPath);
  const waitingAdjustments = useWaitingIds(auth.token, adjustmentOfPath);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [creating, setCreating] = useState(false);
  const [paying, setPaying] = useState<PayRun | null>(null);
  const [whole, setWhole] = useState<{ run: PayRun; unpaid: { total: number; count: number } } | null>(null);
  const [linksOf, setLinksOf] = useState<PayRun | null>(null);
  const [openRun, setOpenRun] = useState<string | null>(null);
  const [showPaid, setShowPaid] = useState(false);
  const [adding, setAdding] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);

  useHandOff((query) => {
    const open = query.get("open");
    if (open) setOpenRun(open);
    return true;
  }, { keys: ENTRY_KEYS });

  // Sorted once per answer: opening a run must not draw the whole list again.
  const employees = useMemo(() => sortPeople(overview?.employees ?? []), [overview]);
  // The list's actions keep their identity, so the list is drawn again only when its people change.
  const latestPeopleActions = useLatest<PeopleActions>({
    onAdd: () => setAdding(true),
    saveExtras: (body, done, failed) => write(() => api.saveExtras(body), done, failed),
    addRecovery: (body, done) => write(() => api.addRecovery(body), done),
    addOneOff: (body, done, failed) =>
      write(() => api.addAdjustment(body), done, failed).then((ok) => {
        if (ok) setAdjustmentsAsk((n) => n + 1);
        return ok;
      }),
  });
  const peopleActions = useMemo<PeopleActions>(
    () => ({
      onAdd: () => latestPeopleActions.current.onAdd(),
      saveExtras: (body, done, failed) => latestPeopleActions.current.saveExtras(body, done, failed),
      addRecovery: (body, done) => latestPeopleActions.current.addRecovery(body, done),
      addOneOff: (body, done, failed) => latestPeopleActions.current.addOneOff(body, done, failed),
    }),
    [latestPeopleActions],
  );
  if (!auth.token) return null;

  // One write at a time; the overview is asked for again after each.
  const write = async <T,>(send: () => Promise<WriteAnswer<T>>, done: string, failed: string = PAGE.failed): Promise<boolean> => {
    if (busy) return false;
    setBusy(true);
    setError(null);
    const outcome = await runWrite(send, { failed });
    setBusy(false);
    if (outcome.kind === "failed") {
      setError(outcome.error);
      return false;
    }
    setNotice(outcome.kind === "queued" ? outcome.notice : done);
    page.reload();
    return true;
  };

  const statutory = async (r: PayRun, key: string) => {
    setError(null);
    try {
      saveBlob(await api.statutoryFile(r.id, key), statutoryFileName(key));
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, RUN_VIEWS.fileFailed));
    }
  };

  const payslips = async (r: PayRun) => {
    setError(null);
    try {
      saveBlob(await api.payslipExport(r.id), payslipFileName(r.label));
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, PAGE.payslipsFailed));
    }
  };

  const s = overview?.summary ?? null;
  const runs = overview?.pay_runs ?? [];
  const going = runs.filter(onTheGo);
  const done = runs.filter((r) => !onTheGo(r));
  const approval = overview?.settings?.require_owner_approval ?? false;
  const nameOf = (id: string) => overview?.employees.find((e) => e.id === id)?.full_name ?? "";
  const adjustments = [...readAdjustments(adjustmentsData.data), ...queuedOneOffs.map((a) => ({ ...a, employee_name: nameOf(a.employee_id) }))];

  return (
    <PageHeader
      title={PAGE.title}
      subtitle={headingLine(s)}
      actions={[
        { label: PAGE.runPayroll, icon: "plus", primary: true, onClick: () => setCreating(true), disabled: !overview },
        { label: PAGE.settings, onClick: () => setSettingsOpen(!settingsOpen), disabled: !overview?.settings },
      ]}
    >
      <PeopleTabStrip current="/light/payroll" />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={page.data !== null} what={PAGE.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {!overview ? (
        page.error ? null : <p className="vek-muted">{PAGE.loading}</p>
      ) : (
        <>
          <div className="vek-pr-tiles">
            <Tile label={PAGE.tiles.month} value={formatMoneyMinor(s!.payroll_this_month_minor, currency)} />
            <Tile label={PAGE.tiles.owed} value={String(s!.overdue_employee_count)} />
            <Tile label={PAGE.tiles.approval} value={String(s!.pending_approval_run_count)} />
            <Tile label={PAGE.tiles.unpaid} value={String(s!.unpaid_run_count)} />
          </div>
          {showCountryNudge(rules, overview.settings, currency, settingsOpen) ? (
            <button type="button" className="vek-pr-nudge" onClick={() => setSettingsOpen(true)}>
              {SETTINGS.nudge(rules?.country_name ?? "")}
            </button>
          ) : null}
          {settingsOpen && overview.settings ? (
            <SettingsPanel
              settings={overview.settings}
              rules={rules}
              currency={currency}
              onSave={(body) => write(() => api.saveSettings(body), SETTINGS.saved, SETTINGS.failed)}
              onClose={() => setSettingsOpen(false)}
            >
              <PayGrades account={auth} currency={currency} onAdd={(body) => write(() => api.addGrade(body), "", GRADES.failed)} />
              <PayoutWallets account={auth} accounts={accounts} />
            </SettingsPanel>
          ) : null}
          <AdvancesAsked
            list={advances}
            currency={currency}
            accounts={accounts}
            busy={busy}
            onDecide={(a, body, done) =>
              write(() => api.decideAdvance(a.id, body), done, ADVANCES.failed).then((ok) => {
                if (ok) advancesData.reload();
                return ok;
              })
            }
          />
          <WaitingAdjustments
            list={adjustments}
            currency={currency}
            busy={busy}
            waiting={waitingAdjustments}
            onTakeOff={(a) => void write(() => api.cancelAdjustment(a.id), ONE_OFF.takenOff).then((ok) => ok && adjustmentsData.reload())}
          />
          <RunsOnTheGo
            account={auth}
            returns={returns}
            runs={going}
            busy={busy}
            waiting={waiting}
            open={openRun}
            setOpen={setOpenRun}
            actions={{
              approve: (r) => void write(() => api.approveRun(r.id), PAGE.notices.approved(r.label)),
              sendBack: (r) =>
                setAsk({
                  title: PAGE.sendBackTitle(r.label),
                  detail: PAGE.sendBackDetail,
                  reason: { label: PAGE.whatIsWrong, placeholder: PAGE.whatIsWrongPlaceholder },
                  confirmLabel: PAGE.sendItBack,
                  danger: true,
                  onConfirm: async (note) => {
                    if (!(await write(() => api.rejectRun(r.id, note), PAGE.notices.sentBack(r.label)))) throw new Error(PAGE.failed);
                  },
                }),
              pay: (r) => setPaying(r),
              payslips: (r) => void payslips(r),
              links: (r) => setLinksOf(r),
              statutory: (r, key) => void statutory(r, key),
            }}
          />
          <PeopleList employees={employees} currency={currency} actions={peopleActions} />
          <RecoveryList
            list={overview.recoveries}
            currency={currency}
            busy={busy}
            onStatus={(r, status, done) => void write(() => api.setRecovery(r.id, status), done)}
          />
          <section className="vek-pr-section">
            <button type="button" className="vek-pr-link" aria-expanded={showPaid} onClick={() => setShowPaid(!showPaid)}>
              {showPaid ? PAGE.hidePaid : PAGE.showPaid}
            </button>
            {showPaid ? (
              done.length === 0 ? (
                <p className="vek-muted">{PAGE.nothingPaid}</p>
              ) : (
                <ul className="vek-pr-done">
                  {done.map((r) => (
                    <li key={r.id}>
                      <span>{doneRunLine(r, r.completed_at ? relativeTimeText(r.completed_at) : null)}</span>
                      <span className="vek-pr-row-end">
                        <span className="vek-num">{formatMoneyMinor(r.total_amount_minor, r.currency)}</span>
                        <StatutoryFiles returns={returns} onDownload={(key) => void statutory(r, key)} />
                      </span>
                    </li>
                  ))}
                </ul>
              )
            ) : null}
          </section>
          <p className="vek-muted">
            {PAGE.recordsIn} <PageLink href="/light/people">{PAGE.peopleLink}</PageLink>
          </p>
        </>
      )}
      {adding ? <AddPersonDialog currency={currency} onAdd={(body) => write(() => api.addEmployee(body), PAGE.notices.added)} onClose={() => setAdding(false)} /> : null}
      {creating && overview ? (
        <CreateRunDialog
          employees={overview.employees}
          currency={currency}
          approval={approval}
          onCreate={(body) => write(() => api.createRun(body), PAGE.notices.created)}
          onClose={() => setCreating(false)}
        />
      ) : null}
      {paying ? (
        <PayDialog
          runId={paying.id}
          label={paying.label}
          accounts={accounts}
          onChanged={page.reload}
          onRecordWhole={(state) => {
            setWhole({ run: paying, unpaid: unpaidOf(state) });
            setPaying(null);
          }}
          onClose={() => setPaying(null)}
        />
      ) : null}
      {whole ? (
        <RecordWholeDialog
          label={whole.run.label}
          total={whole.unpaid.total}
          count={whole.unpaid.count}
          currency={whole.run.currency}
          accounts={accounts}
          onPay={(account, note) => write(() => api.payWholeRun(whole.run.id, account, note), WHOLE.done(whole.run.label))}
          onClose={() => setWhole(null)}
        />
      ) : null}
      {linksOf ? <PayslipLinksDialog runId={linksOf.id} label={linksOf.label} onClose={() => setLinksOf(null)} /> : null}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}

function Tile({ label, value }: { label: string; value: string }) {
  return (
    <div className="vek-pr-tile">
      <span className="vek-muted">{label}</span>
      <strong>{value}</strong>
    </div>
  );
}
