// The general ledger: the latest 500 transactions read once and analysed here
// (feed with running balance and postings, contacts, profit and loss, accounts).
import { useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { PageHeader } from "@web/lib/page-frame/frame";
import { formatMoneyCompact, formatMoneyMinor } from "@web/lib/page-helpers";
import { BALANCES_PATH, listOf, useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs, ListToolbar, SearchBox, useDebouncedSearch } from "@web/lib/page-kit/list-toolbar";
import { AccountsTab } from "./accounts-tab";
import { ContactsTab } from "./contacts-tab";
import { FeedTab } from "./feed-tab";
import {
  baseCurrencyOf,
  buildContacts,
  contactSummary,
  CSV_MEDIA_TYPE,
  csvFileName,
  figures,
  filterFeed,
  fxNote,
  inPeriod,
  ledgerCsv,
  LIST_PATH,
  locationNames,
  matchesSearch,
  netCardNote,
  PERIODS,
  signed,
  TABS,
  type PeriodKey,
  type TabKey,
  type TypeFilter,
} from "./ledger-logic";
import { PAGE } from "./ledger-texts";
import type { BalancesAnswer, LedgerLocation, LedgerTxn } from "./ledger-types";
import { PnlTab } from "./pnl-tab";
import "./ledger.css";

// The ledger takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function LedgerPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const base = baseCurrencyOf(auth.session?.active_business);
  const list = useBusinessData<unknown>(auth, LIST_PATH);
  const balances = useBusinessData<BalancesAnswer>(auth, BALANCES_PATH);
  const [period, setPeriod] = useState<PeriodKey>("30");
  const [tab, setTab] = useState<TabKey>("ledger");
  const [type, setType] = useState<TypeFilter>("all");
  const [account, setAccount] = useState<string | null>(null);
  const [page, setPage] = useState(1);
  const search = useDebouncedSearch(() => setPage(1));
  const searchRef = useRef<HTMLInputElement>(null);
  usePageKeys({ search: searchRef });

  const entries = listOf<LedgerTxn>(list.data);
  const locations: LedgerLocation[] = balances.data?.locations ?? [];
  const names = locationNames(locations);
  const inRange = inPeriod(entries, period, new Date());
  const fig = figures(inRange, base);
  const contacts = buildContacts(inRange, base);
  const people = contactSummary(contacts);
  const feed = filterFeed(inRange, { type, account, search: search.applied });
  // the account chip belongs to the Ledger tab: P&L and Accounts see every account
  const searched = inRange.filter((t) => matchesSearch(t, search.applied));
  const note = fxNote(inRange, base);

  if (!auth.token) return null;
  if (!auth.session || (list.data === null && list.isLoading)) {
    return (
      <PageHeader title={PAGE.title} subtitle={PAGE.loadingSubtitle}>
        {!auth.session && auth.error && !auth.isLoading ? (
          <p role="alert" className="vek-lg-neg">
            {auth.error}
          </p>
        ) : (
          <p className="vek-muted">{PAGE.loading}</p>
        )}
      </PageHeader>
    );
  }

  const move = (next: () => void) => {
    next();
    setPage(1);
  };
  const exportCsv = () => downloadText(ledgerCsv(feed, names, base), csvFileName(new Date()), CSV_MEDIA_TYPE);
  const showAccount = (id: string) => {
    setAccount(id);
    setTab("ledger");
    setPage(1);
  };

  return (
    <PageHeader
      title={PAGE.title}
      subtitle={PAGE.subtitle}
      eyebrow={PAGE.eyebrow}
      stats={
        <dl>
          <dt>{PAGE.income}</dt>
          <dd>{formatMoneyCompact(fig.income, base)}</dd>
          <dt>{PAGE.expense}</dt>
          <dd>{formatMoneyCompact(fig.expense, base)}</dd>
          <dt>{PAGE.net}</dt>
          <dd>{formatMoneyCompact(fig.net, base)}</dd>
          <dt>{PAGE.margin}</dt>
          <dd>{PAGE.percent(fig.margin)}</dd>
        </dl>
      }
    >
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={PAGE.loadWhat} />
      <div className="vek-lg-periods" role="group" aria-label={PAGE.period}>
        {PERIODS.map((p) => (
          <button key={p.key} type="button" aria-pressed={period === p.key} className={period === p.key ? "vek-lg-on" : undefined} onClick={() => move(() => setPeriod(p.key))}>
            {p.label}
          </button>
        ))}
      </div>
      <div className="vek-lg-cards">
        <section className="vek-lg-card">
          <h2>{PAGE.moneyIn}</h2>
          <strong>{formatMoneyMinor(fig.income, base)}</strong>
          <span>{PAGE.entryCount(fig.incomeCount)}</span>
        </section>
        <section className="vek-lg-card">
          <h2>{PAGE.moneyOut}</h2>
          <strong>{formatMoneyMinor(fig.expense, base)}</strong>
          <span>{PAGE.entryCount(fig.expenseCount)}</span>
        </section>
        <section className="vek-lg-card">
          <h2>{PAGE.net}</h2>
          <strong className={fig.net < 0 ? "vek-lg-neg" : undefined}>{signed(fig.net, base)}</strong>
          <span>{netCardNote(fig)}</span>
        </section>
        <section className="vek-lg-card">
          <h2>{PAGE.people}</h2>
          <strong>{contacts.length}</strong>
          <span>{PAGE.peopleLine(people.customers, people.suppliers)}</span>
        </section>
      </div>
      {note ? <p className="vek-lg-note">{note}</p> : null}
      <ListToolbar>
        <ListTabs tabs={TABS} value={tab} onChange={setTab} />
        <SearchBox label={PAGE.search} value={search.typed} onChange={search.setTyped} inputRef={searchRef} />
        <button type="button" disabled={feed.length === 0} onClick={exportCsv}>
          {PAGE.csv}
        </button>
      </ListToolbar>
      {tab === "ledger" ? (
        <FeedTab
          rows={feed}
          base={base}
          names={names}
          type={type}
          onType={(t) => move(() => setType(t))}
          account={account}
          accountLabel={account ? (names.get(account) ?? account) : null}
          onClearAccount={() => move(() => setAccount(null))}
          search={search.applied}
          page={page}
          onPage={setPage}
        />
      ) : tab === "contacts" ? (
        <ContactsTab contacts={contacts} summary={people} search={search.applied} base={base} />
      ) : tab === "pnl" ? (
        <PnlTab entries={searched} base={base} figures={fig} />
      ) : (
        <AccountsTab entries={searched} locations={locations} base={base} onView={showAccount} />
      )}
    </PageHeader>
  );
}
