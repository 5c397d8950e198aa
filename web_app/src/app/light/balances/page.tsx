// The balances page: what each money location holds, what moved through it
// over a period, and one account's entries beside the list.
import { useState } from "react";
import { apiRequest } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { buildDocumentHtml } from "@ui/printable/document";
import { LoadError } from "@ui/shared/widgets";
import { exportCsv } from "@web/lib/page-kit/list";
import { PageHeader } from "@web/lib/page-frame/frame";
import { DateRangeFilter } from "@web/lib/date-range-filter";
import { presetRange, type DateRange } from "@web/lib/date-range";
import { BUSINESS_PATH, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { TransferDialog } from "@web/lib/money-transfer/transfer";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { AccountPanel } from "./account-panel";
import {
  accountsOf,
  balanceRows,
  balancesDocument,
  BALANCES_PATH,
  csvFileName,
  CSV_HEADER,
  csvRows,
  currencyTotals,
  kindText,
  LOAD_WHAT,
  moneyText,
  movedText,
  movementPath,
  NO_ACCOUNTS,
  PREPARING,
  RANGE_CAPTION,
  shortDay,
  subtitle,
  type BalancesAnswer,
  type Movement,
} from "./balances-logic";
import "./balances.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { isRecordAnswer } from "@web/lib/page-kit/answer";

// This page reads no keys of its own from its address.
export const ENTRY_KEYS = [] as const;

export default function BalancesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [range, setRange] = useState<DateRange>(() => presetRange(30));
  const [openId, setOpenId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [moving, setMoving] = useState(false);
  const balances = useBusinessData<BalancesAnswer>(auth, BALANCES_PATH, { accept: isRecordAnswer });
  const movement = useBusinessData<Movement[]>(auth, movementPath(range));

  if (!auth.token) return null;
  // null until the balances are known (a failed load says so in its banner)
  const accounts = balances.data ? accountsOf(balances.data) : null;
  const rows = balanceRows(accounts ?? [], Array.isArray(movement.data) ? movement.data : null);
  const totals = currencyTotals(accounts ?? []);
  const opened = rows.find((r) => r.id === openId) ?? null;
  const failed = balances.error ? balances : movement.error ? movement : null;

  const exportBalances = () => exportCsv(csvFileName(new Date()), CSV_HEADER, csvRows(rows));

  const print = () => {
    setError(null);
    const win = openPreparedPrint(PREPARING);
    if (!win) {
      setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    // What is on screen now is what prints.
    const shown = rows;
    const shownRange = range;
    void apiRequest<BusinessRecord>(BUSINESS_PATH)
      .catch(() => null)
      .then((business) => win.show(buildDocumentHtml(balancesDocument(shown, shownRange, business, new Date()))));
  };

  const moved = (text: string) => {
    setMoving(false);
    balances.reload();
    movement.reload();
    showNotice(text);
  };

  return (
    <PageHeader
      actions={moving ? [] : [{ label: "Transfer", icon: "transfer", onClick: () => setMoving(true) }]}
      title="Balances"
      subtitle={accounts === null && balances.error ? undefined : subtitle(accounts)}>
      <div className="vek-bal-bar">
        <div className="vek-bal-totals">
          {totals.map((t) => (
            <div key={t.currency} className="vek-bal-total">
              <span>{t.label}</span>
              <strong className={t.total_minor < 0 ? "vek-bal-neg" : undefined}>{moneyText(t.total_minor, t.currency)}</strong>
            </div>
          ))}
        </div>
        <div className="vek-row">
          <button type="button" disabled={rows.length === 0} onClick={print}>
            Print
          </button>
          <button type="button" disabled={rows.length === 0} onClick={exportBalances}>
            Export CSV
          </button>
        </div>
      </div>
      {failed ? <LoadError error={failed.error} isAuthError={failed.isAuthError} onRetry={failed.reload} stale={failed.data !== null} what={LOAD_WHAT} /> : null}
      {error ? <p className="vek-bal-error" role="alert">{error}</p> : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      <div className="vek-row vek-wrap">
        <DateRangeFilter value={range} onChange={setRange} />
        <span className="vek-muted">{RANGE_CAPTION}</span>
      </div>
      <div className="vek-bal-body">
        {accounts === null && balances.error ? null : accounts !== null && accounts.length === 0 ? (
          <div className="vek-bal-empty">{NO_ACCOUNTS}</div>
        ) : (
          <table className="vek-bal-table">
            <thead>
              <tr>
                <th>Account</th>
                <th>Kind</th>
                <th className="vek-num">In</th>
                <th className="vek-num">Out</th>
                <th className="vek-num">Balance</th>
                <th>Last moved</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <tr
                  key={r.id}
                  tabIndex={0}
                  className={r.id === openId ? "vek-bal-on" : undefined}
                  onClick={() => setOpenId(r.id)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") setOpenId(r.id);
                  }}
                >
                  <td>{r.label}</td>
                  <td>{kindText(r.type)}</td>
                  <td className="vek-num">{movedText(r.movement?.in_minor, r.currency)}</td>
                  <td className="vek-num">{movedText(r.movement?.out_minor, r.currency)}</td>
                  <td className={`vek-num${r.balance_minor < 0 ? " vek-bal-neg" : ""}`}>{moneyText(r.balance_minor, r.currency)}</td>
                  <td>{r.movement?.last_at ? shortDay(r.movement.last_at) : "—"}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
        {opened ? <AccountPanel key={`${opened.id}:${range.preset}:${range.from ?? ""}:${range.to ?? ""}`} account={auth} location={opened} range={range} onClose={() => setOpenId(null)} /> : null}
      </div>
      {moving ? <TransferDialog account={auth} onClose={() => setMoving(false)} onMoved={moved} /> : null}
    </PageHeader>
  );
}
