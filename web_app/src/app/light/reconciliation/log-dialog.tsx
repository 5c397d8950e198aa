// "Just log it": writes down what the statement said, without touching the books.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { amountUnread } from "@web/lib/page-kit/money";
import { runWrite } from "@web/lib/page-kit/write";
import { logStatement } from "./api";
import { logDifferenceText, logQuestion, recordBody, TEXTS, todayUtc } from "./reconciliation-logic";
import type { ReconLocation } from "./reconciliation-types";

export function LogDialog({ account, onClose, onDone }: {
  account: ReconLocation;
  onClose: () => void;
  // `queued` is the client's notice when the record waits on this computer
  onDone: (queued: string | null) => void;
}) {
  const cur = account.currency;
  const [typed, setTyped] = useState("");
  const [day, setDay] = useState(() => todayUtc());
  const [note, setNote] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const difference = logDifferenceText(typed, account.live_balance_minor, cur);

  const save = async () => {
    setBusy(true);
    setError(null);
    const out = await runWrite(() => logStatement(recordBody(account.money_location_id, typed, cur, day, note)), { failed: TEXTS.didNotSave });
    setBusy(false);
    if (out.kind === "failed") setError(out.error);
    else onDone(out.kind === "queued" ? out.notice : null);
  };

  return (
    <ModalDialog title={account.money_location_label} onClose={onClose}>
      <div className="vek-rcn-dialog">
        <p>{logQuestion(account.live_balance_minor, cur)}</p>
        <label>
          {TEXTS.statementBalance(cur)}
          <input autoFocus inputMode="decimal" className="vek-rcn-amount" value={typed} onChange={(e) => setTyped(e.target.value)} />
        </label>
        <label>
          {TEXTS.asAt}
          <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
        </label>
        <label>
          {TEXTS.noteOptional}
          <input value={note} onChange={(e) => setNote(e.target.value)} />
        </label>
        {difference ? <p className="vek-muted">{difference}</p> : null}
        {error ? <p role="alert" className="vek-rcn-alert">{error}</p> : null}
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{TEXTS.cancel}</button>
          <button type="button" className="vek-primary" disabled={busy || typed.trim() === "" || amountUnread(typed, cur)} onClick={() => void save()}>
            {busy ? TEXTS.saving : TEXTS.recordIt}
          </button>
        </footer>
      </div>
    </ModalDialog>
  );
}
