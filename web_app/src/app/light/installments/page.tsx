// The installments page: agreed totals paid off in pieces, both ways, with
// their summary, the list, and the dialogs that create and look after them.
import { useEffect, useRef, useState } from "react";
import { readCachedApiData, subscribeToCachedApiData } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { buildDocumentHtml } from "@ui/printable/document";
import { printDocument } from "@ui/printable/print";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { whatsappShareLink } from "@web/lib/page-helpers";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { BUSINESS_PATH, listOf, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { ListTabs, ListToolbar, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { noticeLine } from "@web/lib/page-kit/notice-line";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { getArrangement, LIST_PATH } from "./api";
import { ArrangementDialog } from "./arrangement-dialog";
import { EmailDialog } from "./email-dialog";
import type { Arrangement, Direction } from "./installment-types";
import {
  arrangementIdOfPath,
  balanceText,
  csvFileName,
  CSV_TYPE_INSTALLMENTS,
  installmentsCsv,
  NO_FILTER,
  pageCurrency,
  STATUS_TABS,
  summaryCards,
  tabCounts,
  tabLabel,
  visibleArrangements,
  type DirectionFilter,
  type ListFilter,
  type SortKey,
} from "./installments-logic";
import { DIRECTION_FILTERS, PAGE as P, SORTS } from "./installments-texts";
import { NewArrangementDialog } from "./new-arrangement";
import { ArrangementRow } from "./row";
import { statementDocument } from "./statement";
import { SummaryCards } from "./summary-cards";
import "./installments.css";
import { text } from "@web/lib/page-kit/answer";

// `direction` picks the side a new arrangement starts on; `new=1` opens the form.
export const ENTRY_KEYS = ["direction", "new"] as const;

// The business as the warm-up kept it: this page asks for it no more. Read
// at each render (the kept copy is keyed by the account and its business).
function useCachedBusiness(token: string | null): BusinessRecord | null {
  const [, bump] = useState(0);
  useEffect(() => subscribeToCachedApiData(BUSINESS_PATH, () => bump((n) => n + 1)), []);
  const business = token ? readCachedApiData(token, BUSINESS_PATH) : null;
  return business && typeof business === "object" ? (business as BusinessRecord) : null;
}

interface Opened {
  id: string;
  editing: boolean;
}

export default function InstallmentsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const sessionBiz = (auth.session?.active_business ?? null) as { id?: string; name?: string; base_currency?: string } | null;
  const list = useBusinessData<unknown>(auth, LIST_PATH);
  const arrangements = listOf<Arrangement>(list.data);
  const cached = useCachedBusiness(token);
  const businessName = cached?.name || sessionBiz?.name || "This business";
  const currency = pageCurrency(cached?.base_currency, arrangements, sessionBiz?.base_currency);
  const waiting = useWaitingIds(token, arrangementIdOfPath);

  const [filter, setFilter] = useState<ListFilter>(NO_FILTER);
  const searchRef = useRef<HTMLInputElement>(null);
  const [creating, setCreating] = useState<Direction | null>(null);
  const [startDirection, setStartDirection] = useState<Direction>("income");
  const [opened, setOpened] = useState<Opened | null>(null);
  const [emailing, setEmailing] = useState<Arrangement | null>(null);
  const [preparing, setPreparing] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const shownNotice = noticeLine(notice, faded);
  const [error, setError] = useState<string | null>(null);

  useHandOff((q) => {
    const d = q.get("direction");
    const direction: Direction = d === "expense" ? "expense" : "income";
    if (d === "income" || d === "expense") setStartDirection(direction);
    if (q.get("new") === "1") setCreating(direction);
    return true;
  }, { keys: ENTRY_KEYS });

  const newArrangement = (d: Direction = startDirection) => {
    setError(null);
    setCreating(d);
  };
  usePageKeys({ search: searchRef, onNew: () => newArrangement() });

  if (!token) return null;

  const visible = visibleArrangements(arrangements, filter);
  const counts = tabCounts(arrangements);
  const cards = summaryCards(arrangements, currency);
  const loadingFirst = list.data === null && list.isLoading;

  const exportCsv = () => {
    if (visible.length === 0) return;
    downloadText(installmentsCsv(visible), csvFileName(new Date()), CSV_TYPE_INSTALLMENTS);
  };
  const changed = (text: string | null) => {
    setError(null);
    if (text) showNotice(text);
    list.reload();
  };
  // The window opens at the click, while the arrangement is read: opened after
  // the answer it would be blocked as a pop-up.
  const statement = async (a: Arrangement) => {
    setError(null);
    const w = openPreparedPrint(P.preparingStatement);
    if (!w) return setError(PRINT_WINDOW_BLOCKED);
    setPreparing(a.id);
    try {
      const full = await getArrangement(a.id);
      w.show(buildDocumentHtml(statementDocument(full, { name: businessName, record: cached }, new Date())));
    } catch {
      w.close();
      setError(P.statementFailed);
    } finally {
      setPreparing(null);
    }
  };
  const whatsapp = (a: Arrangement) => {
    void openWhatsApp(async () => whatsappShareLink(null, balanceText(a, businessName)));
  };

  const actions = [
    { label: P.newArrangement, icon: "plus" as const, primary: true, onClick: () => newArrangement("income") },
    ...(arrangements.length > 0 ? [{ label: P.exportCsv, icon: "download" as const, onClick: exportCsv }] : []),
  ];

  return (
    <PageHeader title={P.title} actions={actions}>
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={P.loadWhat} />
      {error ? (
        <div role="alert" className="vek-ins-alert">
          <span>{error}</span>
          <button type="button" onClick={() => setError(null)}>{P.dismiss}</button>
        </div>
      ) : null}
      {shownNotice ? (
        <div {...shownNotice.props} className="vek-ins-notice">
          <span>{shownNotice.text}</span>
          <button type="button" onClick={() => showNotice(null)}>{P.dismiss}</button>
        </div>
      ) : null}
      {list.data !== null ? (
        <SummaryCards
          cards={cards}
          overdueOnly={filter.status === "overdue"}
          onToggleOverdue={() => setFilter((f) => ({ ...f, status: f.status === "overdue" ? "all" : "overdue" }))}
        />
      ) : null}
      <div className="vek-ins-toolbar">
        <ListToolbar>
          <ListTabs
            tabs={STATUS_TABS.map((t) => ({ key: t.key, label: tabLabel(t.label, counts[t.key]) }))}
            value={filter.status}
            onChange={(status) => setFilter((f) => ({ ...f, status }))}
          />
          <select aria-label="Direction" value={filter.direction} onChange={(e) => setFilter((f) => ({ ...f, direction: e.target.value as DirectionFilter }))}>
            {DIRECTION_FILTERS.map((d) => (
              <option key={d.key} value={d.key}>{d.label}</option>
            ))}
          </select>
          <SearchBox label={P.search} value={filter.search} onChange={(search) => setFilter((f) => ({ ...f, search }))} inputRef={searchRef} />
          <select aria-label="Sort" value={filter.sort} onChange={(e) => setFilter((f) => ({ ...f, sort: e.target.value as SortKey }))}>
            {SORTS.map((s) => (
              <option key={s.key} value={s.key}>{s.label}</option>
            ))}
          </select>
          <button type="button" onClick={() => newArrangement()}>{P.plusNewArrangement}</button>
        </ListToolbar>
      </div>
      {loadingFirst ? (
        <p className="vek-ins-empty" role="status">{P.loading}</p>
      ) : list.data !== null && arrangements.length === 0 ? (
        <div className="vek-ins-empty">
          <strong>{P.noneTitle}</strong>
          <p>{P.noneDetail}</p>
          <div className="vek-ins-row-actions">
            <button type="button" className="vek-primary" onClick={() => newArrangement("income")}>{P.noneIncome}</button>
            <button type="button" onClick={() => newArrangement("expense")}>{P.noneExpense}</button>
          </div>
        </div>
      ) : list.data !== null && visible.length === 0 ? (
        <div className="vek-ins-empty">
          <strong>{P.noMatchTitle}</strong>
          <p>{P.noMatchDetail}</p>
          <button type="button" onClick={() => setFilter(NO_FILTER)}>{P.resetFilters}</button>
        </div>
      ) : (
        <ul className="vek-ins-list" aria-label="Installment arrangements">
          {visible.map((a) => (
            <ArrangementRow
              key={a.id}
              arrangement={a}
              waiting={waiting.has(a.id) || text(a.id).startsWith("local-")}
              preparing={preparing === a.id}
              onOpen={() => setOpened({ id: a.id, editing: false })}
              onEdit={() => setOpened({ id: a.id, editing: true })}
              onStatement={() => void statement(a)}
              onWhatsApp={() => whatsapp(a)}
              onEmail={() => setEmailing(a)}
            />
          ))}
        </ul>
      )}
      {creating ? (
        <NewArrangementDialog
          account={auth}
          direction={creating}
          pageCurrency={currency}
          onClose={() => setCreating(null)}
          onDone={(text, failure) => {
            setCreating(null);
            changed(text);
            if (failure) setError(failure);
          }}
        />
      ) : null}
      {opened ? (
        <ArrangementDialog
          key={opened.id}
          account={auth}
          id={opened.id}
          startEditing={opened.editing}
          waiting={waiting.has(opened.id)}
          onChanged={changed}
          onPrint={(a) => printDocument(statementDocument(a, { name: businessName, record: cached }, new Date()))}
          onClose={() => setOpened(null)}
        />
      ) : null}
      {emailing ? (
        <EmailDialog
          arrangement={emailing}
          business={businessName}
          onClose={() => setEmailing(null)}
          onSent={(text) => {
            setEmailing(null);
            showNotice(text);
          }}
        />
      ) : null}
    </PageHeader>
  );
}
