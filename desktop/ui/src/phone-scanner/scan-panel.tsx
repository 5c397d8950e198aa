// The Scan & Sell panel: switch, pause, join code, phones, stock tray,
// proposed products and activity.
import { useCallback, useEffect, useState, useSyncExternalStore } from "react";

import { formatMoney } from "../shared/formats";
import { costMinor, type Proposal, type ScanController, type ScanDevice, type ScanState, type TrayItem } from "./controller";
import { ago, approvedPhones, deviceText, headerLine, pendingPhones, phoneLine, seenRecently, trayTitle } from "./labels";
import { QrCard } from "./qr-card";
import "./phone-scanner.css";

export interface StockAccount {
  id: string;
  label: string;
}

export interface ScanPanelProps {
  scanner: ScanController;
  // Where received stock can go (the till's payment accounts).
  accounts: readonly StockAccount[];
  // The business's base currency.
  currency: string;
  now?: () => number;
}

export function useScanState(scanner: ScanController): ScanState {
  return useSyncExternalStore(scanner.subscribe, scanner.getState, scanner.getState);
}

export function ScanPanel({ scanner, accounts, currency, now = Date.now }: ScanPanelProps) {
  const state = useScanState(scanner);
  const close = () => scanner.setPanelOpen(false);
  useEffect(() => {
    const onKey = (e: globalThis.KeyboardEvent) => {
      if (e.key === "Escape") scanner.setPanelOpen(false);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [scanner]);
  return (
    <section className="scan-panel" role="dialog" aria-label="Scan & Sell">
      <header className="scan-head">
        <div>
          <h2>Scan & Sell</h2>
          <p className="scan-sub">{headerLine(state)}</p>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={state.enabled}
          className={`scan-switch${state.enabled ? " on" : ""}`}
          title={state.enabled ? "Turn off: every phone is disconnected" : "Turn on"}
          onClick={() => void (state.enabled ? scanner.disable() : scanner.enable())}
        >
          <span />
        </button>
        <button type="button" className="scan-min" title="Minimise" aria-label="Minimise" onClick={close}>
          –
        </button>
      </header>
      {state.enabled ? <OnBody scanner={scanner} state={state} accounts={accounts} currency={currency} now={now} /> : <OffBody />}
    </section>
  );
}

function OffBody() {
  return (
    <div className="scan-body">
      <p>Turn it on, scan the code with a phone, and allow it here. The phone becomes a scanner for this till:</p>
      <ul className="scan-points">
        <li>
          {"• "}
          <strong>Sell</strong>: what it scans lands on this till's ticket.
        </li>
        <li>
          {"• "}
          <strong>Stock in</strong>: what it scans waits here for you to receive.
        </li>
        <li>• Not in the catalogue? The phone proposes it; you add it.</li>
      </ul>
      <div className="scan-safe">
        <strong>Safe by design.</strong> The code works for 3 minutes and only to ask. Nothing a phone sends counts until
        you allow it, and it can only do what you allow. Every sale and stock receipt is made here, by you. Turning this off,
        signing out or switching business disconnects every phone.
      </div>
    </div>
  );
}

interface BodyProps {
  scanner: ScanController;
  state: ScanState;
  accounts: readonly StockAccount[];
  currency: string;
  now: () => number;
}

function OnBody({ scanner, state, accounts, currency, now }: BodyProps) {
  const pending = pendingPhones(state);
  const phones = approvedPhones(state);
  const [codeChoice, setCodeChoice] = useState<boolean | null>(null);
  const showCode = codeChoice ?? phones.length === 0;
  const renew = useCallback(() => void scanner.renewCode(), [scanner]);
  return (
    <div className="scan-body">
      <div className="scan-row">
        <div>
          <strong>{state.paused ? "Phones are paused" : "Phones are live"}</strong>
          <p>
            {state.paused
              ? "They stay connected; nothing they send lands until you resume."
              : "Pause to stop scans landing without disconnecting anyone."}
          </p>
        </div>
        <button type="button" onClick={() => scanner.setPaused(!state.paused)}>
          {state.paused ? "Resume" : "Pause"}
        </button>
      </div>

      {pending.length > 0 && (
        <div className="scan-section">
          <h3>Asking to connect · {pending.length}</h3>
          {pending.map((d) => (
            <PendingPhone key={d.id} scanner={scanner} device={d} now={now} />
          ))}
        </div>
      )}

      <div className="scan-section">
        <div className="scan-section-head">
          <h3>Connect a phone</h3>
          <button type="button" className="scan-link" onClick={() => setCodeChoice(!showCode)}>
            {showCode ? "Hide code" : "Show code"}
          </button>
        </div>
        {showCode && state.pairing ? (
          <QrCard pairing={state.pairing} onRenew={renew} now={now} />
        ) : !showCode && phones.length > 0 ? (
          <p className="scan-muted">Hidden while phones are connected, so nobody nearby can scan it.</p>
        ) : null}
      </div>

      {phones.length > 0 && (
        <div className="scan-section">
          <h3>Phones · {phones.length}</h3>
          {phones.map((d) => (
            <ApprovedPhone key={d.id} scanner={scanner} device={d} now={now} />
          ))}
        </div>
      )}

      {state.tray.length > 0 && <StockTray scanner={scanner} tray={state.tray} accounts={accounts} currency={currency} />}

      {state.proposals.length > 0 && (
        <div className="scan-section">
          <h3>New products from phones · {state.proposals.length}</h3>
          {state.proposals.map((p) => (
            <ProposalCard key={p.seq} scanner={scanner} proposal={p} currency={currency} account={accounts[0]?.id ?? null} />
          ))}
        </div>
      )}

      {state.activity.length > 0 && (
        <div className="scan-section">
          <h3>Activity</h3>
          <ul className="scan-activity">
            {state.activity.slice(0, 8).map((a, i) => (
              <li key={`${a.at}-${i}`} className={a.ok ? "ok" : "bad"}>
                <span aria-hidden>{a.ok ? "✓" : "✕"}</span> <span>{a.text}</span> <span className="scan-muted">{a.device}</span>
              </li>
            ))}
          </ul>
        </div>
      )}

      <footer className="scan-foot">
        <button type="button" className="scan-danger" onClick={() => void scanner.disconnectAll()}>
          Disconnect every phone
        </button>
      </footer>
    </div>
  );
}

function PendingPhone({ scanner, device, now }: { scanner: ScanController; device: ScanDevice; now: () => number }) {
  const [sell, setSell] = useState(true);
  const [stock, setStock] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const act = async (run: () => Promise<string | null>) => {
    setBusy(true);
    const failed = await run();
    setBusy(false);
    setError(failed);
  };
  return (
    <div className="scan-card scan-pending">
      <strong>“{device.name}” wants to connect</strong>
      <p className="scan-muted">
        {deviceText(device.user_agent)} · asked {ago(device.created_at, now())}. Only allow a phone you can see.
      </p>
      <div className="scan-rights">
        <label>
          <input type="checkbox" checked={sell} onChange={(e) => setSell(e.target.checked)} /> Sell
        </label>
        <label>
          <input type="checkbox" checked={stock} onChange={(e) => setStock(e.target.checked)} /> Stock in
        </label>
      </div>
      <div className="scan-actions">
        <button
          type="button"
          className="scan-primary"
          disabled={busy || (!sell && !stock)}
          onClick={() => void act(() => scanner.approve(device.id, { can_sell: sell, can_stock: stock }))}
        >
          Allow
        </button>
        <button type="button" disabled={busy} onClick={() => void act(() => scanner.deny(device.id))}>
          Deny
        </button>
      </div>
      {error && <p className="scan-error">{error}</p>}
    </div>
  );
}

function ApprovedPhone({ scanner, device, now }: { scanner: ScanController; device: ScanDevice; now: () => number }) {
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState(device.name);
  const active = seenRecently(device, now());
  const save = () => {
    setEditing(false);
    if (name.trim() !== "" && name.trim() !== device.name) void scanner.rename(device.id, name);
    else setName(device.name);
  };
  return (
    <div className="scan-card scan-phone">
      <span
        className={`scan-dot ${active ? "green" : "grey"}`}
        title={active ? "Scanning now" : `Last seen ${ago(device.last_seen_at, now())}`}
      />
      <div className="scan-phone-main">
        {editing ? (
          <input
            className="scan-rename"
            aria-label="Phone name"
            value={name}
            maxLength={60}
            autoFocus
            onChange={(e) => setName(e.target.value)}
            onBlur={save}
            onKeyDown={(e) => {
              if (e.key === "Enter") save();
            }}
          />
        ) : (
          <button type="button" className="scan-name" title="Rename" onClick={() => setEditing(true)}>
            {device.name}
          </button>
        )}
        <span className="scan-muted">{phoneLine(device, now())}</span>
      </div>
      <div className="scan-chips">
        <button
          type="button"
          aria-pressed={device.can_sell}
          className={device.can_sell ? "on" : ""}
          onClick={() => void scanner.setRights(device.id, { can_sell: !device.can_sell })}
        >
          Sell
        </button>
        <button
          type="button"
          aria-pressed={device.can_stock}
          className={device.can_stock ? "on" : ""}
          onClick={() => void scanner.setRights(device.id, { can_stock: !device.can_stock })}
        >
          Stock
        </button>
      </div>
      <button type="button" className="scan-link" onClick={() => void scanner.revoke(device.id)}>
        Disconnect this phone
      </button>
    </div>
  );
}

function without(texts: Record<number, string>, key: number): Record<number, string> {
  const rest = { ...texts };
  delete rest[key];
  return rest;
}

function StockTray(props: { scanner: ScanController; tray: readonly TrayItem[]; accounts: readonly StockAccount[]; currency: string }) {
  const { scanner, tray, accounts, currency } = props;
  const [account, setAccount] = useState(accounts[0]?.id ?? "");
  const [costs, setCosts] = useState<Record<number, string>>({});
  const [qtyText, setQtyText] = useState<Record<number, string>>({});
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  useEffect(() => {
    if (!account && accounts[0]) setAccount(accounts[0].id);
  }, [account, accounts]);
  const receivable = tray.some((t) => t.product);
  const receive = async () => {
    setBusy(true);
    const map = new Map<number, number | null>();
    for (const t of tray) map.set(t.seq, costMinor(costs[t.seq] ?? "", t.product?.currency ?? currency));
    setMessage(await scanner.receiveAll(account, map));
    setBusy(false);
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
                const digits = e.target.value.replace(/\D/g, "");
                setQtyText({ ...qtyText, [t.seq]: digits });
                scanner.setTrayQty(t.seq, digits === "" ? 1 : Number(digits));
              }}
              onBlur={() => setQtyText(without(qtyText, t.seq))}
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
                onChange={(e) => setCosts({ ...costs, [t.seq]: e.target.value })}
              />
            </label>
          )}
        </div>
      ))}
      <div className="scan-actions">
        <select title="Where the stock goes" value={account} onChange={(e) => setAccount(e.target.value)}>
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

