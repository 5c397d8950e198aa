// The money page: the register of money in and out as a server-paged sheet,
// the entry form, the transfer dialog, CSV export and the printable register.
import { useEffect, useMemo, useRef, useState } from "react";
import { apiRequest, usePendingItems } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { copyText, usePageMenu } from "@ui/shared/menus";
import type { MenuEntry } from "@ui/shared/menu-items";
import { usePageKeys } from "@ui/shared/page-keys";
import { raiseHandOff } from "@ui/shared/hand-off";
import { navigate } from "@ui/shared/router";
import { SheetGrid, type SheetCommitResult, type SheetRowChanges } from "@ui/shared/sheet-grid";
import { LoadError } from "@ui/shared/widgets";
import { downloadText, csvText } from "@web/lib/csv";
import { presetRange, type DateRange } from "@web/lib/date-range";
import { DateRangeFilter } from "@web/lib/date-range-filter";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { amountText } from "@web/lib/page-helpers";
import { listOf, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { ListTabs, SearchBox, useDebouncedSearch } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { errorText } from "@web/lib/page-kit/write";
import { patchTransaction, sheetPage } from "./api";
import { EntryForm } from "./entry-form";
import { PAGE as P } from "./money-texts";
import { printRegister } from "./register-print";
import {
  baseFor,
  csvFileName,
  emptyText,
  csvRows,
  CSV_HEADER,
  editBody,
  fetchRegister,
  isPending,
  lockReason,
  pagerText,
  pendingRows,
  readSheet,
  registerDocument,
  sheetCurrency,
  sheetPath,
  sheetRows,
  sheetSubtitle,
  sheetTotals,
  type Category,
  type Remembered,
  type SheetAnswer,
  type Transaction,
  type TypeTab,
} from "./sheet";
import { moneyColumns, moneyRowMenu, rowMenuTitle } from "./sheet-columns";
import { TransferDialog } from "@web/lib/money-transfer/transfer";
import "@web/lib/page-kit/money-forms.css";
import "./money.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

export const ENTRY_KEYS = ["record", "transfer"] as const;

const TABS: ReadonlyArray<{ key: TypeTab; label: string }> = [
  { key: "all", label: P.tabAll },
  { key: "income", label: P.tabIn },
  { key: "expense", label: P.tabOut },
];

type Open = { kind: "entry"; type: "income" | "expense" } | { kind: "transfer" } | null;

const NONE: Transaction[] = [];
const orNone = (list: Transaction[]) => (list.length === 0 ? NONE : list);
const rowIdOf = (t: Transaction) => t.id;

function go(href: string) {
  raiseHandOff(href);
  navigate(href);
}

export default function MoneyPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const sessionBase = (auth.session?.active_business as { base_currency?: string } | null | undefined)?.base_currency ?? null;
  const [chosen, setChosen] = useState<string | null>(null);
  const [tab, setTab] = useState<TypeTab>("all");
  const [range, setRange] = useState<DateRange>(() => presetRange(30));
  const [sort, setSort] = useState<{ key: string; dir: "asc" | "desc" }>({ key: "occurred_at", dir: "desc" });
  const [pageNo, setPageNo] = useState(1);
  const [open, setOpen] = useState<Open>(null);
  const [accountsOpen, setAccountsOpen] = useState(false);
  const [focused, setFocused] = useState(false);
  const [exporting, setExporting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const search = useDebouncedSearch(() => setPageNo(1));
  const searchRef = useRef<HTMLInputElement>(null);
  const remembered = useRef(new Map<string, Remembered>());

  const filter = { currency: chosen, type: tab, search: search.applied, range };
  const sheet = useBusinessData<unknown>(auth, token && auth.session ? sheetPath(filter, pageNo, sort) : null);
  const answer = useMemo(() => readSheet(sheet.data), [sheet.data]);
  const currency = sheetCurrency(chosen, answer, sessionBase);
  // the currency buttons stay when a later page fails to load, so the way back is there
  const [kept, setKept] = useState<SheetAnswer | null>(null);
  if (answer && answer !== kept) setKept(answer);
  const currencies = (answer ?? kept)?.currencies ?? [];
  const receiptsData = useBusinessData<unknown>(auth, "/issued-receipts?page_size=200");
  const incomeCats = useBusinessData<unknown>(auth, focused ? "/businesses/current/categories?transaction_type=income" : null);
  const expenseCats = useBusinessData<unknown>(auth, focused ? "/businesses/current/categories?transaction_type=expense" : null);
  const accounts = useBusinessData<BusinessRecord>(auth, accountsOpen ? "/businesses/current" : null);
  const pending = usePendingItems(token);

  // entries sent from the queue: the server has them now
  const drained = useRef(pending.drained);
  useEffect(() => {
    if (drained.current === pending.drained) return;
    drained.current = pending.drained;
    sheet.reload();
  }, [pending.drained, sheet]);

  // The queue is read again after the first paint: with nothing in it the rows
  // keep their identity, so the grid does not take them as a new list.
  const pendingShown = useMemo(
    () => (pageNo === 1 ? orNone(pendingRows(pending.items, { currency, type: tab, search: search.applied, range })) : NONE),
    [pending.items, pageNo, currency, tab, search.applied, range],
  );
  const rows = useMemo(() => sheetRows(pendingShown, answer), [pendingShown, answer]);
  const totals = sheetTotals(answer, pendingShown);
  const total = (answer?.total_count ?? 0) + pendingShown.length;
  const loading = sheet.isLoading && sheet.data === null;

  const categories = useMemo(() => {
    const read = (d: unknown): Category[] | null => (d === null ? null : listOf<Category>(d));
    return { income: read(incomeCats.data), expense: read(expenseCats.data) };
  }, [incomeCats.data, expenseCats.data]);
  const names = useMemo(() => new Map([...(categories.income ?? []), ...(categories.expense ?? [])].map((c) => [c.code, c.name])), [categories]);
  const receipts = useMemo(() => {
    const m = new Map<string, string>();
    for (const r of listOf<{ id?: unknown; transaction_id?: unknown }>(receiptsData.data)) {
      if (typeof r.id === "string" && typeof r.transaction_id === "string") m.set(r.transaction_id, r.id);
    }
    return m;
  }, [receiptsData.data]);

  // kept between renders so the grid's memoised rows are not all drawn again
  const columns = useMemo(() => moneyColumns({ currency, names, categories, receipts }), [currency, names, categories, receipts]);

  const back = <T,>(set: (v: T) => void) => (v: T) => {
    set(v);
    setPageNo(1);
  };
  const record = (type: "income" | "expense") => setOpen({ kind: "entry", type });
  const putInSearch = (text: string) => {
    search.setTyped(text);
    setPageNo(1);
  };

  useHandOff(
    (q) => {
      const r = q.get("record");
      if (r === "income" || r === "expense") record(r);
      else if (q.has("transfer")) setOpen({ kind: "transfer" });
      return true;
    },
    { keys: ENTRY_KEYS },
  );

  usePageKeys({ search: searchRef, letters: open ? {} : { i: () => record("income"), o: () => record("expense") } });

  const closeForm = (text: string | null) => {
    setOpen(null);
    if (text) {
      setError(null);
      setNotice(text);
    }
    sheet.reload();
  };

  const commit = async (batch: SheetRowChanges<Transaction>[]): Promise<SheetCommitResult[]> => {
    const results: SheetCommitResult[] = [];
    for (const { row, changes } of batch) {
      const now = Date.now();
      const body = editBody(baseFor(row, remembered.current.get(row.id), now), changes);
      remembered.current.set(row.id, { body, at: now });
      try {
        await patchTransaction(row.id, body);
        results.push({ rowId: row.id, ok: true });
      } catch (e) {
        results.push({ rowId: row.id, ok: false, error: errorText(e, P.couldNotSave) });
      }
    }
    sheet.reload();
    return results;
  };

  const sortNow = { key: sort.key, dir: sort.dir };
  const registerFilter = { currency, type: tab, search: search.applied, range };

  const exportCsv = async () => {
    setExporting(true);
    try {
      const { items } = await fetchRegister((n) => sheetPage(registerFilter, sortNow, n));
      downloadText(csvText(CSV_HEADER, csvRows(items, names)), csvFileName(currency, new Date()));
      setError(null);
      setNotice(P.exported(items.length));
    } catch {
      setError(P.exportFailed);
    } finally {
      setExporting(false);
    }
  };

  const print = async () => {
    const problem = await printRegister(async () => {
      const { items, first } = await fetchRegister((n) => sheetPage(registerFilter, sortNow, n));
      const business = await apiRequest<BusinessRecord>("/businesses/current");
      return registerDocument({
        items,
        totals: first?.totals ?? { in_minor: 0, out_minor: 0 },
        currency,
        tab,
        range,
        search: search.applied,
        names,
        business: { name: business?.name ?? "", phone: business?.phone ?? null, branding: business?.branding ?? null },
        now: new Date(),
      });
    });
    setError(problem);
  };

  const menu: MenuEntry[] = [
    { kind: "item", label: P.recordIn, hint: "I", onSelect: () => record("income") },
    { kind: "item", label: P.recordExpense, hint: "O", onSelect: () => record("expense") },
    { kind: "item", label: P.transferMenu, onSelect: () => setOpen({ kind: "transfer" }) },
    { kind: "item", label: P.searchMenu, hint: "/", onSelect: () => searchRef.current?.focus() },
    { kind: "item", label: P.exportCsv, onSelect: () => void exportCsv() },
  ];
  usePageMenu(menu, P.menuTitle);

  if (!token) return null;
  const actions = open
    ? []
    : [
        { label: P.actionIn, icon: "plus" as const, primary: true, onClick: () => record("income") },
        { label: P.actionOut, onClick: () => record("expense") },
        { label: P.actionTransfer, onClick: () => setOpen({ kind: "transfer" }) },
      ];
  const pages = answer?.total_pages ?? 1;
  const counts = answer ? { all: answer.type_counts.all, income: answer.type_counts.income, expense: answer.type_counts.expense } : null;
  const places = (accounts.data?.money_locations ?? []).filter((l) => l.type !== "receivable") as Array<{ id: string; label: string; currency: string; balance_minor?: number }>;

  return (
    <PageHeader title={P.title} subtitle={open?.kind === "entry" ? undefined : sheetSubtitle(loading, total)} actions={actions}>
      <LoadError error={sheet.error} isAuthError={sheet.isAuthError} onRetry={sheet.reload} stale={sheet.data !== null} what={P.loadWhat} />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      {open?.kind === "entry" ? (
        <EntryForm key={open.type} account={auth} startType={open.type} onClose={closeForm} />
      ) : (
        <>
          <div className="vek-row vek-wrap vek-money-tools">
            <button type="button" onClick={() => void print()}>{P.print}</button>
            <ImportButton type="transactions" currency={currency} onImported={sheet.reload} onError={setError} />
            <button type="button" disabled={exporting} onClick={() => void exportCsv()}>{exporting ? P.exporting : P.exportCsv}</button>
            {currencies.length > 1
              ? currencies.map((c) => (
                  <button key={c.currency} type="button" className={c.currency === currency ? "vek-seg-on" : undefined} title={P.currencyCount(c.count, c.currency)} onClick={() => back(setChosen)(c.currency)}>
                    {c.currency}
                  </button>
                ))
              : null}
            <DateRangeFilter value={range} onChange={back(setRange)} />
            <SearchBox label={P.search} placeholder={P.search} value={search.typed} onChange={search.setTyped} inputRef={searchRef} />
            <button type="button" aria-expanded={accountsOpen} onClick={() => setAccountsOpen((o) => !o)}>{accountsOpen ? P.accountsHide : P.accountsShow}</button>
          </div>
          {accountsOpen ? (
            <ul className="vek-money-accounts">
              {accounts.data === null
                ? <li>{P.counting}</li>
                : places.map((l) => (
                    <li key={l.id}>
                      <span>{l.label}</span> <strong>{`${l.currency} ${amountText(l.balance_minor ?? 0, l.currency)}`}</strong>
                    </li>
                  ))}
            </ul>
          ) : null}
          <ListTabs tabs={TABS} value={tab} counts={counts ? Object.fromEntries(TABS.filter((t) => counts[t.key] > 0).map((t) => [t.key, counts[t.key]])) : null} onChange={back(setTab)} />
          <div className="vek-money-sheet" onFocus={() => setFocused(true)}>
            <SheetGrid<Transaction>
              label={P.title}
              rows={rows}
              columns={columns}
              rowId={rowIdOf}
              onCommit={commit}
              onOpenRow={(r) => (isPending(r) ? setNotice(P.pendingOpen) : go(`/light/transactions/${encodeURIComponent(r.id)}`))}
              rowMenu={(r) => moneyRowMenu(r, { go, record, search: putInSearch, copy: (t) => void copyText(t), origin: window.location.origin, names })}
              rowMenuTitle={(r) => rowMenuTitle(r, names)}
              sort={sort}
              onSort={(key) => {
                setSort((s) => ({ key, dir: s.key === key && s.dir === "desc" ? "asc" : "desc" }));
                setPageNo(1);
              }}
              rowLock={lockReason}
              emptyText={emptyText({ answered: answer !== null, search: search.applied, tab, range, currencies: answer?.currencies.length ?? 0, pending: pendingShown.length })}
              footer={{
                in: P.footIn(amountText(totals.in, currency)),
                out: P.footOut(amountText(totals.out, currency)),
                category_code: P.footNet(amountText(totals.net, currency)),
              }}
              onNotice={setNotice}
            />
          </div>
          {pages > 1 ? (
            <nav className="vek-kit-pager" aria-label={pagerText(pageNo, answer?.page_size ?? 100, answer?.total_count ?? 0)}>
              <span>{pagerText(pageNo, answer?.page_size ?? 100, answer?.total_count ?? 0)}</span>
              <button type="button" disabled={pageNo <= 1} onClick={() => setPageNo(1)}>{P.first}</button>
              <button type="button" disabled={pageNo <= 1} onClick={() => setPageNo(pageNo - 1)}>{P.previous}</button>
              <span>{P.pageOf(pageNo, pages)}</span>
              <button type="button" disabled={pageNo >= pages} onClick={() => setPageNo(pageNo + 1)}>{P.next}</button>
              <button type="button" disabled={pageNo >= pages} onClick={() => setPageNo(pages)}>{P.last}</button>
            </nav>
          ) : null}
        </>
      )}
      {open?.kind === "transfer" ? <TransferDialog account={auth} onClose={() => setOpen(null)} onMoved={closeForm} /> : null}
    </PageHeader>
  );
}
