// "/till/receipts": the sales made on this computer with their sync state,
// from the local store; a sale's detail reprints it or returns it whole.
import { useEffect, useId, useMemo, useRef, useState, type CSSProperties } from "react";
import { formatAmount, formatMoney } from "../shared/formats";
import { useSessionData } from "../shared/session";
import { SheetGrid } from "../shared/sheet-grid/sheet-grid";
import { bridge, errorText } from "../start/bridge";
import {
  canConfirmReturn,
  countLine,
  emptyText,
  fiscalText,
  givenText,
  INITIAL_SORT,
  lineText,
  matchesSearch,
  nextSort,
  placeLine,
  provisionalNote,
  receiptColumns,
  receiptNumber,
  RECEIPTS_TEXTS as T,
  RECENT_LIMIT,
  reprintArgs,
  returnArgs,
  returnButton,
  returnedText,
  rowTone,
  saleStatus,
  sortSales,
  totalFooter,
  type ReceiptSale,
  type StatusKey,
} from "./receipts";

const BADGE: Record<StatusKey, CSSProperties> = {
  synced: { background: "#e3f1ea", color: "#1d6b46" },
  queued: { background: "#fbefd5", color: "#8a5a00" },
  failed: { background: "#fbe1dc", color: "#a1281a" },
  returned: { background: "#ece8e1", color: "#5c544a" },
};

function StatusBadge({ sale }: { sale: ReceiptSale }) {
  const status = saleStatus(sale);
  return (
    <span title={status.tooltip ?? undefined} style={{ ...BADGE[status.key], borderRadius: 999, padding: "1px 8px", fontSize: 12, fontWeight: 600 }}>
      {status.label}
    </span>
  );
}

const button: CSSProperties = { borderRadius: 8, padding: "6px 12px", border: "1px solid #d6cfc4", background: "#fff", cursor: "pointer" };
const primary: CSSProperties = { ...button, background: "#1f4f47", borderColor: "#1f4f47", color: "#fff" };
const danger: CSSProperties = { ...button, background: "#b42318", borderColor: "#b42318", color: "#fff" };

export function TillReceiptsScreen() {
  const [sales] = useSessionData<ReceiptSale[]>(
    () => bridge.recentSales({ since: null, limit: RECENT_LIMIT }),
    [],
  );
  const [query, setQuery] = useState("");
  const [sort, setSort] = useState(INITIAL_SORT);
  const [openRef, setOpenRef] = useState<string | null>(null);
  // The sale a return answered with, shown until the list reloads.
  const [returned, setReturned] = useState<ReceiptSale | null>(null);

  const [returnedFor, setReturnedFor] = useState(sales);
  if (returnedFor !== sales) {
    setReturnedFor(sales);
    setReturned(null);
  }

  const listed = useMemo(() => sortSales(sales.filter((s) => matchesSearch(s, query)), sort), [sales, query, sort]);
  const columns = useMemo(
    () => receiptColumns(listed).map((c) => (c.key === "status" ? { ...c, display: (s: ReceiptSale) => <StatusBadge sale={s} /> } : c)),
    [listed],
  );
  const footer = totalFooter(listed);
  const open = openRef === null ? null : returned?.client_ref === openRef ? returned : (sales.find((s) => s.client_ref === openRef) ?? null);

  return (
    <div style={{ display: "flex", gap: 16, padding: 20, alignItems: "flex-start", minHeight: 0 }}>
      <section style={{ flex: 1, minWidth: 0 }}>
        <p style={{ margin: 0, fontSize: 12, textTransform: "uppercase", letterSpacing: 1, color: "#6b6054" }}>{T.eyebrow}</p>
        <h1 style={{ margin: "2px 0 12px", fontSize: 22 }}>{T.title}</h1>
        <input
          type="search"
          aria-label={T.search}
          placeholder={T.search}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
          style={{ width: "min(420px, 100%)", padding: "8px 10px", borderRadius: 8, border: "1px solid #d6cfc4", boxSizing: "border-box" }}
        />
        <p style={{ color: "#5c544a", fontSize: 13 }}>{countLine(sales.length)}</p>
        <SheetGrid
          label={T.title}
          rows={listed}
          columns={columns}
          rowId={(s) => s.client_ref}
          sort={sort}
          onSort={(key) => setSort((s) => nextSort(s, key))}
          rowTone={rowTone}
          rowLock={() => T.lock}
          onOpenRow={(s) => setOpenRef(s.client_ref)}
          emptyText={emptyText(sales.length)}
          footer={footer ? { total: footer } : undefined}
          maxHeight={640}
        />
      </section>
      {open ? <DetailPanel key={open.client_ref} sale={open} onReturned={setReturned} onClose={() => setOpenRef(null)} /> : null}
    </div>
  );
}

interface DetailProps {
  sale: ReceiptSale;
  onReturned: (sale: ReceiptSale) => void;
  onClose: () => void;
}

