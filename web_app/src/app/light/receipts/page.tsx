// The receipts page: every receipt the business has given, new receipts for
// other money in, and one receipt's panel.
import { useRef, useState } from "react";
import { contextMenuProps, copyText, usePageMenu } from "@ui/shared/menus";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { ListTabs, ListToolbar, Pager, PeriodSelect, SearchBox, useDebouncedSearch } from "@web/lib/page-kit/list-toolbar";
import { NewReceiptDialog } from "./new-receipt";
import { ReceiptPanel, type ReceiptFirst } from "./panel";
import type { Receipt, ReceiptList } from "./receipt-types";
import { LIST } from "./receipts-texts";
import {
  emptyTexts,
  forText,
  listPath,
  listSubtitle,
  readReceiptList,
  pageCount,
  paidByText,
  periodDates,
  PERIODS,
  receiptRowDimmed,
  rowMenu,
  rowMenuTitle,
  VIEWS,
  whenText,
  type Period,
  type View,
} from "./receipts-logic";
import "./receipts.css";
import { isRecordAnswer, shownAmount } from "@web/lib/page-kit/answer";

// `open` is common to every page; `issue` is this page's own.
export const ENTRY_KEYS = ["issue"] as const;

export default function ReceiptsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const base = ((auth.session?.active_business ?? null) as { base_currency?: string } | null)?.base_currency || "UGX";
  const [view, setView] = useState<View>("all");
  const [period, setPeriod] = useState<Period>("30");
  const [custom, setCustom] = useState({ from: "", to: "" });
  const [page, setPage] = useState(1);
  const search = useDebouncedSearch(() => setPage(1));
  const q = search.applied;
  const searchRef = useRef<HTMLInputElement>(null);
  const [panel, setPanel] = useState<{ id: string; first: ReceiptFirst; fromAddress: boolean } | null>(null);
  const [issuing, setIssuing] = useState<{ transactionId: string | null; fromAddress: boolean } | null>(null);

  const dates = periodDates(period, new Date(), custom);
  const path = token && auth.session ? listPath(view, page, q, dates) : null;
  const list = usePageData<ReceiptList>(path, token, { accept: isRecordAnswer });
  const data = readReceiptList(list.data);
  const pages = pageCount(data);

  useHandOff((query) => {
    const open = query.get("open");
    const issue = query.get("issue");
    if (open) setPanel({ id: open, first: null, fromAddress: true });
    else if (issue) setIssuing({ transactionId: issue, fromAddress: true });
    return true;
  }, { keys: ENTRY_KEYS });

  const leaveAddress = (fromAddress: boolean) => {
    if (fromAddress) navigate("/light/receipts", { replace: true });
  };

  const newReceipt = () => setIssuing({ transactionId: null, fromAddress: false });
  usePageMenu([{ kind: "item", label: LIST.newReceipt, onSelect: newReceipt }], LIST.title);
  usePageKeys({ search: searchRef, onNew: newReceipt });

  if (!token) return null;
  const searching = q !== "" || period !== "all";
  const [emptyTitle, emptyDetail] = emptyTexts(searching);
  const act = (r: Receipt, first: ReceiptFirst) => setPanel({ id: r.id, first, fromAddress: false });

  return (
    <PageHeader
      title={LIST.title}
      subtitle={listSubtitle(data)}
      actions={[{ label: LIST.newReceipt, icon: "plus", primary: true, onClick: newReceipt }]}
    >
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={data !== null} what={LIST.loadWhat} />
      <ListToolbar>
        <ListTabs tabs={VIEWS} value={view} counts={data ? Object.fromEntries(VIEWS.map((v) => [v.key, data.counts[v.key] ?? 0])) : null} onChange={(v) => (setView(v), setPage(1))} />
        <SearchBox label={LIST.search} value={search.typed} onChange={search.setTyped} inputRef={searchRef} />
        <PeriodSelect label={LIST.when} options={PERIODS} value={period} onChange={(p) => (setPeriod(p), setPage(1))} />
        {period === "custom" ? (
          <>
            <label className="vek-kit-field">{LIST.from} <input type="date" value={custom.from} onChange={(e) => (setCustom({ ...custom, from: e.target.value }), setPage(1))} /></label>
            <label className="vek-kit-field">{LIST.to} <input type="date" value={custom.to} onChange={(e) => (setCustom({ ...custom, to: e.target.value }), setPage(1))} /></label>
          </>
        ) : null}
      </ListToolbar>
      <div className="vek-rc-body">
        {data && data.items.length === 0 ? (
          <div className="vek-rc-empty">
            <strong>{emptyTitle}</strong>
            <p>{emptyDetail}</p>
          </div>
        ) : (
          <table className="vek-rc-table">
            <thead>
              <tr>
                <th>{LIST.receipt}</th>
                <th>{LIST.customer}</th>
                <th>{LIST.for}</th>
                <th>{LIST.paidBy}</th>
                <th>{LIST.issued}</th>
                <th className="vek-num">{LIST.total}</th>
              </tr>
            </thead>
            <tbody>
              {(data?.items ?? []).map((r) => (
                <tr
                  key={r.id}
                  tabIndex={0}
                  className={receiptRowDimmed(r) ? "vek-rc-dim" : undefined}
                  onClick={() => act(r, null)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") act(r, null);
                  }}
                  {...contextMenuProps(rowMenu(r, (first) => act(r, first), (t) => void copyText(t).catch(() => {})), rowMenuTitle(r))}
                >
                  <td>
                    {r.display_number}
                    {r.is_fiscal ? <span className="vek-rc-mark">{LIST.fiscalMark}</span> : null}
                    {r.status !== "issued" ? <span className="vek-muted"> {r.status}</span> : null}
                  </td>
                  <td>{r.customer_name || LIST.walkIn}</td>
                  <td>{forText(r)}</td>
                  <td>{paidByText(r)}</td>
                  <td>{whenText(r.issued_at)}</td>
                  <td className="vek-num">{shownAmount(r.total_minor, (m) => formatMoneyMinor(m, r.currency))}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
        {panel ? (
          <ReceiptPanel
            key={panel.id}
            id={panel.id}
            first={panel.first}
            onClose={() => {
              leaveAddress(panel.fromAddress);
              setPanel(null);
            }}
            onSwitch={(id) => setPanel({ id, first: null, fromAddress: panel.fromAddress })}
            onChanged={list.reload}
          />
        ) : null}
      </div>
      <Pager page={page} pages={pages} onPage={setPage} />
      {issuing ? (
        <NewReceiptDialog
          transactionId={issuing.transactionId}
          baseCurrency={base}
          onClose={() => {
            leaveAddress(issuing.fromAddress);
            setIssuing(null);
          }}
          onIssued={(id) => {
            leaveAddress(issuing.fromAddress);
            setIssuing(null);
            list.reload();
            if (id) setPanel({ id, first: null, fromAddress: false });
          }}
        />
      ) : null}
    </PageHeader>
  );
}
