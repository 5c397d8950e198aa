// The suppliers page: who the business buys from, what it owes each of them
// and how quickly it pays, with their contact details.
import { useMemo, useRef, useState } from "react";
import { apiRequest } from "@ui/api";
import { buildDocumentHtml } from "@ui/printable/document";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import type { MenuEntry } from "@ui/shared/menu-items";
import { usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { raiseHandOff } from "@web/lib/page-frame/hand-off";
import { BUSINESS_PATH, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { ListTabs, ListToolbar, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { outcomeText, runWrite, waitsOnThisComputer } from "@web/lib/page-kit/write";
import { patchSupplier } from "./api";
import { SupplierDialog } from "./supplier-dialog";
import { SupplierRow, type RowWays } from "./supplier-row";
import {
  billsOf,
  csvFileName,
  emptyState,
  headingLine,
  NOTICES,
  pageCurrency,
  shownSuppliers,
  supplierOfPath,
  suppliersCsv,
  suppliersDocument,
  tabCounts,
  TABS,
  TEXT,
  WORKSPACE_PATH,
  type SupplierSummary,
  type SuppliersWorkspace,
  type TabKey,
} from "./suppliers-logic";
import "./suppliers.css";

// The page takes no entry keys: links to it carry nothing to open.
export const ENTRY_KEYS = [] as const;

const rowKey = (s: SupplierSummary) => s.supplier_id ?? `name:${s.supplier_name}`;

function go(href: string) {
  raiseHandOff(href);
  navigate(href);
}

export default function SuppliersPage() {
  const auth = useAuthSession();
  const token = auth.token;
  const business = (auth.session?.active_business ?? null) as { base_currency?: string; country_code?: string } | null;
  const ws = useBusinessData<SuppliersWorkspace>(auth, WORKSPACE_PATH);
  const waiting = useWaitingIds(token, supplierOfPath);
  const [tab, setTab] = useState<TabKey>("owing");
  const [search, setSearch] = useState("");
  const [openKey, setOpenKey] = useState<string | null>(null);
  const [dialog, setDialog] = useState<{ supplier: SupplierSummary | null } | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const searchRef = useRef<HTMLInputElement>(null);

  const data = ws.data;
  const currency = pageCurrency(data, business?.base_currency);
  const country = business?.country_code || "UG";
  const all = useMemo(() => data?.suppliers ?? [], [data]);
  const bills = useMemo(() => data?.bills ?? [], [data]);
  const rows = useMemo(() => shownSuppliers(all, tab, search), [all, tab, search]);

  const newSupplier = () => setDialog({ supplier: null });
  usePageKeys({ search: searchRef, onNew: newSupplier, modal: dialog !== null || confirm !== null });

  const saved = (text: string) => {
    setDialog(null);
    setError(null);
    setNotice(text);
    ws.reload();
  };

  const setActive = async (s: SupplierSummary, active: boolean) => {
    if (!s.supplier_id || busy) return;
    setBusy(true);
    setError(null);
    const outcome = await runWrite(() => patchSupplier(s.supplier_id!, { is_active: active }), { failed: TEXT.didNotSave });
    setBusy(false);
    if (outcome.kind === "failed") {
      setError(outcome.error);
      return;
    }
    setNotice(outcomeText(outcome, active ? NOTICES.restored(s.supplier_name) : NOTICES.archived(s.supplier_name)));
    ws.reload();
  };

  const ways: RowWays = {
    go,
    details: (s) => setDialog({ supplier: s }),
    archive: (s) =>
      setConfirm({
        title: `Archive ${s.supplier_name}?`,
        message: TEXT.archiveDetail,
        confirmLabel: "Archive",
        onConfirm: () => setActive(s, false),
      }),
    restore: (s) => void setActive(s, true),
  };

  const exportCsv = () => {
    if (rows.length === 0) return;
    downloadText(suppliersCsv(rows, currency), csvFileName(new Date()));
  };

  const printList = () => {
    if (rows.length === 0) return;
    setError(null);
    const win = openPreparedPrint(TEXT.preparing);
    if (!win) {
      setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    const shown = rows;
    void apiRequest<BusinessRecord>(BUSINESS_PATH)
      .catch(() => null)
      .then((b) => win.show(buildDocumentHtml(suppliersDocument(shown, currency, b, new Date()))));
  };

  const menu: MenuEntry[] = [
    { kind: "item", label: TEXT.newSupplier, hint: "N", onSelect: newSupplier },
    { kind: "item", label: TEXT.exportCsv, disabled: rows.length === 0, onSelect: exportCsv },
    { kind: "item", label: TEXT.printList, disabled: rows.length === 0, onSelect: printList },
  ];
  usePageMenu(menu, TEXT.title);

  if (!token) return null;
  const loading = ws.isLoading && !data;
  const empty = emptyState(search, tab);

  return (
    <PageHeader
      title={TEXT.title}
      subtitle={headingLine(data ?? null, currency)}
      actions={[{ label: TEXT.newSupplier, icon: "plus" as const, primary: true, onClick: newSupplier }]}
    >
      <LoadError error={ws.error} isAuthError={ws.isAuthError} onRetry={ws.reload} stale={!!data} what={TEXT.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      <div className="vek-row vek-wrap vek-sup-tools">
        <ImportButton type="suppliers" label={TEXT.importLabel} currency={currency} onImported={ws.reload} onError={setError} />
        <button type="button" disabled={rows.length === 0} onClick={exportCsv}>
          {TEXT.exportCsv}
        </button>
        <button type="button" disabled={rows.length === 0} onClick={printList}>
          {TEXT.printList}
        </button>
      </div>
      <div className="vek-sup-page">
      <ListToolbar>
        <ListTabs tabs={TABS} value={tab} counts={tabCounts(all)} onChange={setTab} />
        <SearchBox label={TEXT.search} value={search} onChange={setSearch} inputRef={searchRef} />
      </ListToolbar>
      </div>
      {loading ? (
        <p className="vek-muted" role="status">
          {TEXT.loading}
        </p>
      ) : !data ? null : rows.length === 0 ? (
        <section className="vek-sup-empty">
          <h2>{empty.title}</h2>
          <p className="vek-muted">{empty.detail}</p>
          <button type="button" className="vek-primary" onClick={newSupplier}>
            {TEXT.addSupplier}
          </button>
        </section>
      ) : (
        <ul className="vek-sup-list" aria-label={TEXT.title}>
          {rows.map((s) => (
            <SupplierRow
              key={rowKey(s)}
              supplier={s}
              bills={billsOf(s, bills)}
              currency={currency}
              country={country}
              open={openKey === rowKey(s)}
              waiting={waitsOnThisComputer(s.supplier_id, waiting)}
              busy={busy}
              ways={ways}
              onToggle={() => setOpenKey((k) => (k === rowKey(s) ? null : rowKey(s)))}
            />
          ))}
        </ul>
      )}
      {dialog ? <SupplierDialog supplier={dialog.supplier} onClose={() => setDialog(null)} onSaved={saved} /> : null}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </PageHeader>
  );
}
