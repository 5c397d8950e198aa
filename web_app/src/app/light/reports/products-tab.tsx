// What sold in the period: figures, three orders, a table with margins and
// shares, a menu per row and its CSV.
import { useState } from "react";
import { type MenuEntry } from "@ui/shared/menu-items";
import { contextMenuProps } from "@ui/shared/menus";
import { useCopy } from "./copy-failed";
import { navigate } from "@ui/shared/router";
import { PageLink } from "@ui/shared/page-link";
import { downloadText } from "@web/lib/csv";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { money, withCode } from "./reports-logic";
import type { Workspace } from "./reports-types";
import { askWendari } from "./reports-texts";
import { barWidth } from "./trend-explorer-logic";
import {
  editProductHref,
  marginText,
  PRODUCT_SORTS,
  productFigures,
  productLine,
  productQuestion,
  PRODUCTS,
  productSalesPath,
  productsCsv,
  quantityText,
  shareText,
  sortProducts,
  sourcesText,
  type ProductSales,
  type ProductSalesRow,
  type ProductSort,
} from "./products-logic";

export function ProductsTab({ account, ws, currency }: { account: PageAccount; ws: Workspace | null; currency: string }) {
  const [sort, setSort] = useState<ProductSort>("sellers");
  // nothing is asked before the statements give the period: without it the answer is all-time
  const d = useBusinessData<ProductSales>(account, ws ? productSalesPath(ws.period_start, ws.period_end) : null);
  const answer = d.data && Array.isArray(d.data.rows) ? d.data : null;
  const rows = answer ? sortProducts(answer.rows, sort) : [];
  const largest = rows.reduce((m, r) => Math.max(m, r.revenue_minor), 0);
  const f = answer ? productFigures(answer) : null;
  return (
    <div className="vek-rp-tab">
      {f ? (
        <div className="vek-rp-figures">
          <Figure label="Sold" value={withCode(f.sold, currency)} />
          <Figure label="Products sold" value={String(f.count)} />
          <Figure label="Gross margin" value={f.margin === null ? "—" : withCode(f.margin, currency)} />
          <Figure label="Margin %" value={f.marginPercent} />
        </div>
      ) : null}
      <div className="vek-row vek-wrap">
        <div className="vek-kit-tabs" role="group" aria-label="Order">
          {PRODUCT_SORTS.map((s) => (
            <button key={s.key} type="button" className="vek-kit-tab" aria-pressed={sort === s.key} onClick={() => setSort(s.key)}>
              {s.label}
            </button>
          ))}
        </div>
        {answer && rows.length > 0 ? (
          <button type="button" onClick={() => downloadText(productsCsv(rows, answer.total_minor, currency), PRODUCTS.fileName)}>
            {PRODUCTS.csv}
          </button>
        ) : null}
      </div>
      {!answer ? (
        <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? PRODUCTS.counting}</p>
      ) : rows.length === 0 ? (
        <p className="vek-muted">{PRODUCTS.empty}</p>
      ) : (
        <div className="vek-rp-scroll">
          <table className="vek-rp-table" aria-label="Product sales">
            <thead>
              <tr>
                <th>Product</th>
                <th className="vek-num">Quantity</th>
                <th className="vek-num">Sold</th>
                <th className="vek-num">Share</th>
                <th className="vek-num">Margin</th>
                <th aria-label="Bars" />
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <ProductLine key={r.key} row={r} total={answer.total_minor} currency={currency} largest={largest} />
              ))}
            </tbody>
          </table>
        </div>
      )}
      <p className="vek-muted">
        {PRODUCTS.noteBefore}
        <PageLink href="/light/products">{PRODUCTS.noteLink}</PageLink>
        {PRODUCTS.noteAfter}
        {answer && answer.other_currency_lines > 0 ? PRODUCTS.otherCurrency(answer.other_currency_lines) : ""}
      </p>
    </div>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="vek-rp-figure">
      <span>{label}</span>
      <strong>{value}</strong>
    </div>
  );
}

function ProductLine({ row, total, currency, largest }: { row: ProductSalesRow; total: number; currency: string; largest: number }) {
  const copy = useCopy();
  const items: MenuEntry[] = [];
  const id = row.product_id;
  if (id) items.push({ kind: "item", label: PRODUCTS.edit, onSelect: () => navigate(editProductHref(id)) });
  items.push({ kind: "item", label: PRODUCTS.ask, onSelect: () => askWendari(productQuestion(row.name)) });
  items.push({ kind: "item", label: PRODUCTS.copy, onSelect: () => copy(productLine(row, total, currency)) });
  const sources = sourcesText(row, currency);
  return (
    <tr {...contextMenuProps(items, row.name)}>
      <td>
        <div className="vek-rp-product">
          <span>{row.name}</span>
          {sources ? <small className="vek-muted">{sources}</small> : null}
        </div>
      </td>
      <td className="vek-num">{quantityText(row)}</td>
      <td className="vek-num">{money(row.revenue_minor, currency)}</td>
      <td className="vek-num">{shareText(row, total)}</td>
      <td className={`vek-num${row.margin_minor !== null && row.margin_minor < 0 ? " vek-rp-bad" : row.margin_minor === null ? " vek-muted" : ""}`}>{marginText(row, currency)}</td>
      <td className="vek-rp-bars" aria-hidden="true">
        <span className="vek-rp-in" style={{ width: `${barWidth(row.revenue_minor, largest)}%` }} />
      </td>
    </tr>
  );
}
