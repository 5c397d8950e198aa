// The locations page: the money locations every transaction belongs to, with
// their balances and activity, and the business's income and expense
// categories on a second tab.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useExchangeRates } from "@web/lib/page-frame/fx";
import { usePageData } from "@web/lib/page-frame/page-data";
import { ImportButton } from "@web/lib/import/import-button";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { AccountsTable } from "./accounts-table";
import { CategoriesTab } from "./categories-tab";
import { baseCurrencyOf, CATEGORIES_PATH, figures, kindCounts, KINDS, OVERVIEW_PATH, TEXTS, type Kind, type Overview, type TxCategory } from "./locations-logic";
import { NewLocation } from "./new-location";
import "./locations.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

type Tab = "accounts" | "categories";

export default function LocationsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const [tab, setTab] = useState<Tab>("accounts");
  const overview = usePageData<Overview>(token && scope ? OVERVIEW_PATH : null, token, { scope });
  const categories = usePageData<TxCategory[]>(token && scope && tab === "categories" ? CATEGORIES_PATH : null, token, { scope });
  const fx = useExchangeRates(token);
  const [kind, setKind] = useState<Kind | null>(null);
  const [adding, setAdding] = useState(false);
  const [openId, setOpenId] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [error, setError] = useState<string | null>(null);
  if (!token) return null;

  // A failed load shows the empty state.
  const all = overview.data?.locations ?? [];
  const base = baseCurrencyOf(overview.data);
  const counts = kindCounts(all);
  const rows = kind ? all.filter((l) => l.type === kind) : all;
  const done = () => {
    setOpenId(null);
    overview.reload();
  };

  return (
    <PageHeader title={TEXTS.title} subtitle={TEXTS.subtitle}>
      <div>
        <div className="vek-kit-tabs" role="tablist">
          {(["accounts", "categories"] as const).map((t) => (
            <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={tab === t} onClick={() => setTab(t)}>
              {t === "accounts" ? TEXTS.accounts : TEXTS.categories}
            </button>
          ))}
        </div>
      </div>
      <PageMessages error={error} notice={notice} faded={faded} errorClass="vek-loc-error" />
      {tab === "categories" ? (
        <CategoriesTab categories={categories.data ? listOf<TxCategory>(categories.data) : null} loading={categories.isLoading} onChanged={categories.reload} />
      ) : (
        <>
          <div className="vek-loc-toolbar">
            <div className="vek-loc-chips" role="group" aria-label="Kind">
              <button type="button" aria-pressed={kind === null} onClick={() => setKind(null)}>
                {TEXTS.all}
              </button>
              {KINDS.map((k) => (
                <button key={k.type} type="button" aria-pressed={kind === k.type} onClick={() => setKind(k.type)}>
                  {k.label}
                  {counts[k.type] ? <span className="vek-kit-count"> {counts[k.type]}</span> : null}
                </button>
              ))}
            </div>
            <div className="vek-loc-actions">
              <ImportButton type="money_locations" currency={base} label={TEXTS.importBalances} onImported={overview.reload} onError={setError} />
              <button type="button" className="vek-primary" onClick={() => setAdding((a) => !a)}>
                {adding ? TEXTS.cancel : TEXTS.add}
              </button>
            </div>
          </div>
          {adding ? (
            <NewLocation
              onCreated={() => {
                setAdding(false);
                overview.reload();
              }}
            />
          ) : null}
          <dl className="vek-loc-figures">
            {figures(all, base).map((f) => (
              <div key={f.label} className="vek-loc-card">
                <dt>{f.label}</dt>
                <dd>{f.value}</dd>
                {f.note ? <dd className="vek-figure-note vek-muted">{f.note}</dd> : null}
              </div>
            ))}
          </dl>
          {!overview.data && overview.isLoading ? <p className="vek-muted">{TEXTS.loading}</p> : null}
          {(overview.data || !overview.isLoading) && rows.length === 0 ? (
            all.length > 0 ? (
              <p className="vek-loc-empty">{TEXTS.noneOfKind}</p>
            ) : (
              <div className="vek-loc-empty">
                <strong>{TEXTS.noLocations}</strong>
                <p className="vek-muted">{TEXTS.noLocationsHint}</p>
              </div>
            )
          ) : null}
          {rows.length > 0 ? (
            <AccountsTable rows={rows} base={base} stale={fx.isStale} openId={openId} onOpen={setOpenId} onDone={done} onReload={overview.reload} onNotice={showNotice} />
          ) : null}
        </>
      )}
    </PageHeader>
  );
}
