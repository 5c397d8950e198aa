// Receiving a transfer: a count per line, and what happened to any difference.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { canReceive, differs, RECEIVE, receiveBody, type CountLine, type Transfer } from "./transfers-logic";
import { rows } from "@web/lib/page-kit/answer";

export interface ReceiveDialogProps {
  transfer: Transfer;
  // resolves to an error text, or null when received
  onReceive: (body: ReturnType<typeof receiveBody>) => Promise<string | null>;
  onClose: () => void;
}

export function ReceiveDialog({ transfer: t, onReceive, onClose }: ReceiveDialogProps) {
  const lines = rows(t.lines);
  const [counts, setCounts] = useState<CountLine[]>(() => lines.map(() => ({ count: "", note: "" })));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (i: number, patch: Partial<CountLine>) => setCounts((cs) => cs.map((c, j) => (j === i ? { ...c, ...patch } : c)));
  const ready = canReceive(lines, counts);

  const receive = async () => {
    if (!ready || busy) return;
    setBusy(true);
    setError(null);
    const failed = await onReceive(receiveBody(lines, counts));
    setBusy(false);
    if (failed) setError(failed);
  };

  return (
    <ModalDialog title={RECEIVE.title(t.reference)} onClose={onClose} wide>
      <form
        className="vek-st-receive"
        onSubmit={(e) => {
          e.preventDefault();
          void receive();
        }}
      >
        <p className="vek-muted">{RECEIVE.intro}</p>
        <ul>
          {lines.map((l, i) => (
            <li key={`${l.product_id}-${i}`}>
              <div className="vek-st-receive-line">
                <strong>{l.product_name}</strong>
                <span className="vek-muted">{RECEIVE.sent(l.qty_sent)}</span>
                <label>
                  {RECEIVE.count}
                  <input inputMode="decimal" value={counts[i]!.count} onChange={(e) => set(i, { count: e.target.value })} />
                </label>
              </div>
              {differs(l, counts[i]!) ? (
                <label className="vek-st-why">
                  {RECEIVE.why}
                  <input value={counts[i]!.note} onChange={(e) => set(i, { note: e.target.value })} />
                </label>
              ) : null}
            </li>
          ))}
        </ul>
        <PageMessages error={error} notice={null} />
        <div className="vek-row vek-st-buttons">
          <button type="button" onClick={onClose}>
            {RECEIVE.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!ready || busy}>
            {busy ? RECEIVE.receiving : RECEIVE.receive}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