function ProposalCard(props: { scanner: ScanController; proposal: Proposal; currency: string; account: string | null }) {
  const { scanner, proposal, currency, account } = props;
  const [name, setName] = useState(proposal.name);
  const [price, setPrice] = useState(proposal.price_major === null ? "" : String(proposal.price_major));
  const [category, setCategory] = useState("General");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const add = async () => {
    setBusy(true);
    const failed = await scanner.acceptProposal(proposal.seq, { name, price, category }, account);
    setBusy(false);
    setError(failed);
  };
  return (
    <div className="scan-card scan-proposal">
      <p>
        From {proposal.device} · {proposal.mode === "stock" ? `to stock in ${proposal.qty}` : `to sell ${proposal.qty}`} ·{" "}
        <code>{proposal.barcode}</code>
      </p>
      <input aria-label="Name" value={name} onChange={(e) => setName(e.target.value)} />
      <label>
        Price ({currency}) <input inputMode="decimal" value={price} onChange={(e) => setPrice(e.target.value)} />
      </label>
      <label>
        Category <input value={category} onChange={(e) => setCategory(e.target.value)} />
      </label>
      <div className="scan-actions">
        <button type="button" className="scan-primary" disabled={busy} onClick={() => void add()}>
          {busy ? "Adding…" : proposal.mode === "stock" ? "Add and receive" : "Add and sell"}
        </button>
        <button type="button" disabled={busy} onClick={() => scanner.skipProposal(proposal.seq)}>
          Skip
        </button>
      </div>
      {error && <p className="scan-error">{error}</p>}
    </div>
  );
}
