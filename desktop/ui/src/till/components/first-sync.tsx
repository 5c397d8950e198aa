// Shown until the catalog has arrived once.
import { bridge } from "../../start/bridge";

export function FirstSync({ error }: { error: string | null }) {
  return (
    <div className="till-first">
      <h1>First sync</h1>
      <p>Bringing your products down…</p>
      <p className="till-muted">
        {error
          ? `The server can't be reached yet (${error}). The till opens as soon as the catalog has arrived once.`
          : "This happens once. After it, the till works with or without internet."}
      </p>
      <button type="button" className="till-primary" onClick={() => void bridge.syncNow().catch(() => undefined)}>
        Try now
      </button>
    </div>
  );
}
