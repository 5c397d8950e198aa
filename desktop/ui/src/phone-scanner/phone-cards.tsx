// A phone asking to connect (allow with rights, or deny) and a connected
// phone (rename, rights, disconnect).
import { useState } from "react";
import type { ScanController, ScanDevice } from "./controller";
import { ago, deviceText, phoneLine, seenRecently } from "./labels";

export function PendingPhone({ scanner, device, now }: { scanner: ScanController; device: ScanDevice; now: () => number }) {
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

export function ApprovedPhone({ scanner, device, now }: { scanner: ScanController; device: ScanDevice; now: () => number }) {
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
