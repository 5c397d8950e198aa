// Stock scanned by phones, waiting to be received into an account.
import { useReducer } from "react";
import { formatMoney } from "../shared/formats";
import { costMinor, type ScanController, type TrayItem } from "./controller";
import { trayTitle } from "./labels";
import type { StockAccount } from "./scan-panel";
import { readQty, trayFormReducer, trayFormStart } from "./stock-tray-state";

export function StockTray(props: { scanner: ScanController; tray: readonly TrayItem[]; accounts: readonly StockAccount[]; currency: string }) {
  const { scanner, tray, accounts, currency } = props;
  const [{ account, costs, qtyText, busy, message }, send] = useReducer(trayFormReducer, accounts[0]?.id ?? "", trayFormStart);
  // Accounts that arrive later: the first is chosen until another is.
  if (!account && accounts[0]?.id) send({ type: "account", id: accounts[0].id });
  const receivable = tray.some((t) => t.product);
  const receive = async () => {
    send({ type: "receiving" });
    const map = new Map<number, number | null>();
    for (const t of tray) map.set(t.seq, costMinor(costs[t.seq] ?? "", t.product?.currency ?? currency));
    send({ type: "received", message: await scanner.receiveAll(account, map) });
  };
  return (
    <div className="scan-section">
      <h3>{trayTitle(tray)}</h3>
      {tray.map((t) => (
        <div key={t.seq} className="scan-card scan-tray-item">
          <div className="scan-tray-top">
            <div>
              <strong>{t.product?.name ?? "Not in the catalogue"}</strong>
              <p className="scan-muted">
                {t.barcode} · {t.device}
              </p>
            </div>
            <input
              className="scan-qty"
              aria-label="Quantity"
              inputMode="numeric"
              value={qtyText[t.seq] ?? String(t.qty)}
              onChange={(e) => {
                const { digits, qty } = readQty(e.target.value);
                send({ type: "qty", seq: t.seq, text: digits });
                scanner.setTrayQty(t.seq, qty);
              }}
              onBlur={() => send({ type: "qtyDone", seq: t.seq })}
            />
            <button type="button" className="scan-link" aria-label="Remove" onClick={() => scanner.removeTrayItem(t.seq)}>
              ✕
            </button>
          </div>
          {t.product && (
            <label className="scan-cost">
              <span>
                Cost each ({t.product.currency ?? currency}), optional
                {t.product.price_minor !== undefined
                  ? ` · sells at ${formatMoney(t.product.price_minor, t.product.currency ?? currency)}`
                  : ""}
              </span>
              <input
                inputMode="decimal"
                value={costs[t.seq] ?? ""}
                onChange={(e) => send({ type: "cost", seq: t.seq, text: e.target.value })}
              />
            </label>
          )}
        </div>
      ))}
      <div className="scan-actions">
        <select title="Where the stock goes" value={account} onChange={(e) => send({ type: "account", id: e.target.value })}>
          {accounts.map((a) => (
            <option key={a.id} value={a.id}>
              Into: {a.label}
            </option>
          ))}
        </select>
        <button type="button" className="scan-primary" disabled={busy || !account || !receivable} onClick={() => void receive()}>
          {busy ? "Receiving…" : "Receive all"}
        </button>
      </div>
      {message && <p className="scan-note">{message}</p>}
    </div>
  );
}
