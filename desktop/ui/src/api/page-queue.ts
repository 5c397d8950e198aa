// Writes a page decides to keep on the device itself: a till sale and manual
// money entries. Each is queued without the duplicate check and shown at once
// in the cached answers it changes.

import { mutateCachedApiData } from "./cache";
import { env, fireWindowEvent, freshUuidOrStamp, isRecord, nowIso } from "./env";
import { enqueueWrite } from "./client";
import { numberOr, roundedProduct } from "./numbers";
import type { OfflineQueueItem } from "./queue";
import { asRecord, utcStamp, type Rec } from "./records";

export interface OfflineSaleLine {
  product_id?: string | null;
  name: string;
  qty: number;
  unit_price_minor: number;
  line_note?: string | null;
}

export interface OfflineSaleInput {
  currency: string;
  lines: OfflineSaleLine[];
  payments?: Array<{ money_location_id: string; amount_minor: number; [k: string]: unknown }> | null;
  money_location_id?: string | null;
  on_account?: boolean;
  customer_id?: string | null;
  customer_name?: string | null;
}

export interface OfflineSale {
  transaction_id: string;
  receipt_number: string;
  total_minor: number;
  currency: string;
  customer_name: string | null;
  occurred_at: string;
  lines: Array<{ product_id: string | null; name: string; qty: number; unit_price_minor: number; line_total_minor: number }>;
}

export interface ManualEntry {
  type: string;
  amount_minor: number;
  currency: string;
  category_code: string | null;
  money_location_id: string | null;
  occurred_at: string | null;
  note: string | null;
  counterparty_name: string | null;
  fx_rate?: number | null;
  class_id: string | null;
  category_name?: string | null;
}

function enqueuePageWrite(token: string | null, path: string, body: unknown, label: string): OfflineQueueItem {
  const key = freshUuidOrStamp();
  const item = enqueueWrite(token, "POST", path, body, { key, skipDuplicateCheck: true, label });
  fireWindowEvent("vek:workspace-changed");
  return item;
}

function isToday(iso: string): boolean {
  const d = new Date(iso);
  const n = new Date(env.now());
  return d.getFullYear() === n.getFullYear() && d.getMonth() === n.getMonth() && d.getDate() === n.getDate();
}

function moveBalance(token: string | null, locationId: string | null, delta: number): void {
  if (!locationId || delta === 0) return;
  mutateCachedApiData(token, "/businesses/balances", (data) => {
    if (!isRecord(data) || !Array.isArray(data.locations)) return null;
    return {
      ...data,
      locations: (data.locations as unknown[]).map((l) =>
        isRecord(l) && l.id === locationId ? { ...l, balance_minor: numberOr(l.balance_minor, 0) + delta } : l,
      ),
    };
  });
}

function dashboardEntries(
  token: string | null,
  inMinor: number,
  outMinor: number,
  bankDelta: number,
  sales: number,
  recent: Rec[],
): void {
  mutateCachedApiData(token, "/dashboard-light", (data) => {
    if (!isRecord(data)) return null;
    const t = asRecord(data.today);
    const bank = asRecord(data.bank);
    return {
      ...data,
      today: {
        ...t,
        in_minor: numberOr(t.in_minor, 0) + inMinor,
        out_minor: numberOr(t.out_minor, 0) + outMinor,
        ...(sales > 0 ? { sales: numberOr(t.sales, 0) + sales } : {}),
      },
      bank: { ...bank, total_minor: numberOr(bank.total_minor, 0) + bankDelta },
      recent: [...recent, ...(Array.isArray(data.recent) ? data.recent : [])].slice(0, 12),
    };
  });
}

