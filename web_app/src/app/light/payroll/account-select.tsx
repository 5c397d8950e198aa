// The money location a payment leaves: "{label} · {balance}", in the run's currency.
import { formatMoneyMinor } from "@web/lib/page-helpers";

export interface Account {
  id: string;
  label: string;
  currency: string;
  balance_minor: number;
}

export function AccountSelect({ label, accounts, value, onChange, loadingText = "Loading accounts…" }: {
  label: string;
  accounts: Account[] | null;
  value: string;
  onChange: (id: string) => void;
  loadingText?: string;
}) {
  return (
    <label className="vek-kit-field">
      {label}
      <select value={value} onChange={(e) => onChange(e.target.value)} aria-label={label}>
        <option value="" disabled>
          {accounts === null ? loadingText : "Choose an account"}
        </option>
        {(accounts ?? []).map((a) => (
          <option key={a.id} value={a.id}>
            {`${a.label} · ${formatMoneyMinor(a.balance_minor, a.currency)}`}
          </option>
        ))}
      </select>
    </label>
  );
}

// The business's accounts in `currency`, from the balances answer.
export function accountsIn(answer: unknown, currency: string): Account[] | null {
  if (!answer || typeof answer !== "object") return null;
  const list = (answer as { locations?: unknown }).locations;
  if (!Array.isArray(list)) return [];
  return (list as Array<Partial<Account> & { type?: string }>)
    .filter((l) => typeof l.id === "string" && l.type !== "receivable" && l.currency === currency)
    .map((l) => ({ id: l.id!, label: l.label ?? "", currency: l.currency!, balance_minor: typeof l.balance_minor === "number" ? l.balance_minor : 0 }));
}
