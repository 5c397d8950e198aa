// Where new stock came from: owned already, bought and paid, bought on
// credit, or received against a purchase order, with the sentence that says
// what the books will get.
import { useId } from "react";
import { BALANCES_PATH, listOf, useBusinessData, type Balances, type PageAccount } from "@web/lib/page-kit/data";
import {
  lineText,
  linesToCome,
  openOrders,
  orderText,
  outstandingOf,
  paidLike,
  SOURCE_CHOICES,
  SOURCE_TEXT as T,
  sourceSummary,
  type OrderLine,
  type PurchaseOrder,
  type StockSource,
} from "./stock-logic";

export interface StockSourceProps {
  account: PageAccount;
  source: StockSource;
  onChange: (s: StockSource) => void;
  count: number | null;
  currency: string;
  unitCostMinor: number;
  onLine?: (line: OrderLine, outstanding: number) => void;
}

export function StockSourceChooser({ account, source, onChange, count, currency, unitCostMinor, onLine }: StockSourceProps) {
  const id = useId();
  const set = (patch: Partial<StockSource>) => onChange({ ...source, ...patch });
  const balances = useBusinessData<Balances>(account, paidLike(source) ? BALANCES_PATH : null);
  const suppliersData = useBusinessData<unknown>(account, source.kind !== "opening" ? "/bills/suppliers" : null);
  const ordersData = useBusinessData<unknown>(account, source.kind === "purchase_order" ? "/purchase-orders" : null);
  const accounts = (balances.data?.locations ?? []).filter((l) => l.type !== "receivable" && l.currency === currency);
  const suppliers = listOf<{ id: string; name: string }>(suppliersData.data);
  const orders = openOrders(listOf<PurchaseOrder>(ordersData.data));
  const order = orders.find((o) => o.id === source.poId) ?? null;
  const line = order?.lines.find((l) => l.id === source.poLineId) ?? null;
  const supplierOf = (o: PurchaseOrder) => suppliers.find((s) => s.id === o.supplier_id)?.name ?? null;
  const account_ = accounts.find((a) => a.id === source.accountId) ?? null;
  const n = count ?? 0;

  return (
    <fieldset className="vek-prod-source">
      <legend>{count === null ? T.headingNoCount : T.heading(n)}</legend>
      <div role="radiogroup" className="vek-prod-choices">
        {SOURCE_CHOICES.map((c) => (
          <label key={c.kind} className="vek-prod-choice">
            <input type="radio" name={`${id}-kind`} checked={source.kind === c.kind} onChange={() => set({ kind: c.kind })} />
            <span>
              <strong>{c.title}</strong>
              <small>{c.hint}</small>
            </span>
          </label>
        ))}
      </div>
      {source.kind === "purchase_order" ? (
        <>
          <label>
            {T.order}
            <select
              value={source.poId}
              onChange={(e) => {
                const o = orders.find((x) => x.id === e.target.value);
                set({ poId: e.target.value, poLineId: "", poBilled: !!o?.linked_bill_id });
              }}
            >
              <option value="">{ordersData.isLoading && !ordersData.data ? T.loadingOrders : orders.length === 0 ? T.noOrders : T.chooseOrder}</option>
              {orders.map((o) => (
                <option key={o.id} value={o.id}>
                  {orderText(o, supplierOf(o))}
                </option>
              ))}
            </select>
          </label>
          {order ? (
            <label>
              {T.line}
              <select
                value={source.poLineId}
                onChange={(e) => {
                  const l = order.lines.find((x) => x.id === e.target.value);
                  set({ poLineId: e.target.value });
                  if (l) onLine?.(l, outstandingOf(l));
                }}
              >
                <option value="" />
                {linesToCome(order).map((l) => (
                  <option key={l.id} value={l.id}>
                    {lineText(l, currency)}
                  </option>
                ))}
              </select>
            </label>
          ) : null}
          {order && !order.linked_bill_id ? (
            <div role="radiogroup" aria-label={T.orderWas} className="vek-row">
              <span>{T.orderWas}</span>
              <label>
                <input type="radio" name={`${id}-settle`} checked={source.settlement === "paid"} onChange={() => set({ settlement: "paid" })} /> {T.paid}
              </label>
              <label>
                <input type="radio" name={`${id}-settle`} checked={source.settlement === "credit"} onChange={() => set({ settlement: "credit" })} /> {T.onCredit}
              </label>
            </div>
          ) : null}
        </>
      ) : null}
      {paidLike(source) ? (
        <label>
          {T.paidFrom}
          <select value={source.accountId} onChange={(e) => set({ accountId: e.target.value })}>
            <option value="">{balances.isLoading && !balances.data ? T.loadingAccounts : T.chooseAccount}</option>
            {accounts.map((a) => (
              <option key={a.id} value={a.id}>
                {a.label}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      {source.kind === "paid" || source.kind === "credit" ? (
        <label>
          {source.kind === "paid" ? T.supplierOptional : T.supplier}
          <input list={`${id}-suppliers`} value={source.supplierName} placeholder={T.supplierPlaceholder} onChange={(e) => set({ supplierName: e.target.value })} />
          <datalist id={`${id}-suppliers`}>
            {suppliers.map((s) => (
              <option key={s.id} value={s.name} />
            ))}
          </datalist>
        </label>
      ) : null}
      {source.kind !== "opening" ? (
        <div className="vek-row">
          <label>
            {T.boughtOn}
            <input type="date" value={source.purchasedOn} onChange={(e) => set({ purchasedOn: e.target.value })} />
          </label>
          {source.kind === "credit" || (source.kind === "purchase_order" && order && !order.linked_bill_id && source.settlement === "credit") ? (
            <label>
              {T.payBy}
              <input type="date" value={source.dueOn} min={source.purchasedOn || undefined} onChange={(e) => set({ dueOn: e.target.value })} />
            </label>
          ) : null}
        </div>
      ) : null}
      <p className="vek-prod-summary" role="note">
        {sourceSummary(source, {
          count: n,
          unitCostMinor,
          currency,
          accountLabel: account_?.label ?? null,
          poNumber: order?.po_number ?? null,
          orderSupplier: order ? supplierOf(order) : null,
          linePriceMinor: line?.unit_price_minor ?? null,
        })}
      </p>
    </fieldset>
  );
}
