// The credit book: who owes what, for how long and against which limit, each
// customer's ledger, and the entries that move it.
import { Fragment, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { useImporter } from "@web/lib/import/import-button";
import { listOf, useBusiness, useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs, ListToolbar, SearchBox, useDebouncedSearch } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { AccountRow } from "./account-row";
import { BOOK_PATH, creditCustomerOf, ledgerPath } from "./api";
import { emptyTexts, isOwing, listed, pageCurrency, SORTS, tabsWithCounts, type Bucket, type Sort, type Tab } from "./credit-logic";
import { askWendari, exportBook, printBook } from "./credit-output";
import type { PaidReceipt } from "./credit-printables";
import { ACTIONS, LIST, LOAD_WHAT, TITLE } from "./credit-texts";
import type { CreditAccount, CreditEntry, CreditLedger, EntryType } from "./credit-types";
import { CustomerPanel } from "./customer-panel";
import { EntryDialog, type DialogStart } from "./entry-dialog";
import { PaymentBanner } from "./payment-banner";
import { Ageing, SummaryCards } from "./summary";
import "./credit.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { text } from "@web/lib/page-kit/answer";

// `open` (a customer's id) is common to every page; the credit book has no keys of its own.
export const ENTRY_KEYS = [] as const;

export default function CreditBookPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const book = useBusinessData<unknown>(auth, auth.token ? BOOK_PATH : null);
  const business = useBusiness(auth).data;
  const accounts = listOf<CreditAccount>(book.data);
  const base = ((auth.session?.active_business ?? null) as { base_currency?: string } | null)?.base_currency;
  const currency = pageCurrency(accounts, business?.base_currency || base);

  const [tab, setTab] = useState<Tab>("owing");
  const [bucket, setBucket] = useState<Bucket | null>(null);
  const [sort, setSort] = useState<Sort>("owed");
  const search = useDebouncedSearch(() => {});
  const searchRef = useRef<HTMLInputElement>(null);
  const [expanded, setExpanded] = useState<string | null>(null);
  const [dialog, setDialog] = useState<DialogStart | null>(null);
  const [paid, setPaid] = useState<PaidReceipt | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const waiting = useWaitingIds(auth.token, creditCustomerOf);
  const ledger = useBusinessData<CreditLedger>(auth, expanded ? ledgerPath(expanded) : null);
  const importer = useImporter({ type: "credit", currency, onImported: book.reload, onError: setError });

  // The first list that shows nobody owing opens on "All", once.
  const [firstSeen, setFirstSeen] = useState(false);
  if (!firstSeen && book.data !== null) {
    setFirstSeen(true);
    if (!accounts.some(isOwing)) setTab("all");
  }

  useHandOff(
    (query) => {
      const open = query.get("open");
      if (open) {
        setTab("all");
        setBucket(null);
        setExpanded(open);
      }
      return true;
    },
    { keys: ENTRY_KEYS },
  );

  const startEntry = (type: EntryType, edit: CreditEntry | null = null) => setDialog({ type, customerId: expanded, edit });
  usePageKeys({ search: searchRef, onNew: () => startEntry("credit") });

  if (!auth.token) return null;
  const shown = listed(accounts, { tab, bucket, search: search.applied, sort });
  const reload = () => {
    book.reload();
    ledger.reload();
  };
  const pickTab = (t: Tab) => {
    setTab(t);
    setBucket(null);
  };
  const actions = [
    { label: ACTIONS.ask, icon: "spark" as const, onClick: askWendari },
    { label: ACTIONS.import, icon: "upload" as const, onClick: () => void importer.start(), disabled: importer.opening },
    { label: ACTIONS.give, icon: "plus" as const, primary: true, onClick: () => startEntry("credit") },
    { label: ACTIONS.pay, icon: "moneyIn" as const, onClick: () => startEntry("payment") },
    ...(accounts.length > 0
      ? [
          { label: ACTIONS.print, icon: "print" as const, onClick: () => printBook(shown, currency, business) },
          { label: ACTIONS.csv, icon: "download" as const, onClick: () => exportBook(shown) },
        ]
      : []),
  ];
  const firstLoading = book.data === null && book.isLoading;
  const empty = emptyTexts(search.applied !== "", tab, accounts.length > 0);

  return (
    <PageHeader title={TITLE} actions={actions}>
      <LoadError error={book.error} isAuthError={book.isAuthError} onRetry={book.reload} stale={book.data !== null} what={LOAD_WHAT} />
      {error ? (
        <p className="vek-cb-error" role="alert">
          {error}{" "}
          <button type="button" aria-label="Dismiss the error" onClick={() => setError(null)}>
            ×
          </button>
        </p>
      ) : null}
      <NoticeLine notice={notice} faded={faded} className="vek-muted" />
      {paid ? <PaymentBanner paid={paid} business={business} onDismiss={() => setPaid(null)} /> : null}
      <SummaryCards accounts={accounts} currency={currency} onPick={pickTab} />
      {accounts.some(isOwing) ? (
        <Ageing accounts={accounts} currency={currency} bucket={bucket} onPick={(b) => (setBucket(b), b ? setTab("owing") : undefined)} />
      ) : null}
      <div className="vek-cb-toolbar">
        <ListToolbar>
          <ListTabs tabs={tabsWithCounts(accounts)} value={tab} onChange={pickTab} />
          <SearchBox label={LIST.search} value={search.typed} onChange={search.setTyped} inputRef={searchRef} />
          <select aria-label={LIST.sortLabel} className="vek-kit-select" value={sort} onChange={(e) => setSort(e.target.value as Sort)}>
            {SORTS.map((s) => (
              <option key={s.key} value={s.key}>
                {s.label}
              </option>
            ))}
          </select>
        </ListToolbar>
      </div>
      <div className="vek-cb-list">
        {firstLoading ? (
          [0, 1, 2, 3].map((i) => <div key={i} className="vek-cb-row-card vek-cb-placeholder" aria-hidden="true" />)
        ) : shown.length === 0 && !book.error ? (
          <div className="vek-cb-empty">
            <strong>{empty.title}</strong>
            <p>{empty.detail}</p>
            <button type="button" className="vek-primary" onClick={() => startEntry("credit")}>
              {ACTIONS.give}
            </button>
          </div>
        ) : (
          shown.map((a) => (
            <Fragment key={a.customer_id}>
              <AccountRow
                a={a}
                open={expanded === a.customer_id}
                waiting={waiting.has(a.customer_id) || text(a.customer_id).startsWith("local-")}
                business={business}
                onToggle={() => setExpanded((x) => (x === a.customer_id ? null : a.customer_id))}
                onEntry={(type) => setDialog({ type, customerId: a.customer_id, edit: null })}
              />
              {expanded === a.customer_id ? (
                <CustomerPanel account={a} ledger={ledger} business={business} onEntry={startEntry} onChanged={reload} onError={setError} />
              ) : null}
            </Fragment>
          ))
        )}
      </div>
      {importer.wizard}
      {dialog ? (
        <EntryDialog
          start={dialog}
          accounts={accounts}
          account={auth}
          pageCur={currency}
          onClose={() => setDialog(null)}
          onError={setError}
          onSaved={(s) => {
            setDialog(null);
            setExpanded(s.customerId);
            if (s.payment) setPaid(s.payment);
            showNotice(s.notice);
            reload();
          }}
        />
      ) : null}
    </PageHeader>
  );
}
