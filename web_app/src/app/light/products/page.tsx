// The products page: the catalogue of goods and services as a sheet, with the
// branch and currency view, stock filters, and the full editor of one product.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { apiBase, apiRequest } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { raiseHandOff } from "@ui/shared/hand-off";
import type { MenuEntry } from "@ui/shared/menu-items";
import { usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { SheetGrid, type SheetRowChanges, type SheetSort } from "@ui/shared/sheet-grid";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { BALANCES_PATH, listOf, PRODUCTS_PATH, useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { runWrite, waitsOnThisComputer } from "@web/lib/page-kit/write";
import { adjustStock, createProduct, patchProduct, productOfPath } from "./api";
import { thumbUrl } from "./editor-logic";
import { LotsDialog } from "./lots-dialog";
import { ProductEditor } from "./product-editor";
import { ASK, FILTERS, LINKS, PAGE as P, SAVE } from "./products-texts";
import { productColumns, productRowMenu } from "./sheet-columns";
import {
  branchesOf,
  chipsFor,
  chosenBranch,
  commitRows,
  createPastedRows,
  csvFileName,
  DEFAULT_SORT,
  emptyText,
  nextSort,
  productsCsv,
  quantityShown,
  sheetSubtitle,
  stockAtCostText,
  type BranchesAnswer,
  type FilterKey,
  type LotSummary,
  type ProductRow,
  type StockLocation,
} from "./sheet";
import { catalogueOf, currencyOf, keptRows, rowSearch, searchTexts, sortedInView } from "./sheet-view";
import "./products.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

// `new` opens a new product; `edit` = a product's id opens it in the editor.
export const ENTRY_KEYS = ["new", "edit"] as const;

const NOUN = { one: "product", many: "products" };
const rowIdOf = (r: ProductRow) => r.id;
const nameOf = (r: ProductRow) => r.name;
const OUT_TONE = "#fdf1ef";

function go(href: string) {
  raiseHandOff(href);
  navigate(href);
}

const ask = (message: string) => window.dispatchEvent(new CustomEvent("vek:wendari-ask", { detail: { message } }));

export default function ProductsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const business = (auth.session?.active_business ?? null) as { base_currency?: string } | null;
  const page = useBusinessData<unknown>(auth, auth.session ? PRODUCTS_PATH : null);
  const products = useMemo(() => listOf<ProductRow>(page.data), [page.data]);
  // what the catalogue holds, worked out once per answer (not per keystroke or visit)
  const held = useMemo(() => catalogueOf(products, null), [products]);
  const branchAnswer = useBusinessData<BranchesAnswer>(auth, held.stockBranches > 1 ? "/branches" : null);
  const lotsSummary = useBusinessData<{ products?: LotSummary[] }>(auth, held.lots ? "/products/batch-summary" : null);
  const waiting = useWaitingIds(token, productOfPath);

  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<FilterKey>("all");
  const [category, setCategory] = useState("");
  const [chosenCurrency, setChosenCurrency] = useState<string | null>(null);
  const [branchChoice, setBranchChoice] = useState<string | null>(null);
  const [sort, setSort] = useState<SheetSort>(DEFAULT_SORT);
  const [editing, setEditing] = useState<{ product: ProductRow | null } | null>(null);
  const [lotsFor, setLotsFor] = useState<ProductRow | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const searchRef = useRef<HTMLInputElement>(null);
  const locations = useRef<Promise<readonly StockLocation[]> | null>(null);

  const branches = useMemo(() => branchesOf(branchAnswer.data), [branchAnswer.data]);
  const branch = chosenBranch(branchAnswer.data, branches, branchChoice);
  const currency = currencyOf(held.currencies, chosenCurrency, business?.base_currency);
  const counts = held.currencies;
  const summary = useMemo(() => new Map((lotsSummary.data?.products ?? []).map((s) => [s.product_id, s])), [lotsSummary.data]);
  const now = useMemo(() => new Date(), [page.data, lotsSummary.data]); // eslint-disable-line react-hooks/exhaustive-deps
  const facts = useMemo(() => ({ branch, summary, now }), [branch, summary, now]);
  const sorted = useMemo(() => sortedInView(products, { currency, sort, branch }), [products, currency, sort, branch]);
  const chips = useMemo(() => chipsFor(sorted, held, facts), [sorted, held, facts]);
  const categories = held.categories;
  const kept = useMemo(() => keptRows(sorted, filter, category, facts), [sorted, filter, category, facts]);
  const find = useMemo(() => rowSearch(kept, () => searchTexts(products, null)), [kept, products]);
  // the search texts made after the list is on screen, so the first keystroke finds them ready
  useEffect(() => {
    if (products.length === 0) return;
    let timer = 0;
    const frame = requestAnimationFrame(() => (timer = window.setTimeout(() => searchTexts(products, null))));
    return () => (cancelAnimationFrame(frame), clearTimeout(timer));
  }, [products]);
  const rows = useMemo(() => find(search), [find, search]);
  const filtered = filter !== "all" || category !== "" || search.trim() !== "";
  const atCost = useMemo(() => stockAtCostText(rows, branch, currency), [rows, branch, currency]);

  const newProduct = useCallback(() => setEditing({ product: null }), []);
  const edit = useCallback((p: ProductRow) => setEditing({ product: p }), []);

  useHandOff((q) => {
    if (q.has("new")) {
      setEditing({ product: null });
      return true;
    }
    const id = q.get("edit");
    if (id) {
      const p = products.find((x) => x.id === id);
      if (!p && !page.answered && !page.error) return false;
      if (p) {
        setChosenCurrency(p.currency);
        setEditing({ product: p });
      } else setError(P.notInCatalogue);
    }
    return true;
  }, { keys: ENTRY_KEYS });

  usePageKeys({ search: editing ? undefined : searchRef, onNew: editing ? undefined : newProduct });

  const exportCsv = () => {
    if (rows.length === 0) return;
    downloadText(productsCsv(rows, currency, branch), csvFileName(currency, new Date()));
  };

  const loadLocations = () => {
    locations.current ??= apiRequest<{ locations?: StockLocation[] }>(BALANCES_PATH).then(
      (b) => b.locations ?? [],
      () => {
        locations.current = null;
        return [];
      },
    );
    return locations.current;
  };

  const commit = async (batch: SheetRowChanges<ProductRow>[]) => {
    const results = await commitRows(batch, {
      branch,
      locations: loadLocations,
      patch: (id, body) => runWrite(() => patchProduct(id, body), { failed: SAVE.couldNotSave }),
      adjust: (id, body) => runWrite(() => adjustStock(id, body), { failed: SAVE.stockNotAdjusted }),
    });
    page.reload();
    return results;
  };

  const createRows = async (objects: Record<string, string>[]) => {
    const result = await createPastedRows(objects, currency, (body) => runWrite(() => createProduct(body), { failed: SAVE.notAdded }));
    if (result.created > 0) page.reload();
    return result;
  };

  const rowTone = useCallback((r: ProductRow) => (r.track_stock && quantityShown(r, branch) <= 0 ? OUT_TONE : null), [branch]);
  const thumb = useCallback((p: ProductRow) => thumbUrl(p.image_thumb_url, apiBase()), []);
  const columns = useMemo(
    () =>
      productColumns({
        currency,
        branch,
        branches,
        categories,
        summary,
        showExpiry: held.lots,
        showUra: held.ura,
        waits: (r) => waitsOnThisComputer(r.id, waiting),
        thumb,
        now,
      }),
    [currency, branch, branches, categories, summary, held, waiting, thumb, now],
  );
  const rowMenu = useCallback(
    (r: ProductRow) =>
      productRowMenu(r, {
        edit,
        lots: setLotsFor,
        sell: () => go(LINKS.sell),
        ask: (p) => ask(ASK.selling(p.name)),
        only: (c) => setCategory(c),
      }),
    [edit],
  );

  const pageMenu: MenuEntry[] = [
    { kind: "item", label: P.newProduct, hint: "N", onSelect: newProduct },
    { kind: "item", label: P.search, hint: "/", onSelect: () => searchRef.current?.focus() },
    { kind: "item", label: P.restock, onSelect: () => ask(ASK.restock) },
    { kind: "item", label: P.exportCsv, disabled: rows.length === 0, onSelect: exportCsv },
    { kind: "item", label: P.categories, onSelect: () => go(LINKS.categories) },
    { kind: "item", label: P.units, onSelect: () => go(LINKS.units) },
  ];
  usePageMenu(pageMenu, P.title);

  if (!token) return null;
  const loading = page.isLoading && page.data === null;
  const actions = editing
    ? []
    : [
        { label: P.newProduct, icon: "plus" as const, primary: true, onClick: newProduct },
        { label: P.restock, onClick: () => ask(ASK.restock) },
        { label: P.categories, href: LINKS.categories },
        { label: P.units, href: LINKS.units },
      ];
  const lots = lotsFor ? (
    <LotsDialog account={auth} product={lotsFor} onClose={() => setLotsFor(null)} onChanged={() => (page.reload(), lotsSummary.reload())} />
  ) : null;

  if (editing) {
    return (
      <PageHeader title={P.title} actions={actions}>
        <ProductEditor
          account={auth}
          product={editing.product}
          currency={editing.product?.currency ?? currency}
          inUse={categories}
          thumb={thumb}
          onClose={() => setEditing(null)}
          onSaved={(text) => {
            setEditing(null);
            setNotice(text);
            page.reload();
          }}
          onChanged={page.reload}
          onLots={setLotsFor}
        />
        {lots}
      </PageHeader>
    );
  }

  return (
    <PageHeader title={P.title} subtitle={sheetSubtitle(loading, page.data !== null, rows.length)} actions={actions}>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={page.data !== null} what={P.loadWhat} />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      <div className="vek-row vek-wrap vek-prod-tools">
        <ImportButton type="products" currency={currency} onImported={page.reload} onError={setError} />
        <button type="button" className="vek-kit-button" disabled={rows.length === 0} onClick={exportCsv}>{P.exportCsv}</button>
        <SearchBox label={P.search} placeholder={P.searchPlaceholder} value={search} onChange={setSearch} inputRef={searchRef} />
        {branches.length > 0 ? (
          <label className="vek-kit-field">
            {P.branch}
            <select className="vek-kit-select" value={branch?.id ?? ""} disabled={!!branchAnswer.data?.branch_locked} onChange={(e) => setBranchChoice(e.target.value || null)}>
              <option value="">{P.allBranches}</option>
              {branches.map((b) => <option key={b.id} value={b.id}>{b.name}</option>)}
            </select>
          </label>
        ) : null}
        {categories.length >= 2 ? (
          <label className="vek-kit-field">
            {P.category}
            <select className="vek-kit-select" value={category} onChange={(e) => setCategory(e.target.value)}>
              <option value="">{P.allCategories}</option>
              {categories.map((c) => <option key={c} value={c}>{c}</option>)}
            </select>
          </label>
        ) : null}
        {counts.size > 1
          ? [...counts].map(([c, n]) => (
              <button key={c} type="button" className="vek-kit-button" aria-pressed={c === currency} title={P.currencyTitle(n, c)} onClick={() => setChosenCurrency(c)}>
                {c}
              </button>
            ))
          : null}
      </div>
      <ListTabs
        tabs={chips.map((c) => ({ key: c.key, label: FILTERS[c.key] }))}
        value={filter}
        counts={Object.fromEntries(chips.filter((c) => c.count > 0).map((c) => [c.key, c.count]))}
        onChange={setFilter}
      />
      <SheetGrid<ProductRow>
        label={P.title}
        rows={rows}
        columns={columns}
        rowId={rowIdOf}
        onCommit={commit}
        onCreateRows={createRows}
        createNoun={NOUN}
        onOpenRow={edit}
        rowMenu={rowMenu}
        rowMenuTitle={nameOf}
        rowTone={rowTone}
        sort={sort}
        onSort={(key) => setSort((s) => nextSort(s, key))}
        emptyText={emptyText(filtered)}
        onNotice={setNotice}
      />
      <p className="vek-prod-footer">
        {branch ? P.stockAtCostAt(branch.name) : P.stockAtCost} <strong>{atCost}</strong>
      </p>
      {lots}
    </PageHeader>
  );
}