function DetailPanel({ sale, onReturned, onClose }: DetailProps) {
  const [message, setMessage] = useState<{ text: string; ok: boolean } | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [reason, setReason] = useState("");
  const [busy, setBusy] = useState(false);
  const reasonId = useId();
  const reasonRef = useRef<HTMLTextAreaElement>(null);
  const note = provisionalNote(sale);
  const given = givenText(sale);
  const fiscal = fiscalText(sale);
  const back = returnButton(sale);
  const returnedLine = returnedText(sale);

  useEffect(() => {
    if (confirming) reasonRef.current?.focus();
  }, [confirming]);

  const reprint = async () => {
    setMessage(null);
    try {
      await bridge.printSale(reprintArgs(sale, new Date()));
      setMessage({ text: T.readyToPrint, ok: true });
    } catch (e) {
      setMessage({ text: errorText(e), ok: false });
    }
  };

  const doReturn = async () => {
    if (!canConfirmReturn(reason) || busy) return;
    setBusy(true);
    setMessage(null);
    try {
      const updated = await bridge.saleReturn(returnArgs(sale, reason));
      onReturned(updated);
      setConfirming(false);
      setMessage({ text: T.returned, ok: true });
    } catch (e) {
      setMessage({ text: errorText(e), ok: false });
    } finally {
      setBusy(false);
    }
  };

  return (
    <aside aria-label="Sale" style={{ width: 360, flex: "none", background: "#fff", border: "1px solid #e2dbd0", borderRadius: 12, padding: 16 }}>
      <div style={{ display: "flex", justifyContent: "space-between", alignItems: "baseline" }}>
        <span style={{ color: "#6b6054", fontSize: 12 }}>{T.receipt}</span>
        <button type="button" style={button} onClick={onClose}>
          {T.close}
        </button>
      </div>
      <h2 style={{ margin: "2px 0", fontSize: 20, userSelect: "text" }}>{receiptNumber(sale)}</h2>
      <p style={{ margin: "0 0 6px", color: "#5c544a", fontSize: 13 }}>{placeLine(sale)}</p>
      <StatusBadge sale={sale} />
      {sale.error ? <p style={{ color: "#b42318", fontSize: 13 }}>{sale.error}</p> : null}
      <ul style={{ listStyle: "none", padding: 0, margin: "12px 0" }}>
        {sale.lines.map((line, i) => (
          <li key={i} style={{ display: "flex", justifyContent: "space-between", gap: 8, padding: "3px 0" }}>
            <span>{lineText(line)}</span>
            <span>{formatAmount(line.line_total_minor, sale.currency)}</span>
          </li>
        ))}
      </ul>
      <p style={{ display: "flex", justifyContent: "space-between", fontWeight: 700, margin: "6px 0" }}>
        <span>{T.total}</span>
        <span>{formatMoney(sale.total_minor, sale.currency)}</span>
      </p>
      {given ? <p style={{ margin: "4px 0", fontSize: 13 }}>{given}</p> : null}
      {fiscal ? <p style={{ margin: "4px 0", fontSize: 13 }}>{fiscal}</p> : null}
      {note ? <p style={{ margin: "8px 0", fontSize: 12, color: "#5c544a" }}>{note}</p> : null}
      <div style={{ display: "flex", gap: 8, marginTop: 12 }}>
        <button type="button" style={primary} onClick={() => void reprint()}>
          {T.reprint}
        </button>
        {returnedLine ? null : (
          <button type="button" style={button} disabled={back.disabled} title={back.title} onClick={() => setConfirming(true)}>
            {T.returnSale}
          </button>
        )}
      </div>
      {returnedLine ? <p style={{ fontSize: 13 }}>{returnedLine}</p> : null}
      {confirming && !returnedLine ? (
        <div role="dialog" aria-labelledby={`${reasonId}-t`} style={{ marginTop: 12, padding: 12, borderRadius: 10, background: "#fdf6ec", border: "1px solid #eedfc5" }}>
          <h3 id={`${reasonId}-t`} style={{ margin: "0 0 4px", fontSize: 15 }}>
            {T.confirmTitle}
          </h3>
          <p style={{ margin: "0 0 8px", fontSize: 13, color: "#5c544a" }}>{T.confirmBody}</p>
          <textarea
            ref={reasonRef}
            aria-label={T.reasonPlaceholder}
            placeholder={T.reasonPlaceholder}
            rows={2}
            value={reason}
            onChange={(e) => setReason(e.target.value)}
            style={{ width: "100%", boxSizing: "border-box" }}
          />
          <div style={{ display: "flex", gap: 8, marginTop: 8 }}>
            <button type="button" style={danger} disabled={!canConfirmReturn(reason) || busy} onClick={() => void doReturn()}>
              {busy ? T.returning : T.returnIt}
            </button>
            <button type="button" style={button} disabled={busy} onClick={() => setConfirming(false)}>
              {T.keepIt}
            </button>
          </div>
        </div>
      ) : null}
      {message ? (
        <p role="status" style={{ fontSize: 13, color: message.ok ? "#1f4f47" : "#b42318" }}>
          {message.text}
        </p>
      ) : null}
    </aside>
  );
}