export function queueOfflineSale(token: string | null, sale: OfflineSaleInput): OfflineSale {
  const split = Array.isArray(sale.payments) && sale.payments.length > 1;
  const body: Rec = {};
  if (split) body.payments = sale.payments;
  else body.money_location_id = sale.money_location_id ?? sale.payments?.[0]?.money_location_id ?? null;
  if (sale.on_account) body.on_account = true;
  if (sale.customer_id) body.customer_id = sale.customer_id;
  else body.customer_name = sale.customer_name ?? null;
  body.lines = sale.lines.map((l) => {
    const line: Rec = {};
    if (l.product_id) line.product_id = l.product_id;
    else line.name = l.name;
    line.qty = l.qty;
    line.unit_price_minor = l.unit_price_minor;
    if (l.line_note) line.line_note = l.line_note;
    return line;
  });
  enqueuePageWrite(token, "/pos/sales", body, "POS sale");

  const now = nowIso();
  const lines = sale.lines.map((l) => ({
    product_id: l.product_id ?? null,
    name: l.name,
    qty: l.qty,
    unit_price_minor: l.unit_price_minor,
    line_total_minor: roundedProduct(l.qty, l.unit_price_minor),
  }));
  const total = lines.reduce((s, l) => s + l.line_total_minor, 0);
  const result: OfflineSale = {
    transaction_id: `offline-sale-${freshUuidOrStamp()}`,
    receipt_number: `OFF-${utcStamp()}`,
    total_minor: total,
    currency: sale.currency,
    customer_name: sale.customer_name ?? null,
    occurred_at: now,
    lines,
  };
  const text = lines.map((l) => `${l.name} ×${l.qty}`).join(", ");
  dashboardEntries(token, total, 0, total, 1, [
    {
      id: result.transaction_id,
      type: "income",
      title: `POS #${result.receipt_number} — ${text}`,
      category: "Sales",
      source: "pos",
      occurred_at: now,
      currency: sale.currency,
      amount_minor: total,
    },
  ]);
  const location = (body.money_location_id as string | null | undefined) ?? null;
  const sold = new Map<string, number>();
  for (const l of lines) if (l.product_id) sold.set(l.product_id, (sold.get(l.product_id) ?? 0) + l.qty);
  mutateCachedApiData(token, "/products?include_inactive=false", (data) => {
    if (!Array.isArray(data) && !(isRecord(data) && Array.isArray(data.items))) return null;
    const items = (Array.isArray(data) ? data : (data.items as unknown[])).map((p) => {
      if (!isRecord(p) || p.track_stock !== true || typeof p.id !== "string" || !sold.has(p.id)) return p;
      const q = sold.get(p.id)!;
      const rows = Array.isArray(p.location_stocks)
        ? (p.location_stocks as unknown[]).map((r) =>
            isRecord(r) && location !== null && r.money_location_id === location
              ? { ...r, qty: Math.max(0, numberOr(r.qty, 0) - q), available_qty: Math.max(0, numberOr(r.available_qty, 0) - q) }
              : r,
          )
        : p.location_stocks;
      return {
        ...p,
        stock_qty: Math.max(0, numberOr(p.stock_qty, 0) - q),
        available_qty: Math.max(0, numberOr(p.available_qty, 0) - q),
        location_stocks: rows,
      };
    });
    return Array.isArray(data) ? items : { ...data, items };
  });
  if (split) for (const p of sale.payments ?? []) moveBalance(token, p.money_location_id, p.amount_minor);
  else moveBalance(token, location, total);
  mutateCachedApiData(token, "/pos/workspace", (data) => {
    const w = asRecord(data);
    const count = numberOr(w.sales_count, 0) + 1;
    const revenue = numberOr(w.revenue_minor, 0) + total;
    const locs = Array.isArray(w.locations) ? (w.locations as unknown[]).filter(isRecord) : [];
    const at = locs.findIndex((l) => l.money_location_id === location);
    const nextLocs =
      at >= 0
        ? locs.map((l, i) =>
            i === at ? { ...l, sales_count: numberOr(l.sales_count, 0) + 1, revenue_minor: numberOr(l.revenue_minor, 0) + total } : l,
          )
        : [{ money_location_id: location, sales_count: 1, revenue_minor: total }, ...locs];
    const shift = isRecord(w.active_shift)
      ? {
          ...w.active_shift,
          sales_count: numberOr(w.active_shift.sales_count, 0) + 1,
          sales_total_minor: numberOr(w.active_shift.sales_total_minor, 0) + total,
        }
      : (w.active_shift ?? null);
    return {
      ...w,
      sales_count: count,
      revenue_minor: revenue,
      average_sale_minor: Math.round(revenue / count),
      locations: nextLocs,
      recent_sales: [
        {
          transaction_id: result.transaction_id,
          receipt_number: result.receipt_number,
          total_minor: total,
          currency: sale.currency,
          customer_name: result.customer_name,
          occurred_at: now,
          operator: "Offline cashier",
          note: "Saved offline",
        },
        ...(Array.isArray(w.recent_sales) ? w.recent_sales : []),
      ].slice(0, 10),
      active_shift: shift,
    };
  });
  return result;
}

export function queueManualTransaction(token: string | null, entry: ManualEntry): OfflineQueueItem {
  const item = enqueuePageWrite(token, "/transactions/manual", entry, "Manual transaction");
  moveBalance(token, entry.money_location_id, entry.type === "income" ? entry.amount_minor : -entry.amount_minor);
  return item;
}

export function queueManualBatch(token: string | null, entries: ManualEntry[]): OfflineQueueItem | null {
  if (entries.length === 0) return null;
  const label =
    entries.length === 1 ? (entries[0]!.type === "expense" ? "Money out" : "Money in") : `${entries.length} manual transactions`;
  const body = {
    entries: entries.map((e) => {
      const out: Rec = {
        type: e.type,
        amount_minor: e.amount_minor,
        currency: e.currency,
        category_code: e.category_code,
        money_location_id: e.money_location_id,
        occurred_at: e.occurred_at,
        note: e.note,
        counterparty_name: e.counterparty_name,
      };
      if (e.fx_rate !== undefined && e.fx_rate !== null) out.fx_rate = e.fx_rate;
      out.class_id = e.class_id;
      return out;
    }),
  };
  const item = enqueuePageWrite(token, "/transactions/manual/batch", body, label);
  const net = new Map<string, number>();
  let inMinor = 0;
  let outMinor = 0;
  for (const e of entries) {
    const signed = e.type === "expense" ? -e.amount_minor : e.amount_minor;
    if (e.money_location_id) net.set(e.money_location_id, (net.get(e.money_location_id) ?? 0) + signed);
    if (!e.occurred_at || isToday(e.occurred_at)) {
      if (signed >= 0) inMinor += e.amount_minor;
      else outMinor += e.amount_minor;
    }
  }
  for (const [loc, delta] of net) moveBalance(token, loc, delta);
  const now = nowIso();
  dashboardEntries(
    token,
    inMinor,
    outMinor,
    entries.reduce((s, e) => s + (e.type === "expense" ? -e.amount_minor : e.amount_minor), 0),
    0,
    entries.map((e) => ({
      id: `offline-tx-${freshUuidOrStamp()}`,
      type: e.type === "expense" ? "expense" : "income",
      title: e.counterparty_name ?? e.note ?? e.category_name ?? e.category_code,
      note: e.note,
      category: e.category_name ?? e.category_code,
      source: "manual",
      occurred_at: e.occurred_at ?? now,
      currency: e.currency,
      amount_minor: e.amount_minor,
    })),
  );
  return item;
}
