// Who owes the business and whom it owes, by how long past due.
import { PageLink } from "@ui/shared/page-link";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { money } from "./reports-logic";
import { ageingTotals, amountIn, isOverdue, OWED, type Ageing, type AgeingRow } from "./owed-logic";

export function OwedTab({ account }: { account: PageAccount }) {
  return (
    <div className="vek-rp-tab">
      <AgeingTable account={account} which="receivables" />
      <AgeingTable account={account} which="payables" />
      <p className="vek-muted">
        {OWED.asOf}
        <PageLink href={OWED.creditHref}>{OWED.credit}</PageLink>.
      </p>
    </div>
  );
}

function AgeingTable({ account, which }: { account: PageAccount; which: "receivables" | "payables" }) {
  const t = OWED[which];
  const d = useBusinessData<Ageing>(account, t.path);
  const buckets = Array.isArray(d.data?.buckets) ? d.data.buckets : [];
  const list = d.data?.[t.list];
  const rows: AgeingRow[] | null = Array.isArray(list) ? list : null;
  const totals = rows ? ageingTotals(rows, buckets) : null;
  return (
    <section className="vek-rp-card" aria-label={t.title}>
      <div className="vek-row vek-between">
        <h3>{t.title}</h3>
        <PageLink href={t.href}>{t.link}</PageLink>
      </div>
      {!rows ? (
        <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? "Loading…"}</p>
      ) : rows.length === 0 ? (
        <p className="vek-muted">{t.empty}</p>
      ) : (
        <table className="vek-rp-table">
          <thead>
            <tr>
              <th>Who</th>
              {buckets.map((b) => (
                <th key={b.key} className="vek-num">
                  {b.label}
                </th>
              ))}
              <th className="vek-num">Total</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((r) => (
              <tr key={`${String(r[t.name])}:${r.currency}`}>
                <td>{String(r[t.name] ?? "")}</td>
                {buckets.map((b) => (
                  <td key={b.key} className={`vek-num${isOverdue(b.key, amountIn(r, b.key)) ? " vek-rp-late" : ""}`}>
                    {amountIn(r, b.key) === 0 ? "—" : money(amountIn(r, b.key), r.currency)}
                  </td>
                ))}
                <td className="vek-num">{`${r.currency} ${money(r.total, r.currency)}`}</td>
              </tr>
            ))}
          </tbody>
          {totals ? (
            <tfoot>
              <tr className="vek-rp-total">
                <td>Total</td>
                {totals.byBucket.map((n, i) => (
                  <td key={buckets[i]!.key} className="vek-num">
                    {money(n, totals.currency)}
                  </td>
                ))}
                <td className="vek-num">{`${totals.currency} ${money(totals.total, totals.currency)}`}</td>
              </tr>
            </tfoot>
          ) : null}
        </table>
      )}
    </section>
  );
}
