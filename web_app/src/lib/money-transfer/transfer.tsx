// Moving money between the business's own accounts, from the money page or the balances page.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { useBusiness, type PageAccount } from "@web/lib/page-kit/data";
import { errorText, isNoConnection, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { transfer } from "./api";
import { localInputText, occurredAtFor, readEntryAmount } from "@web/lib/page-kit/money-forms";
import { fromOptionText, movedText, overBalanceText, toOptionText, transferBody, TRANSFER as T, type Account } from "./transfer-logic";
import "@web/lib/page-kit/money-forms.css";
import "./transfer.css";

export function TransferDialog({ account, onClose, onMoved }: { account: PageAccount; onClose: () => void; onMoved: (notice: string) => void }) {
  const business = useBusiness(account);
  const accounts: Account[] = (business.data?.money_locations ?? []).filter((l) => l.type !== "receivable") as Account[];
  const [fromId, setFromId] = useState<string | null>(null);
  const [toId, setToId] = useState<string | null>(null);
  const [amountText, setAmountText] = useState("");
  const [arrivedText, setArrivedText] = useState("");
  const [prefill] = useState(() => {
    const now = new Date();
    return { text: localInputText(now), iso: now.toISOString() };
  });
  const [when, setWhen] = useState(prefill.text);
  const [note, setNote] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [moving, setMoving] = useState(false);

  const from = accounts.find((a) => a.id === (fromId ?? accounts[0]?.id));
  const others = accounts.filter((a) => a.id !== from?.id);
  const to = others.find((a) => a.id === toId) ?? (toId === null ? others[0] : undefined);
  const cur = from?.currency ?? "UGX";
  const warning = overBalanceText(from, readEntryAmount(amountText, cur));
  const differs = !!from && !!to && from.currency !== to.currency;

  const submit = async () => {
    const checked = transferBody({ from, to, amountText, arrivedText: differs ? arrivedText : "", occurredAt: occurredAtFor(when, prefill), noteText: note });
    if (!checked.ok) {
      setError(checked.error);
      return;
    }
    setMoving(true);
    setError(null);
    try {
      await transfer(checked.body);
      onMoved(movedText(checked.body, from!, to!));
    } catch (e) {
      setError(isNoConnection(e) || e instanceof TypeError ? NEEDS_CONNECTION : errorText(e, T.failed));
      setMoving(false);
    }
  };

  return (
    <ModalDialog title={T.title} onClose={onClose}>
      <form
        className="vek-money-transfer"
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <p className="vek-muted vek-money-small">{T.escHint}</p>
        <p>{T.intro}</p>
        <label>
          {T.outOf}
          <select value={from?.id ?? ""} onChange={(e) => setFromId(e.target.value)}>
            {accounts.map((a) => (
              <option key={a.id} value={a.id}>{fromOptionText(a)}</option>
            ))}
          </select>
        </label>
        <label>
          {T.into}
          <select value={to?.id ?? ""} onChange={(e) => setToId(e.target.value)}>
            {others.map((a) => (
              <option key={a.id} value={a.id}>{toOptionText(a)}</option>
            ))}
          </select>
        </label>
        <label>
          {T.amount(cur)}
          <input className="vek-num" inputMode="decimal" value={amountText} onChange={(e) => setAmountText(e.target.value)} />
        </label>
        {warning ? <p className="vek-money-warn">{warning}</p> : null}
        {differs ? (
          <label>
            {T.arrived(to!.currency)}
            <input aria-label={T.arrived(to!.currency)} className="vek-num" inputMode="decimal" value={arrivedText} onChange={(e) => setArrivedText(e.target.value)} />
            <span className="vek-muted vek-money-small">{T.differentCurrencies}</span>
          </label>
        ) : null}
        <label>
          {T.when}
          <input type="datetime-local" value={when} onChange={(e) => setWhen(e.target.value)} />
        </label>
        <label>
          {T.note}
          <input value={note} placeholder={T.notePlaceholder} onChange={(e) => setNote(e.target.value)} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-money-buttons">
          <button type="button" onClick={onClose}>{T.cancel}</button>
          <button type="submit" className="vek-primary" disabled={moving}>{moving ? T.moving : T.move}</button>
        </div>
      </form>
    </ModalDialog>
  );
}
