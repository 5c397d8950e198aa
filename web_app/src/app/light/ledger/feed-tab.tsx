// The ledger tab: the feed with its running balance, 50 lines a page, each
// line opening its posting and details.
import { Fragment, useState } from "react";
import { contextMenuProps, copyText } from "@ui/shared/menus";
import { PageLink } from "@ui/shared/page-link";
import { navigate } from "@ui/shared/router";
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import {
  countLine,
  dayText,
  detailFacts,
  emptyFeedText,
  entryMarks,
  entryPath,
  entryTitle,
  feedRows,
  feedTotals,
  isQueued,
  isReversed,
  moneyCell,
  NOT_SENT,
  pageCount,
  pageOf,
  posting,
  rangeText,
  rowMenu,
  shortRef,
  TYPE_FILTERS,
  type FeedRow,
  type TypeFilter,
} from "./ledger-logic";
import { FEED } from "./ledger-texts";
import type { LedgerTxn } from "./ledger-types";

export interface FeedTabProps {
  rows: LedgerTxn[];
  base: string;
  names: ReadonlyMap<string, string>;
  type: TypeFilter;
  onType: (t: TypeFilter) => void;
  account: string | null;
  accountLabel: string | null;
  onClearAccount: () => void;
  search: string;
  page: number;
  onPage: (page: number) => void;
}

export function FeedTab(p: FeedTabProps) {
  const [open, setOpen] = useState<string | null>(null);
  const all = feedRows(p.rows, p.base);
  const pages = pageCount(all.length);
  const page = Math.min(p.page, pages);
  const shown = pageOf(all, page);
  const totals = feedTotals(p.rows, p.base);
  const toggle = (id: string) => setOpen((o) => (o === id ? null : id));

  return (
    <section className="vek-lg-tab" aria-label={FEED.label}>
      <div className="vek-row vek-wrap">
        <div className="vek-kit-tabs" role="group" aria-label={FEED.type}>
          {TYPE_FILTERS.map((f) => (
            <button key={f.key} type="button" className="vek-kit-tab" aria-pressed={p.type === f.key} onClick={() => p.onType(f.key)}>
              {f.label}
            </button>
          ))}
        </div>
        {p.account ? (
          <span className="vek-lg-chip">
            {p.accountLabel}
            <button type="button" aria-label={FEED.clearAccount} title={FEED.clearAccount} onClick={p.onClearAccount}>
              {FEED.clearMark}
            </button>
          </span>
        ) : null}
        <span className="vek-muted">{countLine(p.rows.length)}</span>
      </div>
      {all.length === 0 ? (
        <p className="vek-lg-empty">{emptyFeedText(p.search)}</p>
      ) : (
        <table className="vek-lg-table">
          <thead>
            <tr>
              <th>{FEED.date}</th>
              <th>{FEED.entry}</th>
              <th>{FEED.account}</th>
              <th>{FEED.category}</th>
              <th className="vek-num">{FEED.moneyIn}</th>
              <th className="vek-num">{FEED.moneyOut}</th>
              <th className="vek-num">{FEED.balance(p.base)}</th>
            </tr>
          </thead>
          <tbody>
            {shown.map((row) => (
              <Fragment key={row.t.id}>
                <FeedLine row={row} base={p.base} names={p.names} open={open === row.t.id} onToggle={() => toggle(row.t.id)} />
                {open === row.t.id ? <Details t={row.t} base={p.base} names={p.names} /> : null}
              </Fragment>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <td colSpan={7}>
                <span>{FEED.totalIn(formatMoneyMinor(totals.inMinor, p.base))}</span>
                <span>{FEED.totalOut(formatMoneyMinor(totals.outMinor, p.base))}</span>
                <span>{FEED.totalNet(formatMoneyMinor(totals.net, p.base))}</span>
              </td>
            </tr>
          </tfoot>
        </table>
      )}
      {all.length > 0 ? (
        <nav className="vek-kit-pager" aria-label={FEED.pages}>
          <span>{rangeText(page, all.length)}</span>
          <button type="button" disabled={page <= 1} onClick={() => p.onPage(page - 1)}>
            {FEED.newer}
          </button>
          <button type="button" disabled={page >= pages} onClick={() => p.onPage(page + 1)}>
            {FEED.older}
          </button>
        </nav>
      ) : null}
    </section>
  );
}

function FeedLine({ row, base, names, open, onToggle }: { row: FeedRow; base: string; names: ReadonlyMap<string, string>; open: boolean; onToggle: () => void }) {
  const t = row.t;
  const menu = rowMenu(t, open, { go: (path) => navigate(path), toggle: onToggle, copy: (text) => void copyText(text).catch(() => {}) });
  const amount = moneyCell(t.amount_minor, t.currency, base);
  return (
    // A table row cannot say it is expanded: its title is the button that does.
    <tr data-entry="" className={isReversed(t) ? "vek-lg-void" : undefined} onClick={onToggle} {...contextMenuProps(menu, entryTitle(t))}>
      <td>{dayText(t.occurred_at)}</td>
      <td>
        <button
          type="button"
          className="vek-lg-title"
          aria-expanded={open}
          onClick={(e) => {
            e.stopPropagation();
            onToggle();
          }}
        >
          {entryTitle(t)}
        </button>
        <div className="vek-muted">
          {t.counterparty_name ? <span className="vek-lg-who-line">{t.counterparty_name}</span> : null}
          {entryMarks(t).map((m) => (
            <span key={m} className={m === NOT_SENT ? "vek-lg-mark vek-lg-wait" : "vek-lg-mark"}>
              {m}
            </span>
          ))}
        </div>
      </td>
      <td>{(t.money_location_id && names.get(t.money_location_id)) || t.money_location_id || "—"}</td>
      <td>{wordsForCode(t.category_code)}</td>
      <td className="vek-num">{t.type === "income" ? amount : ""}</td>
      <td className="vek-num">{t.type === "expense" ? amount : ""}</td>
      <td className={`vek-num${row.balance < 0 ? " vek-lg-neg" : ""}`}>{moneyCell(row.balance, base, base)}</td>
    </tr>
  );
}

function Details({ t, base, names }: { t: LedgerTxn; base: string; names: ReadonlyMap<string, string> }) {
  return (
    <tr className="vek-lg-details">
      <td colSpan={7}>
        <div className="vek-lg-detail-grid">
          <div>
            <h3>{FEED.posting}</h3>
            <table className="vek-lg-posting">
              <thead>
                <tr>
                  <th>{FEED.account}</th>
                  <th className="vek-num">{FEED.debit}</th>
                  <th className="vek-num">{FEED.credit}</th>
                </tr>
              </thead>
              <tbody>
                {posting(t, names, base).map((l) => (
                  <tr key={l.account + l.debit}>
                    <td>{l.account}</td>
                    <td className="vek-num">{l.debit}</td>
                    <td className="vek-num">{l.credit}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <dl className="vek-lg-facts">
            {detailFacts(t, base).map(([k, v]) => (
              <Fragment key={k}>
                <dt>{k}</dt>
                <dd>{v}</dd>
              </Fragment>
            ))}
          </dl>
        </div>
        <div className="vek-row">
          {isQueued(t) ? null : <PageLink href={entryPath(t.id)}>{FEED.openEntry}</PageLink>}
          <span className="vek-muted">{FEED.ref(shortRef(t.id))}</span>
        </div>
      </td>
    </tr>
  );
}
