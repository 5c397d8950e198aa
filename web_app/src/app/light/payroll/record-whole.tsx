// "Record the whole run as paid": the money leaves one account, outside VEK.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { AccountSelect, type Account } from "./account-select";
import { WHOLE } from "./paying-logic";

export function RecordWholeDialog({ label, total, count, currency, accounts, onPay, onClose }: {
  label: string;
  total: number;
  count: number;
  currency: string;
  accounts: Account[] | null;
  onPay: (account: string, note: string) => Promise<boolean>;
  onClose: () => void;
}) {
  const [account, setAccount] = useState("");
  const [note, setNote] = useState("");
  const [paying, setPaying] = useState(false);
  const chosen = accounts?.find((a) => a.id === account) ?? null;
  return (
    <ModalDialog title={`Pay ${label}`} onClose={onClose}>
      <div className="vek-pr-dialog">
        <p>{WHOLE.summary(formatMoneyMinor(total, currency), count)}</p>
        <AccountSelect label={WHOLE.outOf} accounts={accounts} value={account} onChange={setAccount} loadingText={WHOLE.loading} />
        {chosen && chosen.balance_minor < total ? <p className="vek-pr-warn">{WHOLE.short}</p> : null}
        <label className="vek-kit-field">
          {WHOLE.note}
          <input value={note} onChange={(e) => setNote(e.target.value)} />
        </label>
        <div className="vek-pr-row-actions">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button
            type="button"
            className="vek-primary"
            disabled={paying || account === ""}
            onClick={() => {
              setPaying(true);
              void onPay(account, note).then((ok) => (ok ? onClose() : setPaying(false)));
            }}
          >
            {paying ? WHOLE.paying : WHOLE.pay}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
