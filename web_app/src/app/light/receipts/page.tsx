// The receipts page: every receipt the business has given, new receipts for
// other money in, and one receipt's panel.
import { useEffect, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { NewReceiptDialog } from "./new-receipt";
import { ReceiptPanel, type ReceiptFirst } from "./panel";
import type { Receipt, ReceiptList } from "./receipt-types";
import {
  emptyTexts,
  forText,
  listPath,
  listSubtitle,
  pageCount,
  paidByText,
  periodDates,
  PERIODS,
  receiptRowDimmed,
  SEARCH_DELAY_MS,
  VIEWS,
  whenText,
  type Period,
  type View,
} from "./receipts-logic";
import "./receipts.css";

export default function ReceiptsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const base = ((auth.session?.active_business ?? null) as { base_currency?: string } | null)?.base_currency || "UGX";
  const [view, setView] = useState<View>("all");
  const [period, setPeriod] = useState<Period>("30");
  const [custom, setCustom] = useState({ from: "", to: "" });
  const [typed, setTyped] = useState("");
  const [q, setQ] = useState("");
  const [page, setPage] = useState(1);
  const [panel, setPanel] = useState<{ id: string; first: ReceiptFirst; fromAddress: boolean } | null>(null);
  const [issuing, setIssuing] = useState<{ transactionId: string | null; fromAddress: boolean } | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; r: Receipt } | null>(null);

  useEffect(() => {
    const t = setTimeout(() => {
      setQ(typed.trim());
      setPage(1);
    }, SEARCH_DELAY_MS);
    return () => clearTimeout(t);
  }, [typed]);

  const dates = periodDates(period, new Date(), custom);
  const path = token && auth.session ? listPath(view, page, q, dates) : null;
  const list = usePageData<ReceiptList>(path, token);
  const data = list.data;
  const pages = pageCount(data);

  useHandOff((query) => {
    const open = query.get("open");
    const issue = query.get("issue");
    if (open) setPanel({ id: open, first: null, fromAddress: true });
    else if (issue) setIssuing({ transactionId: issue, fromAddress: true });
    return true;
  });

  const leaveAddress = (fromAddress: boolean) => {
    if (fromAddress) navigate("/light/receipts", { replace: true });
  };

  useEffect(() => {
    if (!menu) return;
    const close = () => setMenu(null);
    window.addEventListener("click", close);
    return () => window.removeEventListener("click", close);
  }, [menu]);

  if (!token) return null;
  const searching = q !== "" || period !== "all";
  const [emptyTitle, emptyDetail] = emptyTexts(searching);
  const act = (r: Receipt, first: ReceiptFirst) => setPanel({ id: r.id, first, fromAddress: false });

  return (
    <PageHeader
      title="Receipts"
      subtitle={listSubtitle(data)}
      actions={[{ label: "New receipt", icon: "plus", primary: true, onClick: () => setIssuing({ transactionId: null, fromAddress: false }) }]}
    >
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={data !== null} what="receipts" />
      <div className="vek-row vek-wrap">
        <input type="search" aria-label="Search receipts" placeholder="Search receipts" value={typed} onChange={(e) => setTyped(e.target.value)} />
        <label>
          When{" "}
          <select
            value={period}
            onChange={(e) => {
              setPeriod(e.target.value as Period);
              setPage(1);
            }}
          >
            {PERIODS.map((p) => (
              <option key={p.key} value={p.key}>{p.label}</option>
            ))}
          </select>
        </label>
        {period === "custom" ? (
          <>
            <label>From <input type="date" value={custom.from} onChange={(e) => (setCustom({ ...custom, from: e.target.value }), setPage(1))} /></label>
            <label>To <input type="date" value={custom.to} onChange={(e) => (setCustom({ ...custom, to: e.target.value }), setPage(1))} /></label>
          </>
        ) : null}
      </div>
      <div className="vek-row vek-tabs" role="tablist">
        {VIEWS.map((v) => (
          <button
            key={v.key}
            type="button"
            role="tab"
            aria-selected={view === v.key}
            className={view === v.key ? "vek-seg-on" : undefined}
            onClick={() => {
              setView(v.key);
              setPage(1);
            }}
          >
            {v.label}
            {data ? ` ${data.counts[v.key] ?? 0}` : ""}
          </button>
        ))}
      </div>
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
                <th>Receipt</th>
                <th>Customer</th>
                <th>For</th>
                <th>Paid by</th>
                <th>When</th>
                <th className="vek-num">Total</th>
              </tr>
            </thead>
            <tbody>
              {(data?.items ?? []).map((r) => (
                <tr
                  key={r.id}
                  className={receiptRowDimmed(r) ? "vek-rc-dim" : undefined}
                  onClick={() => act(r, null)}
                  onContextMenu={(e) => {
                    e.preventDefault();
                    setMenu({ x: e.clientX, y: e.clientY, r });
                  }}
                >
                  <td>
                    {r.display_number}
                    {r.is_fiscal ? <span className="vek-rc-mark">URA</span> : null}
                    {r.status !== "issued" ? <span className="vek-muted"> {r.status}</span> : null}
                  </td>
                  <td>{r.customer_name || "Walk-in"}</td>
                  <td>{forText(r)}</td>
                  <td>{paidByText(r)}</td>
                  <td>{whenText(r.issued_at)}</td>
                  <td className="vek-num">{formatMoneyMinor(r.total_minor, r.currency)}</td>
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
      {pages > 1 ? (
        <div className="vek-row">
          <button type="button" disabled={page <= 1} onClick={() => setPage(page - 1)}>Newer</button>
          <span>{`Page ${page} of ${pages}`}</span>
          <button type="button" disabled={page >= pages} onClick={() => setPage(page + 1)}>Older</button>
        </div>
      ) : null}
      {menu ? (
        <ul className="vek-rc-menu" role="menu" aria-label={`${menu.r.display_number} · ${menu.r.customer_name || "Walk-in"}`} style={{ left: menu.x, top: menu.y }}>
          <li role="menuitem" onClick={() => act(menu.r, null)}>Open</li>
          <li role="menuitem" onClick={() => act(menu.r, "pdf")}>Download PDF</li>
          <li role="menuitem" onClick={() => act(menu.r, "print")}>Print</li>
          <li role="separator" />
          {menu.r.status === "issued" ? <li role="menuitem" onClick={() => act(menu.r, "edit")}>Edit details</li> : null}
          {menu.r.status === "issued" && !menu.r.is_fiscal ? <li role="menuitem" onClick={() => act(menu.r, "money")}>Change the money</li> : null}
          <li role="menuitem" onClick={() => void navigator.clipboard?.writeText(menu.r.display_number).catch(() => {})}>Copy receipt number</li>
          {menu.r.status === "issued" && !menu.r.is_fiscal ? (
            <>
              <li role="separator" />
              <li role="menuitem" className="vek-danger" onClick={() => act(menu.r, "void")}>Void…</li>
            </>
          ) : null}
        </ul>
      ) : null}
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
