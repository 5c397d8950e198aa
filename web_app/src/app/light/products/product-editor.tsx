// The full editor of one product or service; it replaces the list while open.
import { useMemo, useState } from "react";
import { BarcodeOverlay } from "@ui/camera-overlay/barcode-overlay";
import { DOCS_SITE_URL } from "@ui/device-settings/updates-section";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { amountInputText, readTypedAmount, readTypedCount } from "@web/lib/page-helpers";
import { listOf, useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { createCategory, createProduct, patchProduct, uploadPhoto } from "./api";
import { CategoryPicker } from "./category-picker";
import {
  CHARGED_WORDS,
  chargedPerText,
  EDITOR as E,
  editorRefusal,
  editorValues,
  JOB_CHOICE,
  kindNote,
  kindOfCategory,
  marginLine,
  needsSource,
  OTHER_CHOICE,
  OTHER_MAX,
  OTHER_PLACEHOLDER,
  saveBody,
  SOLD_BY,
  soldByNote,
  unitChoices,
  type CategoryRecord,
  type EditorValues,
  type UnitRecord,
} from "./editor-logic";
import { PhotoField } from "./photo-field";
import { LINKS, ROW_MENU } from "./products-texts";
import type { ProductRow } from "./sheet";
import { ReceiveStock, StockPlaces } from "./stock-panel";
import { StockSourceChooser } from "./stock-source";
import { checkSource, newSource, quantityText } from "./stock-logic";

interface EfrisStatus {
  enabled?: boolean;
  default_tax_category?: string | null;
  tax_categories?: Array<{ code: string; label: string; rate: number }>;
}

interface Props {
  account: PageAccount;
  product: ProductRow | null;
  currency: string;
  inUse: readonly string[];
  thumb: (p: ProductRow) => string | null;
  onClose: () => void;
  onSaved: (notice: string) => void;
  onChanged: () => void;
  onLots: (p: ProductRow) => void;
}

export function ProductEditor({ account, product, currency, inUse, thumb, onClose, onSaved, onChanged, onLots }: Props) {
  const isNew = product === null;
  const categoriesData = useBusinessData<unknown>(account, "/products/categories");
  const unitsData = useBusinessData<unknown>(account, "/products/units");
  const efris = useBusinessData<EfrisStatus>(account, "/efris/status");
  const uraEnabled = !efris.error && efris.data?.enabled === true;
  const efrisUnits = useBusinessData<{ default?: string; common?: Array<{ code: string; name: string }> }>(account, uraEnabled ? "/efris/units" : null);
  const categories = useMemo(
    () => (categoriesData.data === null ? (categoriesData.error ? [] : null) : listOf<CategoryRecord>(categoriesData.data)),
    [categoriesData.data, categoriesData.error],
  );
  const units = useMemo(() => listOf<UnitRecord>(unitsData.data), [unitsData.data]);
  const defaults = useMemo(
    () => ({
      category: (categories ?? []).find((c) => c.is_default && c.is_active !== false)?.name ?? "",
      unitLabel: units.find((u) => u.is_default && u.is_active !== false)?.abbreviation ?? "",
    }),
    [categories, units],
  );
  const [v, setV] = useState<EditorValues>(() => editorValues(product, currency, defaults));
  const [touched, setTouched] = useState(() => new Set<string>());
  const [kindChosen, setKindChosen] = useState(!isNew);
  const [source, setSource] = useState(() => newSource("opening"));
  const [photo, setPhoto] = useState<File | null>(null);
  const [current, setCurrent] = useState<ProductRow | null>(product);
  const [receiving, setReceiving] = useState(false);
  // a delivery redraws the places from the fresh copy
  const [deliveries, setDeliveries] = useState(0);
  const [scanning, setScanning] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  usePageKeys({ escape: onClose, modal: true });

  // New products take the default category and unit once they are known, unless typed over.
  const shown: EditorValues = {
    ...v,
    category: isNew && !touched.has("category") && !v.category ? defaults.category : v.category,
    unitLabel: isNew && !touched.has("unitLabel") && !v.unitLabel ? defaults.unitLabel : v.unitLabel,
  };
  const kind = kindChosen ? shown.kind : kindOfCategory(shown.category, categories ?? []);
  const values: EditorValues = { ...shown, kind };
  const set = (patch: Partial<EditorValues>) => {
    setTouched((t) => new Set([...t, ...Object.keys(patch)]));
    setV((x) => ({ ...x, ...shown, ...patch }));
  };
  const service = kind === "service";
  const price = readTypedAmount(values.price, currency) ?? 0;
  const cost = values.cost.trim() === "" ? null : (readTypedAmount(values.cost, currency) ?? 0);
  const margin = marginLine(price, cost);
  const word = service ? values.chargedPer.trim() || null : null;
  const otherWord = service && values.chargedPer !== "" && !(CHARGED_WORDS as readonly string[]).includes(values.chargedPer);
  const stockCount = readTypedCount(values.stock) ?? 0;
  const scale = current?.unit_scale ?? 1;

  const save = async () => {
    const refusal = editorRefusal(values, currency) ?? (needsSource(isNew, values) ? checkSource(source, cost ?? 0) : null);
    if (refusal) return setError(refusal);
    setBusy(true);
    setError(null);
    const stockChanged = touched.has("stock") || (!service && values.trackStock) !== (product?.track_stock ?? false);
    const body = saveBody(values, currency, { isNew, uraEnabled, source, stockChanged });
    const outcome = await runWrite(() => (product ? patchProduct(product.id, body) : createProduct(body)), { failed: E.didNotSave });
    if (outcome.kind === "failed") {
      setBusy(false);
      return setError(outcome.error);
    }
    const id = outcome.data?.id ?? product?.id ?? null;
    if (photo && id) {
      // the product is saved either way; a photo that fails can be added again
      try {
        await uploadPhoto(id, photo);
      } catch (e) {
        console.error("product photo:", e);
      }
    }
    setBusy(false);
    onSaved(outcome.kind === "queued" ? outcome.notice : isNew ? E.added(body.name) : E.updated(body.name));
  };

  // After a delivery or a move the editor shows the server's count, unless the person typed one.
  const refresh = (fresh: ProductRow | null | undefined) => {
    if (!fresh) return;
    setCurrent(fresh);
    if (!touched.has("stock") && fresh.track_stock) setV((x) => ({ ...x, stock: String(fresh.stock_qty ?? 0) }));
  };

  const title = product?.name ?? (service ? E.newService : E.newProduct);
  return (
    <section className="vek-prod-editor" aria-label={title}>
      <h2>{title}</h2>
      <PhotoField
        productId={product?.id ?? null}
        thumb={current ? thumb(current) : null}
        waiting={photo}
        onWaiting={setPhoto}
        onSaved={(p) => {
          if (p) setCurrent(p);
          onChanged();
        }}
      />
      <fieldset className="vek-prod-kind">
        <legend>{E.whatIsIt}</legend>
        {([["goods", E.product, E.productHint], ["service", E.service, E.serviceHint]] as const).map(([k, label, hint]) => (
          <label key={k} className="vek-prod-choice">
            <input
              type="radio"
              name="vek-prod-kind"
              checked={kind === k}
              onChange={() => {
                setKindChosen(true);
                set(k === "service" ? { kind: k, trackStock: false, unit: "each" } : { kind: k });
              }}
            />
            <span>
              <strong>{label}</strong>
              <small>{hint}</small>
            </span>
          </label>
        ))}
        {isNew && !kindChosen ? <p className="vek-prod-muted">{kindNote(shown.category, kind)}</p> : null}
        {!isNew && service && product.track_stock && (product.stock_qty ?? 0) > 0 ? (
          <p className="vek-prod-warn">{E.stillInStock(quantityText(product.stock_qty ?? 0, scale, product.unit ?? "each", product.unit_label))}</p>
        ) : null}
      </fieldset>
      <div className="vek-prod-fields">
        <label>
          {E.name}
          <input value={values.name} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <CategoryPicker label={E.category} value={values.category} onChange={(c) => set({ category: c })} categories={categories} inUse={inUse} onCreate={(name) => void createCategory(name).catch(() => undefined)} />
        {!service ? (
          <>
            <label>
              {E.countedIn}
              <select value={values.unitLabel} onChange={(e) => set({ unitLabel: e.target.value })}>
                {unitChoices(units, values.unitLabel).map((u) => <option key={u.value} value={u.value}>{u.label}</option>)}
              </select>
              {unitsData.data !== null && units.length === 0 ? (
                <small>
                  No units set up. <PageLink href={LINKS.units}>Add crates, kilos or plates</PageLink>
                </small>
              ) : null}
            </label>
            <label>
              {E.soldBy}
              <select value={values.unit} onChange={(e) => set({ unit: e.target.value })}>
                {SOLD_BY.map((s) => <option key={s.unit} value={s.unit}>{s.label}</option>)}
              </select>
              {values.unit !== "each" ? <small>{soldByNote(values.unit)}</small> : null}
            </label>
          </>
        ) : (
          <label>
            {E.chargedPer}
            <select value={otherWord ? "__other" : values.chargedPer} onChange={(e) => set({ chargedPer: e.target.value === "__other" ? " " : e.target.value })}>
              <option value="">{JOB_CHOICE}</option>
              {CHARGED_WORDS.map((w) => <option key={w} value={w}>{chargedPerText(w)}</option>)}
              <option value="__other">{OTHER_CHOICE}</option>
            </select>
            {otherWord ? <input maxLength={OTHER_MAX} placeholder={OTHER_PLACEHOLDER} value={values.chargedPer.trim()} onChange={(e) => set({ chargedPer: e.target.value || " " })} /> : null}
          </label>
        )}
        <label>
          {E.price(currency, word)}
          <input inputMode="decimal" value={values.price} onChange={(e) => set({ price: e.target.value })} />
        </label>
        <label>
          {service ? E.costService : E.cost}
          <input inputMode="decimal" value={values.cost} onChange={(e) => set({ cost: e.target.value })} />
          {margin ? <small>{margin}</small> : null}
        </label>
        <label>
          {service ? E.code : E.sku}
          <input value={values.sku} onChange={(e) => set({ sku: e.target.value })} />
        </label>
        {!service ? (
          <label>
            {E.barcode}
            <span className="vek-row">
              <input value={values.barcode} onChange={(e) => set({ barcode: e.target.value })} />
              <button type="button" className="vek-kit-button" title={E.scan} aria-label={E.scan} onClick={() => setScanning(true)}>{E.scanShort}</button>
            </span>
          </label>
        ) : null}
      </div>
      {service ? (
        <p className="vek-prod-muted">{E.serviceNoStock}</p>
      ) : (
        <div className="vek-prod-stock">
          <label className="vek-row">
            <input type="checkbox" checked={values.trackStock} onChange={(e) => set({ trackStock: e.target.checked })} /> {E.keepCount}
            <small className="vek-prod-muted">{E.keepCountHint}</small>
          </label>
          {values.trackStock ? (
            <div className="vek-row">
              <label>
                {E.howMany}
                <input inputMode="numeric" value={values.stock} onChange={(e) => set({ stock: e.target.value })} />
              </label>
              <label>
                {E.warnAt}
                <input inputMode="numeric" value={values.reorderAt} onChange={(e) => set({ reorderAt: e.target.value })} />
              </label>
            </div>
          ) : null}
          {needsSource(isNew, values) ? (
            <StockSourceChooser
              account={account}
              source={source}
              onChange={setSource}
              count={stockCount}
              currency={currency}
              unitCostMinor={cost ?? 0}
              onLine={(line, outstanding) =>
                set({ ...(values.name.trim() ? {} : { name: line.description }), cost: amountInputText(line.unit_price_minor, currency), stock: String(outstanding) })
              }
            />
          ) : null}
          {!isNew && current?.track_stock ? (
            <>
              <StockPlaces key={deliveries} account={account} product={current} onMoved={(n, fresh) => (setStatus(n), refresh(fresh), onChanged())} />
              <div className="vek-row">
                <button type="button" className="vek-kit-button" onClick={() => setReceiving(true)}>{E.receiveStock}</button>
                <button type="button" className="vek-kit-button" onClick={() => onLots(current)}>{current.track_batches ? ROW_MENU.lots : ROW_MENU.trackLots}</button>
              </div>
              {receiving ? <ReceiveStock account={account} product={current} onDone={(n, fresh) => (setReceiving(false), refresh(fresh), fresh && setDeliveries((d) => d + 1), n && (setStatus(n), onChanged()))} /> : null}
            </>
          ) : null}
        </div>
      )}
      {uraEnabled ? (
        <fieldset className="vek-prod-ura">
          <p className="vek-prod-muted">{E.uraNote}</p>
          <label>
            {E.commodity}
            <input placeholder={E.commodityPlaceholder} value={values.efrisCode} onChange={(e) => set({ efrisCode: e.target.value })} />
            <a href={`${DOCS_SITE_URL}/efris/commodity-codes`} target="_blank" rel="noopener noreferrer">{E.findCode}</a>
          </label>
          <label>
            {E.taxCategory}
            <select value={values.efrisTax} onChange={(e) => set({ efrisTax: e.target.value })}>
              <option value="">{E.defaultOf(efris.data?.default_tax_category ?? "")}</option>
              {(efris.data?.tax_categories ?? []).map((t) => <option key={t.code} value={t.code}>{`${t.label} · ${t.rate}%`}</option>)}
            </select>
          </label>
          <label>
            {E.unitOfMeasure}
            <select value={values.efrisUnit} onChange={(e) => set({ efrisUnit: e.target.value })}>
              <option value="">{E.defaultOf(efrisUnits.data?.default || "NMB")}</option>
              {(efrisUnits.data?.common ?? []).map((u) => <option key={u.code} value={u.code}>{`${u.name} (${u.code})`}</option>)}
            </select>
            <small>{E.uraUnitNote}</small>
          </label>
        </fieldset>
      ) : null}
      {status ? <p role="status" className="vek-notice">{status}</p> : null}
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-row">
        <button type="button" className="vek-kit-button vek-kit-primary" disabled={busy} onClick={() => void save()}>
          {busy ? E.saving : !isNew ? E.save : service ? E.addService : E.addProduct}
        </button>
        <button type="button" className="vek-kit-button" onClick={onClose}>{E.cancel}</button>
      </div>
      <BarcodeOverlay open={scanning} hint="Point at the product's barcode" onDetect={(code) => (set({ barcode: code }), setScanning(false))} onClose={() => setScanning(false)} />
    </section>
  );
}
