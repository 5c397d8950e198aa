// E-mailing an arrangement's statement to an address typed here.
import { useId, useState } from "react";
import { Modal } from "@ui/shared/dialogs";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { runWrite } from "@web/lib/page-kit/write";
import { emailStatement } from "./api";
import type { Arrangement } from "./installment-types";
import { EMAIL as T } from "./installments-texts";

export function EmailDialog({ arrangement: a, business, onClose, onSent }: {
  arrangement: Arrangement;
  business: string;
  onClose: () => void;
  onSent: (notice: string) => void;
}) {
  const titleId = useId();
  const [to, setTo] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const money = (m: number) => formatMoneyMinor(m, a.currency);
  const ready = to.includes("@") && !busy;
  const send = async () => {
    if (!ready) return;
    const address = to.trim();
    setBusy(true);
    setError(null);
    const out = await runWrite(() => emailStatement(a.id, address), { failed: T.failed });
    setBusy(false);
    if (out.kind === "failed") setError(out.error);
    else onSent(T.sent(address));
  };
  return (
    <Modal titleId={titleId} onDismiss={onClose}>
      <div className="vek-ins-dialog">
        <header className="vek-ins-dialog-head">
          <div>
            <div className="vek-ins-kicker">{T.kicker}</div>
            <h2 id={titleId}>{T.title(a.counterparty_name)}</h2>
          </div>
        </header>
        <p className="vek-muted">{T.detail(business, money(a.expected_total_minor), money(a.paid_minor), money(a.remaining_minor))}</p>
        <label>
          {T.recipient}
          <input
            type="email"
            value={to}
            onChange={(e) => setTo(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") void send();
            }}
          />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <footer className="vek-ins-foot">
          <button type="button" onClick={onClose}>{T.cancel}</button>
          <button type="button" className="vek-primary" disabled={!ready} onClick={() => void send()}>{busy ? T.sending : T.send}</button>
        </footer>
      </div>
    </Modal>
  );
}
