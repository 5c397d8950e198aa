// The products sheet's columns and each row's menu.
import { copyText } from "@ui/shared/menus";
import { amountToText, type SheetColumn, type SheetMenuItem } from "@ui/shared/sheet-grid";
import { amountText } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { COLUMNS as C, ROW_MENU as M } from "./products-texts";
import {
  CELL_READERS,
  expiryText,
  marginText,
  quantityShown,
  SORTABLE,
  statusText,
  stockStatus,
  whereText,
  type Branch,
  type LotSummary,
  type ProductRow,
} from "./sheet";

export interface ColumnFacts {
  currency: string;
  branch: Branch | null;
  branches: readonly Branch[];
  categories: readonly string[];
  summary: ReadonlyMap<string, LotSummary>;
  showExpiry: boolean;
  showUra: boolean;
  waits: (r: ProductRow) => boolean;
  thumb: (r: ProductRow) => string | null;
  now: Date;
}

const tracked = (r: ProductRow) => r.track_stock;

export function productColumns(f: ColumnFacts): SheetColumn<ProductRow>[] {
  const money = (n: number) => amountText(n, f.currency);
  const cols: SheetColumn<ProductRow>[] = [
    {
      key: "name",
      label: C.name,
      width: 250,
      frozen: true,
      sortable: true,
      text: (r) => r.name,
      display: (r) => {
        const src = f.thumb(r);
        return (
          <span className="vek-prod-name">
            {src ? <img className="vek-prod-thumb" src={src} alt="" /> : <span className="vek-prod-thumb vek-prod-nothumb" aria-hidden="true" />}
            <span>{r.name}</span>
            {f.waits(r) ? <span className="vek-waits" title={WAITS_TEXT}> {WAITS_TEXT}</span> : null}
          </span>
        );
      },
      parse: CELL_READERS.name,
      aliases: ["name", "item", "product name", "description"],
    },
    { key: "sku", label: C.sku, width: 110, sortable: SORTABLE.has("sku"), text: (r) => r.sku ?? "", parse: CELL_READERS.sku, aliases: ["code", "item code"] },
    { key: "barcode", label: C.barcode, width: 130, text: (r) => r.barcode ?? "", parse: CELL_READERS.barcode, aliases: ["ean", "upc"] },
    {
      key: "category_label",
      label: C.category,
      width: 140,
      sortable: true,
      text: (r) => r.category_label ?? "",
      parse: CELL_READERS.category_label,
      options: () => [...f.categories],
      aliases: ["category", "group"],
    },
    {
      key: "price_minor",
      label: C.price(f.currency),
      width: 110,
      align: "right",
      sortable: true,
      text: (r) => amountToText(r.price_minor, r.currency),
      display: (r) => money(r.price_minor),
      parse: CELL_READERS.price_minor,
      aliases: ["price", "selling price", "unit price"],
      aggregate: { value: (r) => r.price_minor, format: money },
    },
    {
      key: "cost_price_minor",
      label: C.cost,
      width: 100,
      align: "right",
      hint: C.costHint,
      text: (r) => (r.cost_price_minor === null || r.cost_price_minor === undefined ? "" : amountToText(r.cost_price_minor, r.currency)),
      display: (r) => (r.cost_price_minor === null || r.cost_price_minor === undefined ? "—" : money(r.cost_price_minor)),
      parse: CELL_READERS.cost_price_minor,
      aliases: ["cost price", "buying price", "unit cost"],
      aggregate: { value: (r) => r.cost_price_minor ?? null, format: money },
    },
    { key: "margin", label: C.margin, width: 72, align: "right", hint: C.marginHint, text: (r) => marginText(r) },
    {
      key: "track_stock",
      label: C.track,
      width: 64,
      hint: C.trackHint,
      text: (r) => (r.track_stock ? "yes" : "no"),
      parse: CELL_READERS.track_stock,
      aliases: ["track stock", "tracked"],
    },
    {
      key: "stock_qty",
      label: f.branch ? C.stockAt(f.branch.name) : C.stock,
      width: 90,
      align: "right",
      sortable: true,
      hint: f.branch ? C.stockHintAt(f.branch.name) : C.stockHint,
      text: (r) => (r.track_stock ? String(quantityShown(r, f.branch)) : null),
      parse: CELL_READERS.stock_qty,
      editable: tracked,
      aliases: ["qty", "quantity", "on hand", "stock qty"],
      aggregate: { value: (r) => (r.track_stock ? quantityShown(r, f.branch) : null), format: (n) => String(n) },
    },
  ];
  if (f.showExpiry) {
    cols.push({ key: "expiry", label: C.expiry, width: 190, hint: C.expiryHint, text: (r) => expiryText(r, f.summary, f.now) });
  }
  if (f.branches.length >= 2 && !f.branch) {
    cols.push({ key: "where", label: C.where, width: 180, hint: C.whereHint, text: (r) => whereText(r, f.branches) });
  }
  cols.push(
    {
      key: "reorder_at",
      label: C.reorder,
      width: 90,
      align: "right",
      text: (r) => (r.track_stock ? String(r.reorder_at ?? 0) : null),
      parse: CELL_READERS.reorder_at,
      editable: tracked,
      aliases: ["reorder", "reorder level", "min stock"],
    },
    {
      key: "status",
      label: "Status",
      width: 90,
      text: (r) => statusText(stockStatus(r, quantityShown(r, f.branch))),
      display: (r) => {
        const s = stockStatus(r, quantityShown(r, f.branch));
        return <span className={`vek-prod-status vek-prod-${s}`}>{statusText(s)}</span>;
      },
    },
  );
  if (f.showUra) {
    cols.push({
      key: "efris_commodity_code",
      label: C.ura,
      width: 110,
      hint: C.uraHint,
      text: (r) => r.efris_commodity_code ?? "",
      display: (r) => r.efris_commodity_code || <span className="vek-prod-muted">{C.noCode}</span>,
      parse: CELL_READERS.efris_commodity_code,
      aliases: ["commodity code", "efris code"],
    });
  }
  return cols;
}

export interface RowMenuActions {
  edit: (r: ProductRow) => void;
  lots: (r: ProductRow) => void;
  sell: () => void;
  ask: (r: ProductRow) => void;
  only: (category: string) => void;
}

export function productRowMenu(r: ProductRow, a: RowMenuActions): SheetMenuItem[] {
  const items: SheetMenuItem[] = [
    { label: M.edit, onSelect: () => a.edit(r) },
    { label: r.track_batches ? M.lots : M.trackLots, onSelect: () => a.lots(r) },
    { label: M.sell, onSelect: a.sell },
    { label: M.selling, onSelect: () => a.ask(r) },
  ];
  const category = r.category_label ?? "";
  if (category) items.push({ label: M.only(Array.from(category).slice(0, 40).join("")), onSelect: () => a.only(category) });
  items.push("separator", { label: M.copyName, onSelect: () => void copyText(r.name).catch(() => {}) });
  if (r.sku) items.push({ label: M.copySku, onSelect: () => void copyText(r.sku!).catch(() => {}) });
  if (r.barcode) items.push({ label: M.copyBarcode, onSelect: () => void copyText(r.barcode!).catch(() => {}) });
  return items;
}
