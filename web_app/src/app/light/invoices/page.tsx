// The invoices page: a sheet of the business's sales invoices, the editor and
// a panel per invoice.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { SheetGrid, readDate, readOptionalText, type SheetColumn, type SheetCommitResult, type SheetMenuItem, type SheetRowChanges } from "@ui/shared/sheet-grid";
import { downloadText } from "@web/lib/csv";
import { ALL_DATES, type DateRange } from "@web/lib/date-range";
import { DateRangeFilter } from "@web/lib/date-range-filter";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { usePageData } from "@web/lib/page-frame/page-data";
import { amountText, formatMoneyMinor } from "@web/lib/page-helpers";
import { bulkAction, chaseOverdue, patchInvoice } from "./api";
import { InvoiceEditor, type EditorOpen, type Saved } from "./editor-view";
import { listOf, type Invoice } from "./invoice-types";
import { InvoicePanel, type PanelAction } from "./panel";
import {
  bulkNotice,
  chaseNotice,
  csvFileName,
  currencyCounts,
  DEFAULT_SORT,
  dueProblem,
  filterInvoices,
  fiscalCell,
  gridEditBody,
  invoicesCsv,
  issuedText,
  isPayable,
  nextSort,
  sheetCurrency,
  sheetSubtitle,
  sheetTotals,
  sortInvoices,
  tabCounts,
  TABS,
  type InvoiceSort,
  type InvoiceTab,
  type SortKey,
} from "./sheet";
import "./invoices.css";

const NOT_HERE = "That invoice is not in this sheet — it may be in a branch you are not viewing.";
const NOTICE_MS = 6000;
const cut = (t: string) => (t.length > 48 ? t.slice(0, 48) : t);
const errorText = (e: unknown, fallback: string) => (e instanceof Error && e.message ? e.message : fallback);

function typing(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && !!target.closest("input, textarea, select, [contenteditable='true']");
}

