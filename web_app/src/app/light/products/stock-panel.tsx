// A tracked product's stock in the editor: a delivery received with where it
// came from, and the places the stock is kept with moves between them.
import { useState } from "react";
import { readTypedAmount, readTypedCount, amountInputText } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { BALANCES_PATH, useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { moveStock, receiveStock } from "./api";
import type { ProductRow } from "./sheet";
import { StockSourceChooser } from "./stock-source";
import { availableOf, checkSource, moveRefusal, newSource, PLACES_TEXT as P, placeText, quantityText, readQuantity, sourceBody, type PlaceStock } from "./stock-logic";

export const RECEIVE = {
  button: "Receive stock",
  arrived: "How many arrived",
  costEach: (currency: string) => `Cost each (${currency})`,
  receive: "Receive",
  saving: "Saving…",
  cancel: "Cancel",
  enterCount: "Enter how many arrived.",
  received: (n: number, name: string) => `Received ${n} × ${name}.`,
  failed: "That did not save.",
} as const;

// The product as the server answered a stock write, when the answer is one.
function productAnswer(data: unknown, id: string): ProductRow | null {
  const p = data as Partial<ProductRow> | null;
  return p && p.id === id && typeof p.stock_qty === "number" ? (p as ProductRow) : null;
}

interface StockLocation {
  id: string;
  label: string;
  branch_id?: string | null;
  type?: string;
  currency?: string;
}

export function ReceiveStock({ account, product, onDone }: { account: PageAccount; product: ProductRow; onDone: (notice: string | null, fresh?: ProductRow | null) => void }) {
  const [count, setCount] = useState("");
  const [cost, setCost] = useState(product.cost_price_minor != null ? amountInputText(product.cost_price_minor, product.currency) : "");
  const [source, setSource] = useState(() => newSource("paid"));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const n = readTypedCount(count) ?? 0;
  const unitCost = readTypedAmount(cost, product.currency) ?? 0;

  const submit = async () => {
    if (!(n > 0)) return setError(RECEIVE.enterCount);
    if (amountUnread(cost, product.currency)) return setError(AMOUNT_NOT_READ);
    const refusal = checkSource(source, unitCost);
    if (refusal) return setError(refusal);
    setBusy(true);
    setError(null);
    const scale = product.unit_scale && product.unit_scale > 0 ? product.unit_scale : 1;
    const outcome = await runWrite(() => receiveStock(product.id, { qty: n * scale, ...sourceBody(source, unitCost) }), { failed: RECEIVE.failed });
    setBusy(false);
    if (outcome.kind === "failed") return setError(outcome.error);
    onDone(RECEIVE.received(n, product.name), outcome.kind === "saved" ? productAnswer(outcome.data, product.id) : null);
  };

  return (
    <section className="vek-prod-receive" aria-label={RECEIVE.button}>
      <div className="vek-row">
        <label>
          {RECEIVE.arrived}
          <input inputMode="numeric" value={count} onChange={(e) => setCount(e.target.value)} />
        </label>
        <label>
          {RECEIVE.costEach(product.currency)}
          <input inputMode="decimal" value={cost} onChange={(e) => setCost(e.target.value)} />
        </label>
      </div>
      <StockSourceChooser account={account} source={source} onChange={setSource} count={n > 0 ? n : null} currency={product.currency} unitCostMinor={unitCost} />
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-row">
        <button type="button" className="vek-kit-button" disabled={busy} onClick={() => void submit()}>
          {busy ? RECEIVE.saving : RECEIVE.receive}
        </button>
        <button type="button" className="vek-kit-button" onClick={() => onDone(null)}>
          {RECEIVE.cancel}
        </button>
      </div>
    </section>
  );
}

export function StockPlaces({ account, product, onMoved }: { account: PageAccount; product: ProductRow; onMoved: (notice: string, fresh: ProductRow | null) => void }) {
  const balances = useBusinessData<{ locations?: StockLocation[] }>(account, BALANCES_PATH);
  const branches = useBusinessData<{ items?: Array<{ id: string; name: string }> }>(account, "/branches");
  const [places, setPlaces] = useState<PlaceStock[]>(product.location_stocks ?? []);
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [count, setCount] = useState("1");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const locations = (balances.data?.locations ?? []).filter((l) => l.type !== "receivable");
  if (locations.length < 2 && places.length < 2) return null;

  const scale = product.unit_scale && product.unit_scale > 0 ? product.unit_scale : 1;
  const qty = (n: number) => quantityText(n, scale, product.unit ?? "each", product.unit_label);
  const labelOf = (p: PlaceStock) => p.money_location_label || locations.find((l) => l.id === p.money_location_id)?.label || p.money_location_id;
  const branchOf = (p: PlaceStock) => (branches.data?.items ?? []).find((b) => b.id === p.branch_id)?.name ?? null;
  const withStock = places.filter((p) => p.qty !== 0);
  const source = places.find((p) => p.money_location_id === from) ?? null;
  // typed in the product's unit (kg, l, m; whole pieces otherwise); stock is kept in g, ml, cm
  const typed = scale > 1 ? readQuantity(count, scale) : (readTypedCount(count) ?? Number.NaN);
  const n = Number.isFinite(typed) ? typed : 0;
  const refusal = moveRefusal(source, to, n, qty);

  const move = async () => {
    if (refusal !== null) return;
    setBusy(true);
    setError(null);
    const outcome = await runWrite(() => moveStock(product.id, { from_money_location_id: from, to_money_location_id: to, qty: n, note: P.note }), { failed: P.failed });
    setBusy(false);
    if (outcome.kind !== "saved") return setError(outcome.kind === "failed" ? outcome.error : P.failed);
    const moved = (outcome.data as { location_stocks?: PlaceStock[] } | null)?.location_stocks;
    if (moved) setPlaces(moved);
    onMoved(P.moved(scale > 1 ? qty(n) : String(n), product.name, locations.find((l) => l.id === to)?.label ?? to), productAnswer(outcome.data, product.id));
  };

  return (
    <section className="vek-prod-places" aria-label={P.heading}>
      <h3>{P.heading}</h3>
      {places.length === 0 ? <p>{P.none}</p> : (
        <ul>
          {places.map((p) => (
            <li key={p.money_location_id}>{placeText(p, labelOf(p), branchOf(p), qty(p.qty), qty)}</li>
          ))}
        </ul>
      )}
      {withStock.length > 0 && locations.length >= 2 ? (
        <div className="vek-row vek-wrap">
          <label>
            {P.from}
            <select value={from} onChange={(e) => setFrom(e.target.value)}>
              <option value="" />
              {withStock.map((p) => (
                <option key={p.money_location_id} value={p.money_location_id}>{`${labelOf(p)} (${qty(availableOf(p))})`}</option>
              ))}
            </select>
          </label>
          <label>
            {P.to}
            <select value={to} onChange={(e) => setTo(e.target.value)}>
              <option value="">{P.choose}</option>
              {locations.filter((l) => l.id !== from).map((l) => (
                <option key={l.id} value={l.id}>{l.label}</option>
              ))}
            </select>
          </label>
          <label>
            {P.howMany}
            <input inputMode={scale > 1 ? "decimal" : "numeric"} value={count} onChange={(e) => setCount(e.target.value)} size={5} />
          </label>
          <button type="button" className="vek-kit-button" disabled={busy || refusal !== null} onClick={() => void move()}>
            {busy ? P.moving : P.move}
          </button>
        </div>
      ) : null}
      {refusal ? <p role="alert" className="vek-danger">{refusal}</p> : null}
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
    </section>
  );
}
