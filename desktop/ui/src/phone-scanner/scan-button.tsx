// The floating Scan & Sell button of the main window, and the panel it opens.
import { useEffect, useState } from "react";

import { badgeCount, buttonLabel, dotTone, pendingPhones, toastText } from "./labels";
import { ScanPanel, useScanState, type ScanPanelProps } from "./scan-panel";
import "./phone-scanner.css";

const TOAST_MS = 4_000;

export function ScanButton({ scanner }: Pick<ScanPanelProps, "scanner">) {
  const state = useScanState(scanner);
  const newest = state.activity[0];
  const showing = newest !== undefined && !state.panelOpen;
  const [toast, setToast] = useState<string | null>(() => (showing ? toastText(state) : null));

  // Only a new entry (or the panel closing) shows the toast again.
  const [toastFor, setToastFor] = useState({ newest, open: state.panelOpen });
  if (toastFor.newest !== newest || toastFor.open !== state.panelOpen) {
    setToastFor({ newest, open: state.panelOpen });
    setToast(showing ? toastText(state) : null);
  }

  useEffect(() => {
    if (!showing) return;
    const t = window.setTimeout(() => setToast(null), TOAST_MS);
    return () => window.clearTimeout(t);
  }, [newest, showing]);

  const count = badgeCount(state);
  const waiting = state.enabled && pendingPhones(state).length > 0;
  return (
    <div className="scan-float">
      {toast && <div className="scan-toast">{toast}</div>}
      <button
        type="button"
        className={`scan-button${waiting ? " pulse" : ""}`}
        title="Scan & Sell: sell and stock in from phones"
        aria-expanded={state.panelOpen}
        onClick={() => scanner.setPanelOpen(!state.panelOpen)}
      >
        <span className={`scan-dot ${dotTone(state)}`} />
        <svg className="scan-phone-icon" viewBox="0 0 24 24" width="16" height="16" aria-hidden>
          <rect x="6" y="2" width="12" height="20" rx="2" fill="none" stroke="currentColor" strokeWidth="2" />
          <line x1="10" y1="18" x2="14" y2="18" stroke="currentColor" strokeWidth="2" />
        </svg>
        <span>{buttonLabel(state)}</span>
        {count > 0 && <span className="scan-badge">{count}</span>}
      </button>
    </div>
  );
}

// What the workspace mounts while the till is not locked: the button, and the
// panel while it is open.
// Room the floating button takes above the dock, kept clear at the foot of the
// workspace so no page's last row or button sits under it.
const FLOAT_SPACE = "60px";

export function PhoneScannerWidget(props: ScanPanelProps) {
  const state = useScanState(props.scanner);
  useEffect(() => {
    const root = document.documentElement.style;
    root.setProperty("--float-space", FLOAT_SPACE);
    return () => {
      root.removeProperty("--float-space");
    };
  }, []);
  return (
    <>
      {state.panelOpen && <ScanPanel {...props} />}
      <ScanButton scanner={props.scanner} />
    </>
  );
}
