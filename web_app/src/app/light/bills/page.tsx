// The bills page: what the business owes its suppliers, in tabs, with the
// summary tiles, paying, scheduling, approving, cancelling and repeating
// bills, the payment run, and the list as CSV or print.
import { useCallback, useMemo, useRef, useState } from "react";
import { apiRequest } from "@ui/api";
import { buildDocumentHtml } from "@ui/printable/document";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import type { MenuEntry } from "@ui/shared/menu-items";
import { copyText, usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { BUSINESS_PATH, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { ListTabs, ListToolbar, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { noticeLine } from "@web/lib/page-kit/notice-line";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { useStableActions } from "@web/lib/page-kit/stable-actions";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { runWrite } from "@web/lib/page-kit/write";
import * as api from "./api";
import { BillForm, type BillSaved } from "./bill-form/bill-form";
import type { FormMode } from "./bill-form/bill-form-logic";
import { WORKSPACE_PATH, type Bill, type BillRepeat, type BillsWorkspace } from "./bill-form/bill-types";
import { PaymentRunDialog } from "./bill-form/payment-run";
import { ChangeAmountDialog, PayDialog, RepeatDialog, ResumeDialog, ScheduleDialog } from "./bill-dialogs";
import { BillRow, type BillActions } from "./bill-row";
import { billIdOfPath, billListDocument, searchable, searchBills, shortDate, billsCsv, cancelBills, cancelledError, cancelledNotice, csvFileName, headingLine, noPaymentOn, keptTabCounts, pageCurrency, tabSorted, tileFigures, visibleRepeats } from "./bills-logic";
import { ASK, CADENCES, NOTICES, PAGE as P, SORTS, TABS, type SortKey, type TabKey } from "./bills-texts";
import { usePageWrites } from "./page-writes";
import { RepeatList, type RepeatActions } from "./repeats";
import { MoreRows, useGrowingCount } from "./use-growing-count";
import "./bills.css";
import { isRecordAnswer, rows } from "@web/lib/page-kit/answer";

// `supplier` searches a supplier's name (with `f=all` on tab "All"); `new` opens the bill form, preset to its value.
export const ENTRY_KEYS = ["supplier", "f", "new"] as const;

type Dialog =
  | { kind: "form"; mode: FormMode }
  | { kind: "pay" | "schedule" | "repeat"; bill: Bill }
  | { kind: "resume" | "change"; repeat: BillRepeat }
  | { kind: "run"; bills: Bill[] };

const EMPTY: Bill[] = [];

export default function BillsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const ws = useBusinessData<BillsWorkspace>(auth, WORKSPACE_PATH, { accept: isRecordAnswer });
  const workspace = ws.data;
  const bills = workspace ? rows(workspace.bills) : EMPTY;
  const repeats = useMemo(() => rows(workspace?.repeats), [workspace]);
  const business = (auth.session?.active_business ?? null) as { base_currency?: string } | null;
  const currency = pageCurrency(workspace, business);
  const waiting = useWaitingIds(token, billIdOfPath);

  const [tab, setTab] = useState<TabKey>("due");
  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<SortKey>("due");
  const [opened, setOpened] = useState<ReadonlySet<string>>(new Set());
  const [chosen, setChosen] = useState<string[]>([]);
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const shownNotice = noticeLine(notice, faded);
  const w = usePageWrites(ws.reload, notice, showNotice);
  const searchRef = useRef<HTMLInputElement>(null);
  const now = useMemo(() => new Date(), [workspace]); // eslint-disable-line react-hooks/exhaustive-deps

  // the tab's bills sorted once; a keystroke in the search only filters them
  const inTabSorted = useMemo(() => (tab === "repeating" ? EMPTY : tabSorted(bills, tab, sort, now)), [bills, tab, sort, now]);
  // their search texts, made at the first keystroke rather than on opening
  const searching = search.trim() !== "";
  const inTabSearchable = useMemo(() => (searching ? searchable(inTabSorted) : null), [inTabSorted, searching]);
  const visible = useMemo(() => (inTabSearchable ? searchBills(inTabSearchable, search) : inTabSorted), [inTabSorted, inTabSearchable, search]);
  const shownRepeats = useMemo(() => visibleRepeats(repeats, search), [repeats, search]);
  const counts = useMemo(() => (workspace ? keptTabCounts(workspace, now) : {}), [workspace, now]);
  const repeatOf = useMemo(() => new Map(repeats.map((r) => [r.id, r])), [repeats]);
  const chosenBills = chosen.map((id) => bills.find((b) => b.id === id)).filter((b): b is Bill => !!b);
  const [shown, showMore] = useGrowingCount(visible.length, `${tab}|${search}|${sort}`);

  // a dialog opens without the last write's error
  const { setError } = w;
  const openDialog = useCallback((d: Dialog) => {
    setError(null);
    setDialog(d);
  }, [setError]);
  const newBill = useCallback((supplier?: string) => openDialog({ kind: "form", mode: { kind: "new", supplier } }), [openDialog]);

  useHandOff((q) => {
    const supplier = q.get("supplier");
    if (supplier !== null) {
      setSearch(supplier);
      setTab(q.get("f") === "all" ? "all" : "due");
    }
    if (q.has("new")) newBill(q.get("new") || undefined);
    return true;
  }, { keys: ENTRY_KEYS });

  usePageKeys({ search: searchRef, onNew: () => newBill() });

  const exportCsv = () => {
    if (visible.length === 0) return;
    downloadText(billsCsv(visible, repeats, currency), csvFileName(tab, new Date()), "text/csv");
  };
  const printList = async () => {
    if (visible.length === 0) return;
    const win = openPreparedPrint(P.printList);
    if (!win) {
      w.setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    const record = await apiRequest<BusinessRecord>(BUSINESS_PATH).catch(() => null);
    win.show(buildDocumentHtml(billListDocument(visible, tab, currency, record, new Date())));
  };
  const askAssistant = () => window.dispatchEvent(new CustomEvent("vek:wendari-ask", { detail: { message: P.askQuestion } }));

  const reason = { label: ASK.cancelReason.label, placeholder: ASK.cancelReason.placeholder };
  // the rows' actions keep their identity, so a row is drawn again only when its bill or state changes
  const actions: BillActions = useStableActions<BillActions>({
    toggle: (b) => setOpened((s) => { const n = new Set(s); if (n.has(b.id)) n.delete(b.id); else n.add(b.id); return n; }),
    choose: (b, on) => setChosen((c) => (on ? [...c.filter((x) => x !== b.id), b.id] : c.filter((x) => x !== b.id))),
    pay: (b) => openDialog({ kind: "pay", bill: b }),
    schedule: (b) => openDialog({ kind: "schedule", bill: b }),
    open: (b) => navigate(`/light/bills/${encodeURIComponent(b.id)}`),
    billAgain: (b) => openDialog({ kind: "form", mode: { kind: "again", bill: b } }),
    repeat: (b) => openDialog({ kind: "repeat", bill: b }),
    seeRepeat: () => setTab("repeating"),
    cancel: (b) => setAsk({
      title: ASK.cancelOne.title(b.bill_number),
      detail: ASK.cancelOne.detail(b.supplier_name) + (b.repeat_id ? ASK.cancelOne.repeating : ""),
      reason, confirmLabel: ASK.cancelOne.confirm, danger: true,
      onConfirm: (why) => cancelMany([b], why),
    }),
    bringBack: (b) => setAsk({
      title: ASK.bringBack.title(b.bill_number), detail: ASK.bringBack.detail(b.supplier_name), reason: ASK.bringBack.reason, confirmLabel: ASK.bringBack.confirm,
      onConfirm: (r) => w.write(() => api.restoreBill(b.id, r || null), NOTICES.restored(b.bill_number)),
    }),
    approve: (b) => void w.write(() => api.approveBill(b.id), NOTICES.approved),
    reject: (b) => setAsk({
      title: ASK.reject.title(b.bill_number), detail: ASK.reject.detail, reason: ASK.reject.reason, confirmLabel: ASK.reject.confirm, danger: true,
      onConfirm: (r) => w.write(() => api.rejectBill(b.id, r), NOTICES.rejected),
    }),
    payNow: (_b, id) => void w.write(() => api.runSchedule(id), NOTICES.ranSchedule),
    cancelSchedule: (_b, id) => setAsk({
      title: ASK.cancelSchedule.title, detail: ASK.cancelSchedule.detail, reason: null, confirmLabel: ASK.cancelSchedule.confirm, danger: true,
      onConfirm: () => w.write(() => api.cancelSchedule(id), NOTICES.cancelledSchedule),
    }),
    newFrom: (b) => newBill(b.supplier_name),
    allFrom: (b) => {
      setTab("all");
      setSearch(b.supplier_name);
    },
    copyNumber: (b) => void copyText(b.bill_number),
  });

  const repeatActions: RepeatActions = {
    lastBill: (r) => r.last_bill_id && navigate(`/light/bills/${encodeURIComponent(r.last_bill_id)}`),
    change: (r) => openDialog({ kind: "change", repeat: r }),
    resume: (r) => openDialog({ kind: "resume", repeat: r }),
    skip: (r) => setAsk({
      title: ASK.skip.title(r.supplier_name), detail: ASK.skip.detail(shortDate(r.next_issue_at)), reason: null, confirmLabel: ASK.skip.confirm,
      onConfirm: () => w.write(() => api.skipRepeat(r.id), NOTICES.skipped),
    }),
    stop: (r) => setAsk({
      title: ASK.stop.title(r.supplier_name), detail: ASK.stop.detail, reason: ASK.stop.reason, confirmLabel: ASK.stop.confirm, danger: true,
      onConfirm: (why) => w.write(() => api.pauseRepeat(r.id, why || null), NOTICES.stopped(r.supplier_name)),
    }),
    pick: () => setTab("due"),
  };

  // One void per bill, in the order chosen; successes counted, refusals listed.
  const cancelMany = async (list: readonly Bill[], why: string) => {
    w.setError(null);
    const outcome = await cancelBills(list, async (b) => {
      const o = await runWrite(() => api.voidBill(b.id, why), { failed: "" });
      return o.kind === "failed" ? { ok: false, error: o.error } : { ok: true };
    });
    const gone = new Set(list.map((b) => b.id));
    setChosen((c) => c.filter((id) => !gone.has(id)));
    ws.reload();
    const text = cancelledNotice(outcome);
    if (text) showNotice(text);
    w.setError(cancelledError(outcome));
  };

  const cancelChosen = () => setAsk({
    title: ASK.cancelMany.title(chosenBills.length), detail: ASK.cancelMany.detail, reason, confirmLabel: ASK.cancelMany.confirm, danger: true,
    onConfirm: (why) => cancelMany(chosenBills, why),
  });

  const pageMenu: MenuEntry[] = [
    { kind: "item", label: P.newBill, hint: "N", onSelect: () => newBill() },
    { kind: "item", label: P.ageing, onSelect: () => navigate(P.ageingPath) },
    { kind: "item", label: P.exportCsv, disabled: visible.length === 0, onSelect: exportCsv },
    { kind: "item", label: P.printList, disabled: visible.length === 0, onSelect: () => void printList() },
  ];
  usePageMenu(pageMenu, P.title);

  if (!token) return null;
  const loadingFirst = workspace === null && ws.isLoading;
  const money = (m: number) => formatMoneyMinor(m, currency);
  const headerActions = [
    { label: P.ask, disabled: workspace === null, onClick: askAssistant },
    { label: P.newBill, icon: "plus" as const, primary: true, onClick: () => newBill() },
    { label: P.ageing, onClick: () => navigate(P.ageingPath) },
    { label: P.exportCsv, icon: "download" as const, disabled: visible.length === 0, onClick: exportCsv },
    { label: P.printList, disabled: visible.length === 0, onClick: () => void printList() },
  ];
  const filtered = searching || tab !== "due";
  const paidOnChosen = chosenBills.some((b) => !noPaymentOn(b));
  const close = () => setDialog(null);

  return (
    <PageHeader title={P.title} subtitle={headingLine(workspace)} actions={headerActions}>
      <LoadError error={ws.error} isAuthError={ws.isAuthError} onRetry={ws.reload} stale={workspace !== null} what={P.loadWhat} />
      {w.error ? (
        <div role="alert" className="vek-bill-alert">
          <span>{w.error}</span>
          <button type="button" onClick={() => w.setError(null)}>{P.dismiss}</button>
        </div>
      ) : null}
      {shownNotice ? (
        <div {...shownNotice.props} className="vek-bill-notice">
          <span>{shownNotice.text}</span>
          <button type="button" onClick={() => showNotice(null)}>{P.dismiss}</button>
        </div>
      ) : null}
      <div className="vek-bill-tiles">
        {tileFigures(workspace, currency).map((m, i) => (
          <div key={P.tiles[i]} className="vek-bill-tile">
            <span>{P.tiles[i]}</span>
            <strong>{money(m)}</strong>
          </div>
        ))}
      </div>
      <ListToolbar>
        <ListTabs tabs={TABS} value={tab} counts={counts} onChange={setTab} />
      </ListToolbar>
      <div className="vek-bill-tools">
      <ListToolbar>
        <SearchBox label={P.search} value={search} onChange={setSearch} inputRef={searchRef} />
        <select aria-label={P.sort} className="vek-kit-select" value={sort} onChange={(e) => setSort(e.target.value as SortKey)}>
          {SORTS.map((s) => (
            <option key={s.key} value={s.key}>{s.label}</option>
          ))}
        </select>
        <ImportButton type="bills" currency={currency} label={P.importBills} onImported={ws.reload} onError={w.setError} />
      </ListToolbar>
      </div>
      {chosenBills.length > 0 ? (
        <div className="vek-bill-chosen" role="region" aria-label="Chosen bills">
          <strong>{P.chosen(chosenBills.length)}</strong>
          <span>{P.owed(money(chosenBills.reduce((s, b) => s + b.balance_due_minor, 0)))}</span>
          <button type="button" className="vek-primary" onClick={() => openDialog({ kind: "run", bills: chosenBills })}>{P.payThem}</button>
          <button type="button" className="vek-danger-button" disabled={w.busy || paidOnChosen} title={paidOnChosen ? P.cancelThemHint : undefined} onClick={cancelChosen}>{P.cancelThem}</button>
          {paidOnChosen ? <small>{P.cancelThemHint}</small> : null}
          <button type="button" onClick={() => setChosen([])}>{P.clear}</button>
        </div>
      ) : null}
      {loadingFirst ? (
        <p className="vek-bill-empty" role="status">{P.loading}</p>
      ) : tab === "repeating" ? (
        workspace ? <RepeatList repeats={shownRepeats} busy={w.busy} actions={repeatActions} /> : null
      ) : workspace && visible.length === 0 ? (
        <div className="vek-bill-empty">
          <strong>{filtered ? P.noMatchTitle : P.noneTitle}</strong>
          <p>{filtered ? P.noMatchDetail : P.noneDetail}</p>
          <button type="button" onClick={() => newBill()}>{P.recordBill}</button>
        </div>
      ) : (
        <ul className="vek-bill-list" aria-label="Bills">
          {visible.slice(0, shown).map((b) => (
            <BillRow
              key={b.id}
              bill={b}
              currency={currency}
              repeat={b.repeat_id ? (repeatOf.get(b.repeat_id) ?? null) : null}
              now={now}
              opened={opened.has(b.id)}
              chosen={chosen.includes(b.id)}
              waiting={waiting.has(b.id) || b.id.startsWith("local-")}
              busy={w.busy}
              actions={actions}
            />
          ))}
          {shown < visible.length ? <MoreRows key={shown} onMore={showMore} /> : null}
        </ul>
      )}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
      {dialog?.kind === "form" ? (
        <BillForm
          account={auth}
          currency={currency}
          mode={dialog.mode}
          suppliers={rows(workspace?.suppliers).map((s) => s.supplier_name)}
          onClose={close}
          onSaved={(saved: BillSaved) => {
            close();
            w.setError(saved.error);
            if (saved.notice) showNotice(saved.notice);
            ws.reload();
          }}
        />
      ) : null}
      {dialog?.kind === "pay" ? (
        <PayDialog account={auth} currency={currency} bill={dialog.bill} error={w.error} onClose={close} onSubmit={(body) => w.write(() => api.payBill(dialog.bill.id, body), NOTICES.paid(dialog.bill.supplier_name))} />
      ) : null}
      {dialog?.kind === "schedule" ? (
        <ScheduleDialog account={auth} currency={currency} bill={dialog.bill} error={w.error} onClose={close} onSubmit={(body) => w.write(() => api.scheduleBill(dialog.bill.id, body), NOTICES.scheduled(dialog.bill.supplier_name))} />
      ) : null}
      {dialog?.kind === "repeat" ? (
        <RepeatDialog
          currency={currency}
          bill={dialog.bill}
          error={w.error}
          onClose={close}
          onSubmit={({ cadence, next }) => w.write(() => api.repeatBill(dialog.bill.id, cadence, next), NOTICES.repeats(dialog.bill.supplier_name, CADENCES.find((c) => c.key === cadence)!.label))}
        />
      ) : null}
      {dialog?.kind === "resume" ? (
        <ResumeDialog repeat={dialog.repeat} error={w.error} onClose={close} onSubmit={(next) => w.write(() => api.resumeRepeat(dialog.repeat.id, next), NOTICES.resumed(dialog.repeat.supplier_name, shortDate(next)))} />
      ) : null}
      {dialog?.kind === "change" ? (
        <ChangeAmountDialog repeat={dialog.repeat} error={w.error} onClose={close} onSubmit={(m) => w.write(() => api.changeRepeat(dialog.repeat.id, m), NOTICES.amountChanged(dialog.repeat.supplier_name, formatMoneyMinor(m, dialog.repeat.currency)))} />
      ) : null}
      {dialog?.kind === "run" ? (
        <PaymentRunDialog account={auth} currency={currency} bills={dialog.bills} onClose={close} onDone={() => { setChosen([]); ws.reload(); }} />
      ) : null}
    </PageHeader>
  );
}
