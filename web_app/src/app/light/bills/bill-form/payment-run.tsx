// The payment run: pay the chosen bills from one account in one go, then
// show what was paid, what was refused, and the bank's bulk-upload file.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { downloadText } from "@web/lib/csv";
import { formatMoneyMinor, utcDay } from "@web/lib/page-helpers";
import { useBalances, type MoneyLocation, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import type { Bill, PaymentRunResult } from "./bill-types";
import { RUN, runAmountOf, runAmountRefusal, runBody, runFileName, runRefused, runResultLine, runSums, startAmounts } from "./payment-run-logic";
import { withholdingSplit } from "./withholding";
import "./bill-form.css";

type Located = MoneyLocation & { balance_minor?: number };

export interface PaymentRunProps {
  account: PageAccount;
  currency: string;
  bills: readonly Bill[];
  onClose: () => void;
  // after "Done": the page clears its choice and reloads
  onDone: () => void;
}

export function PaymentRunDialog({ account, currency, bills, onClose, onDone }: PaymentRunProps) {
  const balances = useBalances(account);
  const locations: Located[] = (balances.data?.locations ?? []).filter((l) => l.currency === currency);
  const [locationId, setLocationId] = useState("");
  const [day, setDay] = useState(() => utcDay(new Date()));
  const [amounts, setAmounts] = useState(() => startAmounts(bills, currency));
  const [confirmed, setConfirmed] = useState(false);
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [result, setResult] = useState<PaymentRunResult | null>(null);
  const money = (m: number) => formatMoneyMinor(m, currency);
  const sums = runSums(bills, amounts, currency);
  const chosen = locations.find((l) => l.id === locationId);

  if (result) {
    const finish = () => {
      onClose();
      onDone();
    };
    return (
      <ModalDialog title={RUN.doneTitle} onClose={finish}>
        <p>{runResultLine(result, money)}</p>
        {result.refused.length > 0 ? (
          <>
            <p className="vek-bill-form-error">{RUN.notPaid}</p>
            <ul>
              {result.refused.map((r) => (
                <li key={r.bill_id}>{RUN.refusedLine(r.supplier_name, r.bill_number, r.reason)}</li>
              ))}
            </ul>
          </>
        ) : null}
        {result.paid.length > 0 ? (
          <>
            <button type="button" onClick={() => downloadText(result.bank_csv, runFileName(day), "text/csv")}>{RUN.download}</button>
            <p className="vek-bill-form-intro">{RUN.bankNote}</p>
          </>
        ) : null}
        <div className="vek-bill-form-buttons">
          <button type="button" className="vek-primary" onClick={finish}>{RUN.done}</button>
        </div>
      </ModalDialog>
    );
  }

  const canPay = !running && locationId !== "" && confirmed && sums.suppliers > 0 && !runRefused(bills, amounts, currency);
  const pay = async () => {
    setRunning(true);
    setError(null);
    const outcome = await runWrite(() => pageWrite<PaymentRunResult>("/bills/payment-run", { method: "POST", body: runBody(bills, amounts, currency, locationId, day), queue: "never" }), { failed: RUN.failed });
    setRunning(false);
    if (outcome.kind === "failed") setError(outcome.error);
    else if (outcome.kind === "saved" && outcome.data) setResult(outcome.data);
  };

  return (
    <ModalDialog title={RUN.title(bills.length)} onClose={onClose} wide>
      <div className="vek-bill-form">
        <div className="vek-bill-form-grid">
          <label>
            {RUN.from}
            <select value={locationId} onChange={(e) => setLocationId(e.target.value)}>
              <option value="">{RUN.chooseAccount}</option>
              {locations.map((l) => (
                <option key={l.id} value={l.id}>{`${l.label} · ${money(l.balance_minor ?? 0)}`}</option>
              ))}
            </select>
          </label>
          <label>
            {RUN.paidOn}
            <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
          </label>
        </div>
        <ul className="vek-bill-run-items">
          {bills.map((b) => {
            const split = withholdingSplit(runAmountOf(amounts[b.id] ?? "", currency), b);
            const refusal = runAmountRefusal(amounts[b.id] ?? "", currency);
            return (
              <li key={b.id}>
                <label>
                  <span>{`${b.supplier_name} ${b.bill_number}`}</span>
                  <input aria-label={`Amount for ${b.supplier_name} ${b.bill_number}`} inputMode="decimal" value={amounts[b.id] ?? ""} onChange={(e) => setAmounts((a) => ({ ...a, [b.id]: e.target.value }))} />
                </label>
                {split.withheld > 0 ? <span>{RUN.withheld(money(split.withheld))}</span> : null}
                {refusal ? <span role="alert" className="vek-bill-form-error">{refusal}</span> : null}
              </li>
            );
          })}
        </ul>
        <p>
          {RUN.receive(money(sums.suppliers))}
          {sums.withheld > 0 ? RUN.toUra(money(sums.withheld)) : ""}
        </p>
        {chosen && (chosen.balance_minor ?? 0) < sums.suppliers ? <p className="vek-bill-form-error">{RUN.holdsLess(chosen.label)}</p> : null}
        <label className="vek-bill-form-check">
          <input type="checkbox" checked={confirmed} onChange={(e) => setConfirmed(e.target.checked)} /> {RUN.confirm}
        </label>
        {error ? <p role="alert" className="vek-bill-form-error">{error}</p> : null}
        <div className="vek-bill-form-buttons">
          <button type="button" onClick={onClose}>{RUN.cancel}</button>
          <button type="button" className="vek-primary" disabled={!canPay} onClick={() => void pay()}>{running ? RUN.saving : RUN.pay(money(sums.suppliers))}</button>
        </div>
      </div>
    </ModalDialog>
  );
}
