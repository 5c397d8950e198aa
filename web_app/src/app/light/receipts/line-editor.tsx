// Receipt lines: what for, how many, at what price.
import { currencyDecimals, formatMoneyMinor } from "@web/lib/page-helpers";
import { blankRow, rowsTotal, type LineRow } from "./receipts-logic";
import { LINES } from "./receipts-texts";

export interface Product {
  id: string;
  name: string;
  price_minor?: number;
  category_code?: string | null;
}

export function LineEditor({ rows, currency, products, onChange, onProduct }: {
  rows: LineRow[];
  currency: string;
  products: Product[];
  onChange: (rows: LineRow[]) => void;
  onProduct?: (p: Product) => void;
}) {
  const set = (key: string, patch: Partial<LineRow>) => onChange(rows.map((r) => (r.key === key ? { ...r, ...patch } : r)));
  const price = (minor: number) => {
    const d = currencyDecimals(currency);
    return d === 0 ? String(minor) : (minor / 10 ** d).toFixed(d);
  };
  return (
    <div className="vek-rc-lines">
      <div className="vek-rc-line vek-muted">
        <span>{LINES.whatFor}</span>
        <span>{LINES.qty}</span>
        <span>{LINES.price(currency)}</span>
        <span />
      </div>
      {rows.map((r, i) => (
        <div key={r.key} className="vek-rc-line">
          <span>
            <input
              aria-label={LINES.whatForOf(i + 1)}
              placeholder={LINES.placeholder}
              value={r.name}
              onChange={(e) => {
                const name = e.target.value;
                const p = products.find((x) => x.name.trim().toLowerCase() === name.trim().toLowerCase());
                if (p) {
                  set(r.key, { name, productId: p.id, price: typeof p.price_minor === "number" ? price(p.price_minor) : r.price });
                  onProduct?.(p);
                } else set(r.key, { name, productId: null });
              }}
            />
            {r.productId ? <small className="vek-muted">{LINES.linked}</small> : null}
          </span>
          <input aria-label={LINES.qtyOf(i + 1)} className="vek-num" value={r.qty} onChange={(e) => set(r.key, { qty: e.target.value })} />
          <input aria-label={LINES.priceOf(i + 1)} className="vek-num" value={r.price} onChange={(e) => set(r.key, { price: e.target.value })} />
          <button type="button" aria-label={LINES.removeLine(i + 1)} disabled={rows.length === 1} onClick={() => onChange(rows.filter((x) => x.key !== r.key))}>
            ×
          </button>
        </div>
      ))}
      <div className="vek-row vek-between">
        <button type="button" onClick={() => onChange([...rows, blankRow()])}>{LINES.addLine}</button>
        <strong>{LINES.total(formatMoneyMinor(rowsTotal(rows, currency, currencyDecimals), currency))}</strong>
      </div>
    </div>
  );
}