export default function InvoicesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const business = (auth.session?.active_business ?? null) as { base_currency?: string } | null;
  const baseCurrency = business?.base_currency || "UGX";
  const page = usePageData<unknown>(token && auth.session ? "/invoices" : null, token);
  const invoices = useMemo(() => listOf<Invoice>(page.data), [page.data]);

  const [chosen, setChosen] = useState<string | null>(null);
  const [tab, setTab] = useState<InvoiceTab>("all");
  const [range, setRange] = useState<DateRange>(ALL_DATES);
  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<InvoiceSort>(DEFAULT_SORT);
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [editor, setEditor] = useState<EditorOpen | null>(null);
  const [panel, setPanel] = useState<{ id: string; first: PanelAction | null } | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [chasing, setChasing] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!notice) return;
    const t = setTimeout(() => setNotice(null), NOTICE_MS);
    return () => clearTimeout(t);
  }, [notice]);

  const currency = sheetCurrency(invoices, chosen);
  const filter = { currency, range, tab, search };
  const rows = useMemo(() => sortInvoices(filterInvoices(invoices, filter), sort), [invoices, currency, range, tab, search, sort]);
  const counts = tabCounts(invoices, filter);
  const totals = sheetTotals(rows);
  const currencies = currencyCounts(invoices);
  const open = panel ? invoices.find((i) => i.id === panel.id) ?? null : null;
  const hasFiscal = invoices.some((i) => i.fiscal);

  const switchCurrency = (c: string) => {
    setChosen(c);
    setSelected(new Set());
  };

  // Menus elsewhere hand over "new" (with a customer) or "open".
  useHandOff((q) => {
    if (q.has("new")) {
      setPanel(null);
      setEditor({ mode: "new", customerId: q.get("customer") });
      return true;
    }
    const id = q.get("open");
    if (id) {
      if (page.data === null) return false;
      const inv = invoices.find((i) => i.id === id);
      if (inv) {
        switchCurrency(inv.currency);
        setPanel({ id, first: null });
      } else setError(NOT_HERE);
      return true;
    }
    return true;
  });

  const closePanel = useCallback(() => setPanel(null), []);
  const closeEditor = useCallback(() => setEditor(null), []);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.defaultPrevented || e.ctrlKey || e.metaKey || e.altKey || editor || ask) return;
      if (typing(e.target)) {
        if (e.key === "Escape") (e.target as HTMLElement).blur();
        return;
      }
      if (e.key === "/") {
        e.preventDefault();
        searchRef.current?.focus();
      } else if ((e.key === "n" || e.key === "N") && !panel) {
        e.preventDefault();
        setEditor({ mode: "new" });
      } else if (e.key === "Escape") {
        if (panel) return; // the panel closes itself
        if (selected.size > 0) setSelected(new Set());
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [editor, ask, panel, selected]);

  const changed = (n: string | null, e: string | null) => {
    setPanel(null);
    if (n) setNotice(n);
    setError(e);
    page.reload();
  };

  const saved = ({ invoice, created, queued }: Saved) => {
    setEditor(null);
    page.reload();
    if (queued) return;
    setNotice(`${invoice.invoice_number} ${created ? "created" : "updated"}.`);
    setChosen(invoice.currency);
    setTab("all");
    setSearch("");
  };

  const exportCsv = () => {
    if (rows.length === 0) return;
    downloadText(invoicesCsv(rows, currency), csvFileName(currency));
  };

  const chase = async () => {
    setChasing(true);
    try {
      setNotice(chaseNotice(await chaseOverdue()));
    } catch (e) {
      setError(errorText(e, "Could not send reminders."));
    } finally {
      setChasing(false);
    }
  };

  const askBulk = (action: "void" | "delete") => {
    const n = selected.size;
    const ids = [...selected];
    setAsk({
      title: action === "void" ? `Void ${n} invoice(s)?` : `Delete ${n} invoice(s)?`,
      detail:
        action === "void"
          ? "They stay on the books, cancelled, keeping their numbers."
          : "They leave the books entirely and appear in no report. Void them instead to keep the record.",
      reason: { label: "Why", placeholder: action === "void" ? "Wrong customer" : "Entered twice" },
      confirmLabel: action === "void" ? "Void them" : "Delete them",
      danger: action === "delete",
      onConfirm: async (why) => {
        try {
          const a = await bulkAction(ids, action, why.trim());
          setNotice(bulkNotice(action, a.processed_ids.length, Object.keys(a.errors).length));
          setSelected(new Set());
        } catch (e) {
          setError(errorText(e, "That did not go through."));
        }
        page.reload();
      },
    });
  };

  const commit = async (batch: SheetRowChanges<Invoice>[]): Promise<SheetCommitResult[]> => {
    const results: SheetCommitResult[] = [];
    for (const { row, changes } of batch) {
      try {
        await patchInvoice(row.id, gridEditBody(changes));
        results.push({ rowId: row.id, ok: true });
      } catch (e) {
        results.push({ rowId: row.id, ok: false, error: errorText(e, "Could not save") });
      }
    }
    page.reload();
    return results;
  };

  const money = (m: number) => (m === 0 ? "—" : amountText(m, currency));
  const columns: SheetColumn<Invoice>[] = [
    { key: "invoice_number", label: "Invoice", width: 112, frozen: true, sortable: true, text: (r) => r.invoice_number },
    { key: "customer_name", label: "Customer", width: 200, sortable: true, text: (r) => r.customer_name, hint: "Change the customer in the invoice editor" },
    { key: "issued_at", label: "Issued", width: 96, sortable: true, text: (r) => issuedText(r.issued_at), hint: "The issue date is fixed once an invoice exists" },
    {
      key: "due_at",
      label: "Due",
      width: 104,
      sortable: true,
      text: (r) => issuedText(r.due_at),
      display: (r) => <span className={r.status === "overdue" ? "vek-danger" : undefined}>{issuedText(r.due_at)}</span>,
      parse: (text, r) => {
        const d = readDate(text);
        if (!d.ok) return d;
        const problem = dueProblem(d.value, r);
        return problem ? { ok: false, error: problem } : d;
      },
      editable: (r) => r.status !== "void",
      aliases: ["due date", "due by"],
      hint: "Type a date — 3/10/2026, 3 Oct 2026 or 2026-10-03",
    },
    {
      key: "total_minor",
      label: `Total (${currency})`,
      width: 116,
      align: "right",
      sortable: true,
      text: (r) => amountText(r.total_minor, currency),
      hint: "Change the lines in the invoice editor",
      aggregate: { value: (r) => r.total_minor, format: (n) => amountText(n, currency) },
    },
    { key: "amount_paid_minor", label: "Paid", width: 108, align: "right", text: (r) => money(r.amount_paid_minor), hint: "Record a payment from the invoice" },
    { key: "balance_due_minor", label: "Balance", width: 112, align: "right", text: (r) => money(r.balance_due_minor) },
    {
      key: "status",
      label: "Status",
      width: 88,
      text: (r) => r.status,
      display: (r) => <span className={`vek-status vek-status-${r.status}`}>{r.status}</span>,
      hint: "Issue, void or record a payment from the invoice itself",
    },
    {
      key: "note",
      label: "Note",
      width: 240,
      text: (r) => r.note ?? "",
      parse: (text) => readOptionalText(text, 2000),
      editable: (r) => r.status !== "void",
      aliases: ["notes", "memo", "description"],
      hint: "Printed on the invoice",
    },
  ];
  if (hasFiscal) {
    columns.push({
      key: "fiscal",
      label: "URA",
      width: 120,
      text: (r) => fiscalCell(r).text,
      display: (r) => {
        const f = fiscalCell(r);
        return <span className={f.danger ? "vek-danger" : undefined} title={f.tip ?? undefined}>{f.text}</span>;
      },
    });
  }

  const openPanel = (r: Invoice, first: PanelAction | null = null) => setPanel({ id: r.id, first });
  const rowMenu = (r: Invoice): SheetMenuItem[] => {
    const who = r.customer_name || "this customer";
    const items: SheetMenuItem[] = [];
    if (r.status === "draft") items.push({ label: "Issue it", onSelect: () => openPanel(r, "issue") });
    if (isPayable(r)) {
      items.push({ label: "Record a payment", onSelect: () => openPanel(r, "pay") });
      items.push({ label: "Copy payment link", onSelect: () => openPanel(r, "link") });
    }
    if (r.status !== "void") items.push({ label: isPayable(r) ? "Send on WhatsApp" : "Share on WhatsApp", onSelect: () => openPanel(r, "whatsapp") });
    items.push({ label: "Print / PDF", onSelect: () => openPanel(r, "print") }, "separator");
    if (r.status !== "void") items.push({ label: "Edit", onSelect: () => setEditor({ mode: "edit", invoice: r }) });
    items.push(
      { label: "Duplicate", onSelect: () => setEditor({ mode: "duplicate", invoice: r }) },
      { label: cut(`New invoice for ${who}`), onSelect: () => setEditor({ mode: "new", customerId: r.customer_id }) },
      { label: cut(`All invoices for ${who}`), onSelect: () => setSearch(r.customer_name) },
      { label: "Copy invoice number", onSelect: () => void navigator.clipboard?.writeText(r.invoice_number).catch(() => {}) },
      "separator",
    );
    if (r.status !== "void") items.push({ label: "Void…", onSelect: () => openPanel(r, "void") });
    items.push({ label: "Delete…", onSelect: () => openPanel(r, "delete") });
    return items;
  };

  if (!token) return null;
  const loading = page.isLoading && page.data === null;
  const actions = editor ? [] : [{ label: "New invoice", icon: "plus" as const, primary: true, onClick: () => setEditor({ mode: "new" }) }];

  return (
    <PageHeader title="Invoices" subtitle={editor ? undefined : sheetSubtitle(loading, rows.length)} actions={actions}>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={page.data !== null} what="your invoices" />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      {notice ? <p role="status" className="vek-notice">{notice}</p> : null}
      {editor ? (
        <InvoiceEditor key={`${editor.mode}:${editor.invoice?.id ?? ""}`} open={editor} baseCurrency={baseCurrency} onClose={closeEditor} onSaved={saved} />
      ) : (
        <>
          <div className="vek-row vek-wrap vek-inv-tools">
            {tab === "overdue" && rows.length > 0 ? (
              <button type="button" disabled={chasing} onClick={() => void chase()}>{chasing ? "Sending…" : "Chase overdue"}</button>
            ) : null}
            <ImportButton type="invoices" currency={baseCurrency} onImported={page.reload} onError={setError} />
            <button type="button" disabled={rows.length === 0} onClick={exportCsv}>Export CSV</button>
            {currencies.length > 1
              ? currencies.map((c) => (
                  <button
                    key={c.currency}
                    type="button"
                    className={c.currency === currency ? "vek-seg-on" : undefined}
                    title={`${c.count} invoice(s) in ${c.currency}`}
                    onClick={() => switchCurrency(c.currency)}
                  >
                    {c.currency}
                  </button>
                ))
              : null}
            <DateRangeFilter value={range} onChange={setRange} />
            <input
              ref={searchRef}
              type="search"
              className="vek-inv-search"
              aria-label="Search invoices"
              placeholder="Search invoice, customer, note"
              value={search}
              onChange={(e) => setSearch(e.target.value)}
            />
          </div>
          <div className="vek-row vek-tabs" role="tablist">
            {TABS.map((t) => (
              <button key={t.key} type="button" role="tab" aria-selected={tab === t.key} className={tab === t.key ? "vek-seg-on" : undefined} onClick={() => setTab(t.key)}>
                {t.label}
                {counts[t.key] > 0 ? ` ${counts[t.key]}` : ""}
              </button>
            ))}
          </div>
          {selected.size > 0 ? (
            <div className="vek-row vek-bulk" role="toolbar" aria-label="Selected invoices">
              <span>{selected.size} selected</span>
              <button type="button" onClick={() => setSelected(new Set())}>Clear</button>
              <button type="button" onClick={() => askBulk("void")}>Void</button>
              <button type="button" className="vek-danger" onClick={() => askBulk("delete")}>Delete</button>
            </div>
          ) : null}
          <div className="vek-inv-body">
            <SheetGrid<Invoice>
              label="Invoices"
              rows={rows}
              columns={columns}
              rowId={(r) => r.id}
              onCommit={commit}
              onOpenRow={(r) => openPanel(r)}
              rowMenu={rowMenu}
              rowMenuTitle={(r) => `${r.invoice_number} · ${r.customer_name}`}
              sort={sort}
              onSort={(key) => setSort((s) => nextSort(s, key as SortKey))}
              rowLock={(r) => (r.status === "void" ? "A void invoice cannot be changed" : null)}
              selection={{ ids: selected, onChange: setSelected }}
              emptyText={invoices.length === 0 ? "No invoices yet." : "Nothing matches that filter."}
              footer={{
                customer_name: `Total ${formatMoneyMinor(totals.total, currency)}`,
                amount_paid_minor: `Paid ${amountText(totals.paid, currency)}`,
                balance_due_minor: `Still owed ${amountText(totals.owed, currency)}`,
              }}
              onNotice={setNotice}
            />
            {open ? (
              <InvoicePanel
                key={open.id}
                invoice={open}
                first={panel?.first ?? null}
                onClose={closePanel}
                onChanged={changed}
                onEdit={() => {
                  setPanel(null);
                  setEditor({ mode: "edit", invoice: open });
                }}
                onDuplicate={() => {
                  setPanel(null);
                  setEditor({ mode: "duplicate", invoice: open });
                }}
              />
            ) : null}
          </div>
        </>
      )}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}

