// The accounts tab: cash flow by money location for the period.
import { formatMoneyCompact, formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import { accountFlows, inShare, signed } from "./ledger-logic";
import { ACCOUNTS } from "./ledger-texts";
import type { LedgerLocation, LedgerTxn } from "./ledger-types";

export function AccountsTab({ entries, locations, base, onView }: { entries: LedgerTxn[]; locations: LedgerLocation[]; base: string; onView: (id: string) => void }) {
  const flows = accountFlows(entries, locations, base);
  return (
    <section className="vek-lg-tab" aria-label={ACCOUNTS.label}>
      <p className="vek-muted">{ACCOUNTS.intro}</p>
      {flows.length === 0 ? (
        <p className="vek-lg-empty">{ACCOUNTS.empty}</p>
      ) : (
        <table className="vek-lg-table vek-lg-accounts">
          <thead>
            <tr>
              <th>{ACCOUNTS.account}</th>
              <th className="vek-num">{ACCOUNTS.liveBalance}</th>
              <th className="vek-num">{ACCOUNTS.moneyIn}</th>
              <th className="vek-num">{ACCOUNTS.moneyOut}</th>
              <th className="vek-num">{ACCOUNTS.txns}</th>
              <th className="vek-num">{ACCOUNTS.netFlow}</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {flows.map((f) => {
              const net = f.inMinor - f.outMinor;
              return (
                <tr key={f.id}>
                  <td>
                    <div className="vek-lg-title">{f.label}</div>
                    <div className="vek-muted">{wordsForCode(f.type)}</div>
                    <div className="vek-lg-bar" aria-hidden="true">
                      <span style={{ width: `${inShare(f.inMinor, f.outMinor)}%` }} />
                    </div>
                  </td>
                  <td className={`vek-num${f.balance !== null && f.balance < 0 ? " vek-lg-neg" : " vek-lg-good"}`}>
                    {f.balance === null ? "—" : formatMoneyCompact(f.balance, f.currency)}
                  </td>
                  <td className="vek-num">{formatMoneyMinor(f.inMinor, f.currency)}</td>
                  <td className="vek-num">{formatMoneyMinor(f.outMinor, f.currency)}</td>
                  <td className="vek-num">{f.count}</td>
                  <td className={`vek-num${net < 0 ? " vek-lg-neg" : ""}`}>{signed(net, f.currency)}</td>
                  <td>
                    <button type="button" onClick={() => onView(f.id)}>
                      {ACCOUNTS.viewEntries}
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
