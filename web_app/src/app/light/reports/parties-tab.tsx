// Who the business sells to and buys from: the explorer by name for money in
// and for money out, with a warning when one name carries too much.
import { PageLink } from "@ui/shared/page-link";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { withCode } from "./reports-logic";
import type { Explorer, Workspace } from "./reports-types";
import { concentrationWarning, EXPLORER, explorerPath, NOBODY, PARTIES, partyRows, type PartySide } from "./trend-explorer-logic";

export function PartiesTab({ account, ws, currency, classId }: { account: PageAccount; ws: Workspace | null; currency: string; classId: string | null }) {
  return (
    <div className="vek-rp-columns">
      <Parties account={account} ws={ws} currency={currency} classId={classId} side="income" />
      <Parties account={account} ws={ws} currency={currency} classId={classId} side="expense" />
    </div>
  );
}

function Parties({ account, ws, currency: c, classId, side }: { account: PageAccount; ws: Workspace | null; currency: string; classId: string | null; side: PartySide }) {
  // nothing is asked before the statements give the period: without it the answer is all-time
  const d = useBusinessData<Explorer>(account, ws ? explorerPath({ from: ws.period_start, to: ws.period_end, classId, group: "counterparty", side }) : null);
  const answer = d.data && Array.isArray(d.data.rows) ? d.data : null;
  const total = answer ? (side === "income" ? answer.totals.in_minor : answer.totals.out_minor) : 0;
  const rows = answer ? partyRows(answer.rows, side, total) : [];
  const warning = concentrationWarning(rows[0], side);
  const named = answer ? answer.rows.filter((r) => r.key !== "-" && (side === "income" ? r.in_minor : r.out_minor) > 0).length : 0;
  return (
    <section className="vek-rp-card" aria-label={PARTIES[side].title}>
      <div className="vek-row vek-between">
        <h3>{PARTIES[side].title}</h3>
        <PageLink href={PARTIES[side].href}>Open →</PageLink>
      </div>
      {!answer ? (
        <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? EXPLORER.adding}</p>
      ) : rows.length === 0 ? (
        <p className="vek-muted">{NOBODY}</p>
      ) : (
        <>
          {warning ? (
            <p className="vek-rp-note" role="note">
              {warning}
            </p>
          ) : null}
          <ul className="vek-plain vek-rp-top">
            {rows.map((r) => (
              <li key={r.key} className="vek-rp-party">
                <span className="vek-rp-topname">{r.label}</span>
                <span className="vek-num">{withCode(r.amount, c)}</span>
                <span className="vek-muted vek-num">{`${r.share}% · ${r.count}×`}</span>
                <span className="vek-rp-bar" aria-hidden="true">
                  <span style={{ width: `${Math.max(2, Math.min(100, r.share))}%` }} />
                </span>
              </li>
            ))}
          </ul>
          <p className="vek-muted">{`${named} named · ${withCode(total, c)} in all`}</p>
        </>
      )}
    </section>
  );
}
