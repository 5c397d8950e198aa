// The Scan & Sell panel: switch, pause, join code, phones, stock tray,
// proposed products and activity.
import { useCallback, useEffect, useState, useSyncExternalStore } from "react";

import type { ScanController, ScanState } from "./controller";
import { approvedPhones, headerLine, pendingPhones } from "./labels";
import { ApprovedPhone, PendingPhone } from "./phone-cards";
import { ProposalCard } from "./proposal-card";
import { QrCard } from "./qr-card";
import { StockTray } from "./stock-tray";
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
  const expired = useCallback(() => void scanner.renewCode(true), [scanner]);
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
          <QrCard pairing={state.pairing} onRenew={renew} onExpired={expired} now={now} />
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
