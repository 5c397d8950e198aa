// The invoices page: a sheet of the business's sales invoices, the editor and
// a panel per invoice.
import { useCallback, useMemo, useReducer, useRef } from "react";
import { usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import type { MenuEntry } from "@ui/shared/menu-items";
import { ReasonDialog } from "@ui/shared/dialogs";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { SheetGrid, type SheetCommitResult, type SheetRowChanges } from "@ui/shared/sheet-grid";
import { downloadText } from "@web/lib/csv";
import type { DateRange } from "@web/lib/date-range";
import { DateRangeFilter } from "@web/lib/date-range-filter";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { usePageData } from "@web/lib/page-frame/page-data";
import { amountText, formatMoneyMinor } from "@web/lib/page-helpers";
import { ListTabs, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { errorText, isNoConnection, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { bulkAction, chaseOverdue, patchInvoice } from "./api";
import { InvoiceEditor, type EditorOpen, type Saved } from "./editor-view";
import { listOf, type Invoice } from "./invoice-types";
import { InvoicePanel, type PanelAction } from "./panel";
import {
  bulkNotice,
  chaseNotice,
  csvFileName,
  currencyCounts,
  filterInvoices,
  gridEditBody,
  invoicesCsv,
  sheetCurrency,
  sheetSubtitle,
  sheetTotals,
  sortInvoices,
  tabCounts,
  TABS,
  type InvoiceTab,
  type SortKey,
} from "./sheet";
import { bulkAsk, COULD_NOT_SAVE, NOT_HERE, NOT_THROUGH, PAGE as P, REMINDERS_FAILED, savedNotice } from "./invoices-texts";
import { invoiceColumns, invoiceRowMenu } from "./sheet-columns";
import { initialInvoicesPage, invoicesPageReducer } from "./page-state";
import "./invoices.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

const PAYMENT_PATH = /^\/invoices\/([^/?]+)\/payments/;
const invoiceOfPayment = (path: string) => {
  const m = PAYMENT_PATH.exec(path);
  return m?.[1] ? decodeURIComponent(m[1]) : null;
};

export default function InvoicesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const business = (auth.session?.active_business ?? null) as { base_currency?: string } | null;
  const baseCurrency = business?.base_currency || "UGX";
  const page = usePageData<unknown>(token && auth.session ? "/invoices" : null, token);
  const invoices = useMemo(() => listOf<Invoice>(page.data), [page.data]);
  const waiting = useWaitingIds(token, invoiceOfPayment);

  const [state, dispatch] = useReducer(invoicesPageReducer, undefined, initialInvoicesPage);
  const { chosen, tab, range, search, sort, selected, editor, panel, error, ask, chasing } = state;
  const [notice, setNotice, faded] = useNotice();
  const setTab = (t: InvoiceTab) => dispatch({ type: "tab", tab: t });
  const setRange = (r: DateRange) => dispatch({ type: "range", range: r });
  const setSearch = (text: string) => dispatch({ type: "search", search: text });
  const setSelected = (ids: Set<string>) => dispatch({ type: "select", ids });
  const setEditor = (open: EditorOpen | null) => dispatch({ type: "editor", open });
  const setError = (e: string | null) => dispatch({ type: "error", error: e });
  const searchRef = useRef<HTMLInputElement>(null);

  const currency = sheetCurrency(invoices, chosen);
  const filter = useMemo(() => ({ currency, range, tab, search }), [currency, range, tab, search]);
  const rows = useMemo(() => sortInvoices(filterInvoices(invoices, filter), sort), [invoices, filter, sort]);
  const counts = tabCounts(invoices, filter);
  const totals = sheetTotals(rows);
  const currencies = currencyCounts(invoices);
  const open = panel ? invoices.find((i) => i.id === panel.id) ?? null : null;
  const hasFiscal = invoices.some((i) => i.fiscal);

  const switchCurrency = (c: string) => dispatch({ type: "currency", currency: c });

  // Menus elsewhere hand over "new" (with a customer) or "open".
  useHandOff((q) => {
    if (q.has("new")) {
      dispatch({ type: "panelToEditor", open: { mode: "new", customerId: q.get("customer") } });
      return true;
    }
    const id = q.get("open");
    if (id) {
      const inv = invoices.find((i) => i.id === id);
      // the kept copy may predate the invoice: judge absence on this visit's answer
      if (!inv && !page.answered && !page.error) return false;
      if (inv) dispatch({ type: "openInvoice", invoice: inv });
      else setError(NOT_HERE);
      return true;
    }
    return true;
  });

  const closePanel = useCallback(() => dispatch({ type: "panel", panel: null }), []);
  const closeEditor = useCallback(() => dispatch({ type: "editor", open: null }), []);

  usePageKeys({
    search: searchRef,
    onNew: () => setEditor({ mode: "new" }),
    escape: () => selected.size > 0 && setSelected(new Set()),
  });

  const changed = (n: string | null, e: string | null) => {
    dispatch({ type: "changed", error: e });
    if (n) setNotice(n);
    page.reload();
  };

  const saved = ({ invoice, created, queued }: Saved) => {
    dispatch({ type: "saved", invoice, queued });
    page.reload();
    if (queued) return;
    setNotice(savedNotice(invoice.invoice_number, created));
  };

  const exportCsv = () => {
    if (rows.length === 0) return;
    downloadText(invoicesCsv(rows, currency), csvFileName(currency));
  };

  const chase = async () => {
    dispatch({ type: "chasing", chasing: true });
    try {
      setNotice(chaseNotice(await chaseOverdue()));
    } catch (e) {
      setError(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, REMINDERS_FAILED));
    } finally {
      dispatch({ type: "chasing", chasing: false });
    }
  };

  const askBulk = (action: "void" | "delete") => {
    const n = selected.size;
    const ids = [...selected];
    dispatch({ type: "ask", ask: {
      ...bulkAsk(action, n),
      danger: action === "delete",
      onConfirm: async (why) => {
        try {
          const a = await bulkAction(ids, action, why.trim());
          setNotice(bulkNotice(action, a.processed_ids.length, Object.keys(a.errors).length));
          setSelected(new Set());
        } catch (e) {
          setError(errorText(e, NOT_THROUGH));
        }
        page.reload();
      },
    } });
  };

  const commit = async (batch: SheetRowChanges<Invoice>[]): Promise<SheetCommitResult[]> => {
    const results: SheetCommitResult[] = [];
    for (const { row, changes } of batch) {
      try {
        await patchInvoice(row.id, gridEditBody(changes));
        results.push({ rowId: row.id, ok: true });
      } catch (e) {
        results.push({ rowId: row.id, ok: false, error: errorText(e, COULD_NOT_SAVE) });
      }
    }
    page.reload();
    return results;
  };

  const columns = invoiceColumns(currency, waiting, hasFiscal);

  const openPanel = (r: Invoice, first: PanelAction | null = null) => dispatch({ type: "panel", panel: { id: r.id, first } });
  const rowMenu = (r: Invoice) => invoiceRowMenu(r, { openPanel, openEditor: setEditor, search: setSearch });

  const bulkMenu: MenuEntry[] =
    selected.size > 0
      ? [
          { kind: "item", label: P.voidSelected(selected.size), onSelect: () => askBulk("void") },
          { kind: "item", label: P.deleteSelected(selected.size), danger: true, onSelect: () => askBulk("delete") },
        ]
      : [];
  const pageMenu: MenuEntry[] = [
    { kind: "item", label: P.newInvoice, hint: "N", onSelect: () => setEditor({ mode: "new" }) },
    { kind: "item", label: P.search, hint: "/", onSelect: () => searchRef.current?.focus() },
    { kind: "item", label: P.exportCsv, disabled: rows.length === 0, onSelect: exportCsv },
    ...bulkMenu,
  ];
  usePageMenu(pageMenu, P.title);

  if (!token) return null;
  const loading = page.isLoading && page.data === null;
  const actions = editor ? [] : [{ label: P.newInvoice, icon: "plus" as const, primary: true, onClick: () => setEditor({ mode: "new" }) }];

  return (
    <PageHeader title={P.title} subtitle={editor ? undefined : sheetSubtitle(loading, rows.length)} actions={actions}>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={page.data !== null} what={P.loadWhat} />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      {editor ? (
        <InvoiceEditor key={`${editor.mode}:${editor.invoice?.id ?? ""}`} open={editor} baseCurrency={baseCurrency} onClose={closeEditor} onSaved={saved} />
      ) : (
        <>
          <div className="vek-row vek-wrap vek-inv-tools">
            {tab === "overdue" && rows.length > 0 ? (
              <button type="button" disabled={chasing} onClick={() => void chase()}>{chasing ? P.sending : P.chase}</button>
            ) : null}
            <ImportButton type="invoices" currency={baseCurrency} onImported={page.reload} onError={setError} />
            <button type="button" disabled={rows.length === 0} onClick={exportCsv}>{P.exportCsv}</button>
            {currencies.length > 1
              ? currencies.map((c) => (
                  <button
                    key={c.currency}
                    type="button"
                    className={c.currency === currency ? "vek-seg-on" : undefined}
                    title={P.currencyCount(c.count, c.currency)}
                    onClick={() => switchCurrency(c.currency)}
                  >
                    {c.currency}
                  </button>
                ))
              : null}
            <DateRangeFilter value={range} onChange={setRange} />
            <SearchBox label={P.search} placeholder={P.searchPlaceholder} value={search} onChange={setSearch} inputRef={searchRef} />
          </div>
          <ListTabs tabs={TABS} value={tab} counts={Object.fromEntries(TABS.filter((t) => counts[t.key] > 0).map((t) => [t.key, counts[t.key]]))} onChange={setTab} />
          {selected.size > 0 ? (
            <div className="vek-row vek-bulk" role="toolbar" aria-label={P.selectedToolbar}>
              <span>{P.selected(selected.size)}</span>
              <button type="button" onClick={() => setSelected(new Set())}>{P.clear}</button>
              <button type="button" onClick={() => askBulk("void")}>{P.void}</button>
              <button type="button" className="vek-danger" onClick={() => askBulk("delete")}>{P.delete}</button>
            </div>
          ) : null}
          <div className="vek-inv-body">
            <SheetGrid<Invoice>
              label={P.title}
              rows={rows}
              columns={columns}
              rowId={(r) => r.id}
              onCommit={commit}
              onOpenRow={(r) => openPanel(r)}
              rowMenu={rowMenu}
              rowMenuTitle={(r) => `${r.invoice_number} · ${r.customer_name}`}
              sort={sort}
              onSort={(key) => dispatch({ type: "sort", key: key as SortKey })}
              rowLock={(r) => (r.status === "void" ? P.voidLocked : null)}
              selection={{ ids: selected, onChange: setSelected }}
              emptyText={invoices.length === 0 ? P.noInvoices : P.noMatch}
              footer={{
                customer_name: P.footTotal(formatMoneyMinor(totals.total, currency)),
                amount_paid_minor: P.footPaid(amountText(totals.paid, currency)),
                balance_due_minor: P.footOwed(amountText(totals.owed, currency)),
              }}
              onNotice={setNotice}
            />
            {open ? (
              <InvoicePanel
                key={open.id}
                account={auth}
                invoice={open}
                waiting={waiting.has(open.id)}
                first={panel?.first ?? null}
                onClose={closePanel}
                onChanged={changed}
                onEdit={() => dispatch({ type: "panelToEditor", open: { mode: "edit", invoice: open } })}
                onDuplicate={() => dispatch({ type: "panelToEditor", open: { mode: "duplicate", invoice: open } })}
              />
            ) : null}
          </div>
        </>
      )}
      <ReasonDialog ask={ask} onClose={() => dispatch({ type: "ask", ask: null })} />
    </PageHeader>
  );
}

