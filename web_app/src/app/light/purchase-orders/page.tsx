// The purchases page: orders written to suppliers, sent, received and billed.
import { useRef, useState } from "react";
import { apiRequest } from "@ui/api";
import { buildDocumentHtml } from "@ui/printable/document";
import { printDocument } from "@ui/printable/print";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { copyText, usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { BUSINESS_PATH, listOf, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { ListTabs, ListToolbar, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { noticeLine } from "@web/lib/page-kit/notice-line";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { useBusyKeys } from "@web/lib/page-kit/busy-keys";
import { errorText, outcomeText, runWrite } from "@web/lib/page-kit/write";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import type { WriteAnswer } from "@ui/api";
import { billFromOrder, BILLS_PATH, deleteOrder, LIST_PATH, linkBill, setStatus, stockProducts, SUPPLIERS_PATH, writeOrder } from "./api";
import { OrderForm } from "./order-form";
import { LinkBillDialog, ReceiveDialog, SendDialog } from "./po-dialogs";
import {
  csvFileName, DEFAULT_TAB, emptyDraft, emptyTexts, formBody, inTab, lowStockDraft, matchesSearch, normaliseOrder, orderIdOfPath, againDraft,
  ordersCsv, summaryOf, TABS, type TabKey,
} from "./po-logic";
import { listDocument, orderDocument } from "./po-print";
import { CONFIRM, LINK, NOTICES, P } from "./po-texts";
import type { BillChoice, OrderDraft, PurchaseOrder, Supplier } from "./po-types";
import { OrderRow, type RowAct } from "./row";
import "./purchase-orders.css";

// `supplier` opens the order form with that supplier chosen.
export const ENTRY_KEYS = ["supplier"] as const;

type Dialog =
  | { kind: "form"; draft: OrderDraft }
  | { kind: "receive"; order: PurchaseOrder }
  | { kind: "link"; order: PurchaseOrder }
  | { kind: "send"; order: PurchaseOrder };

export default function PurchaseOrdersPage() {
  const auth = useAuthSession();
  const token = auth.token;
  const active = (auth.session?.active_business ?? null) as { name?: string; base_currency?: string; country_code?: string } | null;
  const currency = active?.base_currency || "UGX";
  const list = useBusinessData<unknown>(auth, LIST_PATH);
  const orders = listOf<PurchaseOrder>(list.data).map(normaliseOrder);
  const waiting = useWaitingIds(token, orderIdOfPath);

  const [tab, setTab] = useState<TabKey>(DEFAULT_TAB);
  const [search, setSearch] = useState("");
  const searchRef = useRef<HTMLInputElement>(null);
  const [opened, setOpened] = useState<ReadonlySet<string>>(new Set());
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [busy, setBusy] = useState(false);
  const rows = useBusyKeys();
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const shownNotice = noticeLine(notice, faded);

  const needsSuppliers = dialog?.kind === "form" || dialog?.kind === "send";
  const suppliersData = useBusinessData<unknown>(auth, needsSuppliers ? SUPPLIERS_PATH : null);
  const suppliers = suppliersData.data === null ? null : listOf<Supplier>(suppliersData.data);
  const business = useBusinessData<BusinessRecord>(auth, dialog?.kind === "send" ? BUSINESS_PATH : null).data;
  const billsData = useBusinessData<unknown>(auth, dialog?.kind === "link" ? BILLS_PATH : null);
  const bills = billsData.data === null ? null : listOf<BillChoice>(billsData.data);

  const openForm = (draft: OrderDraft) => {
    setError(null);
    setDialog({ kind: "form", draft });
  };
  useHandOff((q) => {
    const supplier = q.get("supplier");
    if (supplier) openForm(emptyDraft(supplier));
    return true;
  }, { keys: ENTRY_KEYS });

  const newOrder = () => openForm(emptyDraft());
  const searching = search.trim() !== "";
  const shown = orders.filter((o) => inTab(o, tab) && matchesSearch(o, search));

  // A success (or a write kept on this computer, which says it waits) reloads, tells, and closes the dialogs;
  // one write per order at a time, so a second press never sends it twice.
  const write = async <T,>(send: () => Promise<WriteAnswer<T>>, done: string, key = "page"): Promise<void> => {
    await rows.run(key, async () => {
      setBusy(true);
      setError(null);
      const outcome = await runWrite(send, { failed: P.failed });
      setBusy(false);
      if (outcome.kind === "failed") {
        setError(outcome.error);
        throw new Error(outcome.error);
      }
      list.reload();
      showNotice(outcomeText(outcome, done));
      setDialog(null);
    });
  };
  const quietly = (p: Promise<void>) => void p.catch(() => {});

  const orderLow = async () => {
    setBusy(true);
    setError(null);
    try {
      const draft = lowStockDraft(await stockProducts(), P.restockNote);
      if (draft) openForm(draft);
      else showNotice(P.nothingLow);
    } catch (e) {
      setError(errorText(e, P.productsFailed));
    } finally {
      setBusy(false);
    }
  };

  const exportCsv = () => {
    if (shown.length > 0) downloadText(ordersCsv(shown), csvFileName(new Date()), "text/csv");
  };
  const printList = () => {
    if (shown.length === 0) return;
    const printed = shown;
    const w = openPreparedPrint(P.printList);
    if (!w) {
      setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    void apiRequest<BusinessRecord>(BUSINESS_PATH)
      .catch(() => null)
      .then((b) => w.show(buildDocumentHtml(listDocument(printed, currency, b ?? { name: active?.name ?? "" }, new Date()))));
  };

  const actions = [
    { label: P.newOrder, icon: "plus" as const, primary: true, onClick: newOrder },
    { label: P.orderLow, onClick: () => void orderLow(), disabled: busy },
    { label: P.exportCsv, icon: "download" as const, onClick: exportCsv, disabled: shown.length === 0 },
    { label: P.printList, onClick: printList, disabled: shown.length === 0 },
  ];
  usePageMenu(actions.map((a) => ({ kind: "item" as const, label: a.label, onSelect: a.onClick, disabled: a.disabled })), P.menuTitle);
  usePageKeys({ search: searchRef, onNew: newOrder });

  if (!token) return null;

  const supplierOf = (o: PurchaseOrder) => (suppliers ?? []).find((s) => s.id === o.supplier_id) ?? null;
  const act = (o: PurchaseOrder, a: RowAct) => {
    setError(null);
    const po = o.po_number;
    switch (a) {
      case "approve": return quietly(write(() => setStatus(o.id, { status: "approved" }), NOTICES.approved(po), o.id));
      case "markSent": return quietly(write(() => setStatus(o.id, { status: "sent" }), NOTICES.sent(po), o.id));
      case "close": return quietly(write(() => setStatus(o.id, { status: "closed" }), NOTICES.closed(po), o.id));
      case "bill": return quietly(write(() => billFromOrder(o.id), NOTICES.billed(po), o.id));
      case "receive": return setDialog({ kind: "receive", order: o });
      case "link": return setDialog({ kind: "link", order: o });
      case "send": return setDialog({ kind: "send", order: o });
      case "again": return openForm(againDraft(o));
      case "openBill": return navigate(`/light/bills/${encodeURIComponent(o.linked_bill_id ?? "")}`);
      case "copy": return void copyText(po).catch(() => {});
      case "toggle": {
        const next = new Set(opened);
        if (next.has(o.id)) next.delete(o.id);
        else next.add(o.id);
        return setOpened(next);
      }
      case "delete":
        return setConfirm({ title: CONFIRM.deleteTitle(po), message: CONFIRM.deleteMessage, confirmLabel: CONFIRM.deleteLabel, tone: "danger", onConfirm: () => write(() => deleteOrder(o.id), NOTICES.deleted, o.id) });
      case "cancel":
        return setConfirm({ title: CONFIRM.cancelTitle(po), message: CONFIRM.cancelMessage, confirmLabel: CONFIRM.cancelLabel, tone: "danger", onConfirm: () => write(() => setStatus(o.id, { status: "cancelled" }), NOTICES.cancelled, o.id) });
    }
  };

  const s = summaryOf(orders);
  const subtitle = list.data === null ? P.headingBefore : P.heading(s.awaiting, formatMoneyMinor(s.onOrderMinor, currency));
  const [emptyTitle, emptyDetail] = emptyTexts(searching, tab);

  return (
    <PageHeader title={P.title} subtitle={subtitle} actions={actions}>
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={P.loadWhat} />
      {error && !dialog && !confirm ? (
        <div role="alert" className="vek-po-alert">
          <span>{error}</span>
          <button type="button" onClick={() => setError(null)}>{P.dismiss}</button>
        </div>
      ) : null}
      {shownNotice ? (
        <div {...shownNotice.props} className="vek-po-notice">
          <span>{shownNotice.text}</span>
          <button type="button" onClick={() => showNotice(null)}>{P.dismiss}</button>
        </div>
      ) : null}
      {list.data !== null ? (
        <div className="vek-po-tiles">
          <div><span>{P.tileOnOrder}</span><strong>{formatMoneyMinor(s.onOrderMinor, currency)}</strong></div>
          <div><span>{P.tileAwaiting}</span><strong>{s.awaiting}</strong></div>
          <div><span>{P.tilePartReceived}</span><strong>{s.partReceived}</strong></div>
          <div><span>{P.tileDrafts}</span><strong>{s.drafts}</strong></div>
        </div>
      ) : null}
      <div className="vek-po-toolbar">
        <ListToolbar>
          <ListTabs tabs={TABS} value={tab} onChange={setTab} />
          <SearchBox label={P.search} placeholder={P.search} value={search} onChange={setSearch} inputRef={searchRef} />
        </ListToolbar>
      </div>
      {list.data === null ? (
        list.isLoading ? <p className="vek-po-empty" role="status">{P.loading}</p> : null
      ) : shown.length === 0 ? (
        <div className="vek-po-empty">
          <strong>{emptyTitle}</strong>
          <p>{emptyDetail}</p>
          <button type="button" className="vek-primary" onClick={newOrder}>{P.writeAnOrder}</button>
        </div>
      ) : (
        <ul className="vek-po-list" aria-label={P.menuTitle}>
          {shown.map((o) => (
            <OrderRow key={o.id} order={o} opened={opened.has(o.id)} waiting={waiting.has(o.id) || o.id.startsWith("local-")} busy={busy} act={(a) => act(o, a)} />
          ))}
        </ul>
      )}
      {dialog?.kind === "form" ? (
        <OrderForm
          start={dialog.draft}
          currency={currency}
          suppliers={suppliers}
          saving={busy}
          error={error}
          onClose={() => setDialog(null)}
          onWrite={(draft) => quietly(write(() => writeOrder(formBody(draft, currency)), NOTICES.written))}
        />
      ) : null}
      {dialog?.kind === "receive" ? (
        <ReceiveDialog
          order={dialog.order}
          saving={busy}
          error={error}
          onClose={() => setDialog(null)}
          onReceive={(body) => quietly(write(() => setStatus(dialog.order.id, body), NOTICES.received(dialog.order.po_number)))}
        />
      ) : null}
      {dialog?.kind === "link" ? (
        <LinkBillDialog
          order={dialog.order}
          bills={bills}
          loadError={billsData.error !== null ? billsData.error || LINK.loadFailed : null}
          saving={busy}
          error={error}
          onClose={() => setDialog(null)}
          onLink={(billId) => quietly(write(() => linkBill(dialog.order.id, billId), NOTICES.linked))}
        />
      ) : null}
      {dialog?.kind === "send" ? (
        <SendDialog
          order={dialog.order}
          supplier={supplierOf(dialog.order)}
          businessName={business?.name ?? active?.name ?? null}
          country={business?.country_code || active?.country_code || "UG"}
          error={error}
          onClose={() => setDialog(null)}
          onPrint={() => {
            const doc = orderDocument(dialog.order, supplierOf(dialog.order), business ?? { name: active?.name ?? "" });
            setError(printDocument(doc) ? null : PRINT_WINDOW_BLOCKED);
          }}
        />
      ) : null}
      {/* a refusal shows in the confirmation still open (the dialog's own failure line) */}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </PageHeader>
  );
}
