// One account beside the balances: what it holds, what moved in the period
// and the entries behind it, fifty at a time.
import { useState } from "react";
import { TEXT_OFFLINE_NOT_OPENED } from "@ui/api/errors";
import { PageLink } from "@ui/shared/page-link";
import type { DateRange } from "@web/lib/date-range";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import {
  accountSheetPath,
  entriesText,
  entryAmount,
  entryLine,
  entryTitle,
  isAccountPage,
  LOADING,
  moneyText,
  PANEL_EMPTY,
  panelSubtitle,
  transactionHref,
  type BalanceLocation,
  type SheetPage,
} from "./balances-logic";

export function AccountPanel({ account, location, range, onClose }: { account: PageAccount; location: BalanceLocation; range: DateRange; onClose: () => void }) {
  const [page, setPage] = useState(1);
  const first = useBusinessData<SheetPage>(account, accountSheetPath(location, 1, range));
  // the first page's answer gives the figures; a later page only its entries
  const later = useBusinessData<SheetPage>(account, page > 1 ? accountSheetPath(location, page, range) : null);
  const shown = page > 1 ? later : first;
  // Offline, the kept copy may be another account's list (the nearest one
  // kept); it is never shown as this account's.
  const mine = (p: SheetPage | null) => (p && isAccountPage(p, location.id) ? p : null);
  const head = mine(first.data);
  const list = mine(shown.data);
  const notKept = !list && shown.data !== null;
  const pages = Math.max(1, list?.total_pages ?? 1);
  return (
    <SidePanel label={location.label} title={location.label} subtitle={panelSubtitle(location, range)} onClose={onClose} className="vek-bal-panel">
      <div className="vek-bal-held">{moneyText(location.balance_minor, location.currency)}</div>
      {head ? (
        <div className="vek-row vek-wrap vek-muted">
          <span>In</span>
          <span>{moneyText(head.totals?.in_minor ?? 0, location.currency)}</span>
          <span>·</span>
          <span>Out</span>
          <span>{moneyText(head.totals?.out_minor ?? 0, location.currency)}</span>
          <span>·</span>
          <span>{entriesText(head.total_count)}</span>
        </div>
      ) : null}
      <h3 className="vek-bal-h3">What moved</h3>
      {shown.error && !list ? <p className="vek-bal-error">{shown.error}</p> : null}
      {notKept ? <p className="vek-muted">{TEXT_OFFLINE_NOT_OPENED}</p> : null}
      {!list ? (
        shown.error || notKept ? null : <p className="vek-muted">{LOADING}</p>
      ) : list.items.length === 0 ? (
        <p className="vek-muted">{PANEL_EMPTY}</p>
      ) : (
        <ul className="vek-plain vek-bal-entries">
          {list.items.map((e) => (
            <li key={e.id} className={e.is_nullified ? "vek-bal-void" : undefined}>
              <PageLink href={transactionHref(e.id)} className="vek-bal-entry">
                <span className="vek-bal-entry-main">
                  <span>{entryTitle(e)}</span>
                  <span className="vek-muted">{entryLine(e)}</span>
                </span>
                <span className={e.type === "expense" ? "vek-bal-out" : "vek-bal-in"}>{entryAmount(e)}</span>
              </PageLink>
            </li>
          ))}
        </ul>
      )}
      {pages > 1 ? (
        <nav className="vek-row vek-between" aria-label="Entry pages">
          <button type="button" disabled={page <= 1} onClick={() => setPage((p) => p - 1)}>
            ‹ Newer
          </button>
          <span className="vek-muted">{`Page ${page} of ${pages}`}</span>
          <button type="button" disabled={page >= pages} onClick={() => setPage((p) => p + 1)}>
            Older ›
          </button>
        </nav>
      ) : null}
      <footer className="vek-row vek-between vek-bal-links">
        <PageLink href="/light/money">All transactions</PageLink>
        <PageLink href="/light/reconciliation">Reconcile</PageLink>
      </footer>
    </SidePanel>
  );
}
