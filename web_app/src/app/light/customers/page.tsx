// The customers page: the business's customer book as an editable sheet,
// with a panel per customer and a form to add or edit one.
import { useCallback, useMemo, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { raiseHandOff } from "@ui/shared/hand-off";
import type { MenuEntry } from "@ui/shared/menu-items";
import { usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { SheetGrid, type SheetCommitResult, type SheetRowChanges, type SheetSort } from "@ui/shared/sheet-grid";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { customersPath, listOf, useBusinessData } from "@web/lib/page-kit/data";
import { SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { runWrite, waitsOnThisComputer } from "@web/lib/page-kit/write";
import { createCustomer, customerOfPath, patchCustomer } from "./api";
import { CustomerForm } from "./customer-form";
import { COULD_NOT_SAVE, LINKS, NOT_ADDED, NOT_ON_BOOKS, PAGE as P } from "./customers-texts";
import { CustomerPanel } from "./panel";
import { customerColumns, customerRowMenu } from "./sheet-columns";
import {
  createPastedRows,
  csvFileName,
  customersCsv,
  DEFAULT_SORT,
  emptyText,
  gridEditBody,
  narrowingSearch,
  nextSort,
  sheetSubtitle,
  sortedSearchable,
  type CustomerRow,
} from "./sheet";
import "./customers.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

// `new` opens the form for a new customer; `open` = a customer's id opens their panel.
export const ENTRY_KEYS = ["new", "open"] as const;

const NOUN = { one: "customer", many: "customers" };

const rowIdOf = (r: CustomerRow) => r.id;
const nameOf = (r: CustomerRow) => r.name;

function go(href: string) {
  raiseHandOff(href);
  navigate(href);
}

export default function CustomersPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const business = (auth.session?.active_business ?? null) as { base_currency?: string; country_code?: string } | null;
  const baseCurrency = business?.base_currency || "UGX";
  const country = business?.country_code ?? null;
  const page = useBusinessData<unknown>(auth, auth.session ? customersPath(false) : null);
  const customers = useMemo(() => listOf<CustomerRow>(page.data), [page.data]);
  const waiting = useWaitingIds(token, customerOfPath);

  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<SheetSort>(DEFAULT_SORT);
  const [panelId, setPanelId] = useState<string | null>(null);
  const [form, setForm] = useState<{ customer: CustomerRow | null } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const searchRef = useRef<HTMLInputElement>(null);

  const sorted = useMemo(() => sortedSearchable(customers, sort), [customers, sort]);
  const [narrow] = useState(() => narrowingSearch<CustomerRow>());
  const rows = useMemo(() => narrow(sorted, search), [narrow, sorted, search]);
  const open = panelId ? customers.find((c) => c.id === panelId) ?? null : null;

  const newCustomer = useCallback(() => setForm({ customer: null }), []);
  const edit = useCallback((c: CustomerRow) => {
    setPanelId(null);
    setForm({ customer: c });
  }, []);

  useHandOff((q) => {
    if (q.has("new")) {
      setForm({ customer: null });
      return true;
    }
    const id = q.get("open");
    if (id) {
      const c = customers.find((x) => x.id === id);
      // the kept copy may predate the customer: judge absence on this visit's answer
      if (!c && !page.answered && !page.error) return false;
      if (c) setPanelId(c.id);
      else setError(NOT_ON_BOOKS);
    }
    return true;
  }, { keys: ENTRY_KEYS });

  // While a panel is open neither "/" nor "n" reaches the sheet; Escape closes the panel.
  usePageKeys({ search: open ? undefined : searchRef, onNew: newCustomer });

  const exportCsv = () => {
    if (rows.length === 0) return;
    downloadText(customersCsv(rows), csvFileName(new Date()));
  };

  const commit = async (batch: SheetRowChanges<CustomerRow>[]): Promise<SheetCommitResult[]> => {
    const results: SheetCommitResult[] = [];
    for (const { row, changes } of batch) {
      const outcome = await runWrite(() => patchCustomer(row.id, gridEditBody(changes)), { failed: COULD_NOT_SAVE });
      if (outcome.kind === "failed") results.push({ rowId: row.id, ok: false, error: outcome.error });
      else results.push({ rowId: row.id, ok: true });
    }
    page.reload();
    return results;
  };

  const createRows = async (objects: Record<string, string>[]) => {
    const result = await createPastedRows(objects, (body) => runWrite(() => createCustomer(body), { failed: NOT_ADDED }));
    if (result.created > 0) page.reload();
    return result;
  };

  const saved = (text: string) => {
    setForm(null);
    setNotice(text);
    page.reload();
  };

  // stable between keystrokes, so the grid keeps its column layout
  const columns = useMemo(() => customerColumns((r) => waitsOnThisComputer(r.id, waiting)), [waiting]);
  const rowMenu = useCallback((r: CustomerRow) => customerRowMenu(r, { edit, go, country }), [edit, country]);

  const pageMenu: MenuEntry[] = [
    { kind: "item", label: P.newCustomer, hint: "N", onSelect: newCustomer },
    { kind: "item", label: P.search, hint: "/", onSelect: () => searchRef.current?.focus() },
    { kind: "item", label: P.exportCsv, disabled: rows.length === 0, onSelect: exportCsv },
  ];
  usePageMenu(pageMenu, P.title);

  if (!token) return null;
  const loading = page.isLoading && page.data === null;
  const actions = form ? [] : [{ label: P.newCustomer, icon: "plus" as const, primary: true, onClick: newCustomer }];

  return (
    <PageHeader title={P.title} subtitle={sheetSubtitle(loading, rows.length)} actions={actions}>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={page.data !== null} what={P.loadWhat} />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      <div className="vek-row vek-wrap vek-cus-tools">
        <ImportButton type="customers" currency={baseCurrency} onImported={page.reload} onError={setError} />
        <button type="button" disabled={rows.length === 0} onClick={exportCsv}>{P.exportCsv}</button>
        <SearchBox label={P.search} placeholder={P.searchPlaceholder} value={search} onChange={setSearch} inputRef={searchRef} />
      </div>
      <div className="vek-cus-body">
        <SheetGrid<CustomerRow>
          label={P.title}
          rows={rows}
          columns={columns}
          rowId={rowIdOf}
          onCommit={commit}
          onCreateRows={createRows}
          createNoun={NOUN}
          onOpenRow={(r) => setPanelId(r.id)}
          rowMenu={rowMenu}
          rowMenuTitle={nameOf}
          sort={sort}
          onSort={(key) => setSort((s) => nextSort(s, key))}
          emptyText={emptyText(customers.length)}
          onNotice={setNotice}
        />
        {open ? (
          <CustomerPanel
            key={open.id}
            account={auth}
            customer={open}
            onClose={() => setPanelId(null)}
            onEdit={() => edit(open)}
            onInvoices={() => go(LINKS.invoices)}
          />
        ) : null}
      </div>
      {form ? <CustomerForm customer={form.customer} onClose={() => setForm(null)} onSaved={saved} /> : null}
    </PageHeader>
  );
}
