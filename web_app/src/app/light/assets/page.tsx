// The fixed-asset register: each long-term item with its cost, salvage, life
// and method, the depreciation the server works out, a monthly posting per
// asset, a breakdown by category, and the register as CSV in and out.
import { useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { downloadText } from "@web/lib/csv";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyCompact } from "@web/lib/page-helpers";
import { businessId } from "@web/lib/page-kit/data";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { usePageRole } from "@web/lib/page-kit/role";
import { runWrite } from "@web/lib/page-kit/write";
import { AddAsset } from "./add-asset";
import { postDepreciation } from "./api";
import { AssetCard } from "./asset-card";
import { CSV_MEDIA_TYPE, exportCsv, exportFileName, importingText, TEMPLATE_CSV, TEMPLATE_FILE } from "./assets-csv";
import {
  categoryChips,
  categoryChoices,
  countsLine,
  filterAssets,
  FIGURES,
  registerCurrency,
  STATUS_FILTERS,
  TEXTS,
  WORKSPACE_PATH,
  type Register,
  type StatusFilter,
} from "./assets-logic";
import { ByCategory } from "./by-category";
import { useAssetImport } from "./use-asset-import";
import "./assets.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

type Tab = "register" | "categories";

export default function AssetsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const register = usePageData<Register>(token && scope ? WORKSPACE_PATH : null, token, { scope });
  const [tab, setTab] = useState<Tab>("register");
  const [status, setStatus] = useState<StatusFilter>("active");
  const [category, setCategory] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const [adding, setAdding] = useState(false);
  const [openId, setOpenId] = useState<string | null>(null);
  const [posting, setPosting] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const fileRef = useRef<HTMLInputElement>(null);
  const r = register.data;
  const currency = registerCurrency(r);
  const imports = useAssetImport(currency, register.reload, setError);
  usePageKeys({ search: searchRef, onNew: owner ? () => setAdding(true) : undefined, escape: () => setAdding(false) });
  if (!token) return null;

  // A failed load shows zero figures and the empty register.
  const assets = r?.assets ?? [];
  const shown = filterAssets(assets, status, category, search);
  const choices = categoryChoices(assets);
  const counts = countsLine(assets);

  const post = async (id: string) => {
    if (posting) return;
    setPosting(id);
    setError(null);
    const done = await runWrite(() => postDepreciation(id), { failed: TEXTS.postFailed });
    setPosting(null);
    if (done.kind === "failed") setError(TEXTS.postFailed);
    else register.reload();
  };
  const changed = () => {
    setOpenId(null);
    register.reload();
  };

  return (
    <PageHeader title={TEXTS.title} subtitle={TEXTS.subtitle}>
      <div>
        <div className="vek-kit-tabs" role="tablist">
          {(["register", "categories"] as const).map((t) => (
            <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={tab === t} onClick={() => setTab(t)}>
              {t === "register" ? TEXTS.tabRegister : TEXTS.tabCategories}
            </button>
          ))}
        </div>
      </div>
      <dl className="vek-assets-figures">
        {FIGURES.map((f) => (
          <div key={f.key} className="vek-assets-card">
            <dt>{f.label}</dt>
            <dd>{formatMoneyCompact(r?.[f.key] ?? 0, currency)}</dd>
            <dd className="vek-figure-note vek-muted">{f.hint}</dd>
          </div>
        ))}
      </dl>
      <PageMessages error={error} notice={imports.result} errorClass="vek-assets-error" />
      {tab === "categories" ? (
        <ByCategory assets={assets} currency={currency} />
      ) : (
        <>
          <section className="vek-assets-card vek-assets-head" aria-label={TEXTS.registerHeading}>
            <div>
              <h2>{TEXTS.registerHeading}</h2>
              <strong>{assets.length === 0 ? TEXTS.firstAsset : TEXTS.understandable}</strong>
              <p className="vek-muted">{TEXTS.intro}</p>
              <p className="vek-muted">
                {counts.active} · {counts.retired}
              </p>
            </div>
            {owner ? (
              <div className="vek-assets-actions">
                <button type="button" className="vek-primary" onClick={() => setAdding((a) => !a)}>
                  {adding ? TEXTS.cancel : TEXTS.add}
                </button>
                <button type="button" disabled={imports.progress !== null} onClick={() => fileRef.current?.click()}>
                  {imports.progress ? importingText(imports.progress.done, imports.progress.total) : TEXTS.importCsv}
                </button>
                <input
                  ref={fileRef}
                  type="file"
                  accept=".csv"
                  hidden
                  aria-label="CSV file to import"
                  onChange={(e) => {
                    const file = e.target.files?.[0];
                    e.target.value = "";
                    if (file) void imports.run(file);
                  }}
                />
                <button type="button" disabled={assets.length === 0} onClick={() => downloadText(exportCsv(assets, currency), exportFileName(new Date()), CSV_MEDIA_TYPE)}>
                  {TEXTS.exportCsv}
                </button>
                <button type="button" onClick={() => downloadText(TEMPLATE_CSV, TEMPLATE_FILE, CSV_MEDIA_TYPE)}>
                  {TEXTS.template}
                </button>
              </div>
            ) : null}
          </section>
          {adding && owner ? (
            <AddAsset
              currency={currency}
              choices={choices}
              onError={setError}
              onAdded={() => {
                setAdding(false);
                register.reload();
              }}
            />
          ) : null}
          <div className="vek-assets-filters">
            <div className="vek-kit-tabs" role="tablist" aria-label="Status">
              {STATUS_FILTERS.map((s) => (
                <button key={s.key} type="button" role="tab" className="vek-kit-tab" aria-selected={status === s.key} onClick={() => setStatus(s.key)}>
                  {s.label}
                </button>
              ))}
            </div>
            <div className="vek-assets-chips" role="group" aria-label="Category">
              <button type="button" aria-pressed={category === null} onClick={() => setCategory(null)}>
                {TEXTS.allCategories}
              </button>
              {categoryChips(assets).map((c) => (
                <button key={c.label} type="button" aria-pressed={category === c.label} onClick={() => setCategory(c.label)}>
                  {c.label} <span className="vek-kit-count">{c.count}</span>
                </button>
              ))}
            </div>
            <input ref={searchRef} type="search" className="vek-kit-search" placeholder={TEXTS.search} aria-label={TEXTS.search} value={search} onChange={(e) => setSearch(e.target.value)} />
          </div>
          {!r && register.isLoading ? <p className="vek-muted">{TEXTS.loading}</p> : null}
          {(r || !register.isLoading) && shown.length === 0 ? (
            <div className="vek-assets-empty">
              <strong>{assets.length === 0 ? TEXTS.noAssets : TEXTS.noMatch}</strong>
              <p className="vek-muted">{assets.length === 0 ? TEXTS.noAssetsHint : TEXTS.noMatchHint}</p>
            </div>
          ) : null}
          <ul className="vek-assets-list">
            {shown.map((a) => (
              <AssetCard
                key={a.id}
                asset={a}
                currency={currency}
                choices={choices}
                owner={owner}
                open={openId === a.id}
                posting={posting === a.id}
                postingAny={posting !== null}
                onToggle={() => setOpenId((o) => (o === a.id ? null : a.id))}
                onPost={() => void post(a.id)}
                onChanged={changed}
                onError={setError}
              />
            ))}
          </ul>
        </>
      )}
    </PageHeader>
  );
}
