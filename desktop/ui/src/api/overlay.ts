// Writes still waiting shown over fresh server answers: queued product and
// customer edits, and money the server has not accepted yet (till sales and
// manual entries waiting in this window's queue or on the native till).

import { readCachedApiData, readOfflinePhoto } from "./cache";
import { env, isRecord } from "./env";
import { numberOr, readNumber, scaledLineAmount } from "./numbers";
import { pathWithoutQuery } from "./paths";
import { mergeIntoProduct, provisionalProduct, stockMove } from "./products-local";
import { itemBelongsTo, readOfflineSyncQueue, type OfflineQueueItem } from "./queue";
import { asRecord, listItems, trimmedOr, trimmedOrNull, withItems, type Rec } from "./records";

export interface PendingItem {
  id: string;
  type: "income" | "expense";
  amount_minor: number;
  currency: string | null;
  money_location_id: string | null;
  category_code: string | null;
  note: string | null;
  counterparty_name: string | null;
  occurred_at: string;
  status: string;
  origin: "pos" | "manual";
  source: "browser" | "host";
  lines: Array<{ product_id: string | null; qty: number }>;
}

export interface PendingSource {
  read: () => PendingItem[] | Promise<PendingItem[]>;
  subscribe: (listener: () => void) => () => void;
}

const sources: PendingSource[] = [];
const hostItems = new Map<PendingSource, PendingItem[]>();

export function registerPendingSource(source: PendingSource): () => void {
  sources.push(source);
  const refresh = () => {
    void Promise.resolve()
      .then(() => source.read())
      .then(
        (items) => {
          hostItems.set(source, items);
          for (const fn of [...pendingListeners]) fn();
        },
        () => undefined,
      );
  };
  refresh();
  const stop = source.subscribe(refresh);
  return () => {
    stop();
    hostItems.delete(source);
    const at = sources.indexOf(source);
    if (at >= 0) sources.splice(at, 1);
  };
}

const pendingListeners = new Set<() => void>();

export function subscribeToPendingSources(fn: () => void): () => void {
  pendingListeners.add(fn);
  return () => void pendingListeners.delete(fn);
}

function hostPending(): PendingItem[] {
  return [...hostItems.values()].flat();
}

// ---- items from the queue -------------------------------------------------------------

function ownQueue(token: string | null): OfflineQueueItem[] {
  return readOfflineSyncQueue().filter((i) => itemBelongsTo(i, token));
}

function productName(token: string | null, id: unknown): string | null {
  if (typeof id !== "string") return null;
  for (const p of ["/products?include_inactive=false", "/products"]) {
    const hit = listItems(readCachedApiData(token, p))?.find((x) => x.id === id);
    if (hit && typeof hit.name === "string") return hit.name;
  }
  return null;
}

function saleItems(token: string | null, q: OfflineQueueItem): PendingItem[] {
  const body = asRecord(q.body);
  const lines = (Array.isArray(body.lines) ? (body.lines as unknown[]) : []).map(asRecord);
  const texts = lines.map((l) => `${trimmedOr(l.name, productName(token, l.product_id) ?? "Item")} ×${String(l.qty ?? 1)}`);
  const note = texts.length > 0 ? `Till sale — ${texts.join(", ")}` : "Till sale";
  const saleLines = lines.map((l) => ({ product_id: typeof l.product_id === "string" ? l.product_id : null, qty: numberOr(l.qty, 0) }));
  const base = {
    type: "income" as const,
    category_code: "sales",
    note,
    counterparty_name: trimmedOrNull(body.customer_name),
    occurred_at: q.createdAt,
    status: q.status === "failed" ? "failed" : "queued",
    origin: "pos" as const,
    source: "browser" as const,
  };
  const payments = Array.isArray(body.payments) ? (body.payments as unknown[]).map(asRecord) : [];
  if (payments.length > 0) {
    return payments.map((p, i) => ({
      ...base,
      id: `pending:${q.id}:${i}`,
      amount_minor: numberOr(p.amount_minor, 0),
      currency: typeof p.currency === "string" ? p.currency : typeof body.currency === "string" ? body.currency : null,
      money_location_id: typeof p.money_location_id === "string" ? p.money_location_id : null,
      lines: i === 0 ? saleLines : [],
    }));
  }
  const amount = lines.reduce((s, l) => s + scaledLineAmount(l.unit_price_minor, l.qty, l.unit_scale), 0);
  return [
    {
      ...base,
      id: `pending:${q.id}:0`,
      amount_minor: amount,
      currency: typeof body.currency === "string" ? body.currency : null,
      money_location_id: typeof body.money_location_id === "string" ? body.money_location_id : null,
      lines: saleLines,
    },
  ];
}

function manualItem(q: OfflineQueueItem, e: Rec, i: number): PendingItem {
  return {
    id: `pending:${q.id}:${i}`,
    type: e.type === "expense" ? "expense" : "income",
    amount_minor: numberOr(e.amount_minor, 0),
    currency: typeof e.currency === "string" ? e.currency : null,
    money_location_id: typeof e.money_location_id === "string" ? e.money_location_id : null,
    category_code: typeof e.category_code === "string" ? e.category_code : null,
    note: typeof e.note === "string" ? e.note : null,
    counterparty_name: typeof e.counterparty_name === "string" ? e.counterparty_name : null,
    occurred_at: typeof e.occurred_at === "string" && e.occurred_at !== "" ? e.occurred_at : q.createdAt,
    status: q.status === "failed" ? "failed" : "queued",
    origin: "manual",
    source: "browser",
    lines: [],
  };
}

function browserPending(token: string | null): PendingItem[] {
  const out: PendingItem[] = [];
  for (const q of ownQueue(token)) {
    if (q.method !== "POST") continue;
    const bare = pathWithoutQuery(q.path);
    if (bare === "/pos/sales") out.push(...saleItems(token, q));
    else if (bare === "/transactions/manual") out.push(manualItem(q, asRecord(q.body), 0));
    else if (bare === "/transactions/manual/batch") {
      const entries = asRecord(q.body).entries;
      if (Array.isArray(entries)) entries.forEach((e, i) => out.push(manualItem(q, asRecord(e), i)));
    }
  }
  return out;
}

// Pending items of every source, newest first.
export function pendingItems(token: string | null): PendingItem[] {
  return [...browserPending(token), ...hostPending()].sort((a, b) =>
    a.occurred_at < b.occurred_at ? 1 : a.occurred_at > b.occurred_at ? -1 : 0,
  );
}

// ---- queued writes over product and customer lists --------------------------------------------

const PRODUCT_ID = /^\/products\/([^/]+)$/;
const PRODUCT_IMAGE = /^\/products\/([^/]+)\/image$/;
const PRODUCT_STOCK = /^\/products\/([^/]+)\/(stock-adjustments|stock-intake)$/;
const CUSTOMER_ID = /^\/customers\/([^/]+)$/;

function overlayProducts(token: string | null, path: string, items: Rec[], queue: OfflineQueueItem[]): Rec[] {
  const activeOnly = path.includes("include_inactive=false");
  let list = items;
  const edit = (id: string, fn: (p: Rec) => Rec | null) => {
    const at = list.findIndex((p) => p.id === id);
    if (at < 0) return;
    const next = fn(list[at]!);
    list = next ? [...list.slice(0, at), next, ...list.slice(at + 1)] : [...list.slice(0, at), ...list.slice(at + 1)];
  };
  for (const q of queue) {
    const bare = pathWithoutQuery(q.path);
    const body = asRecord(q.body);
    if (bare === "/products" && q.method === "POST" && q.provisionalId) {
      if (!list.some((p) => p.id === q.provisionalId)) list = [provisionalProduct(token, body, q.provisionalId, q.createdAt), ...list];
      continue;
    }
    let m = bare.match(PRODUCT_IMAGE);
    if (m) {
      const photo = q.blobKey ? readOfflinePhoto(q.id) : null;
      if (q.method === "DELETE") edit(m[1]!, (p) => ({ ...p, image_url: null, image_thumb_url: null, image_full_url: null }));
      else if (photo) edit(m[1]!, (p) => ({ ...p, image_url: photo.thumbDataUrl, image_thumb_url: photo.thumbDataUrl, image_full_url: photo.thumbDataUrl }));
      continue;
    }
    m = bare.match(PRODUCT_STOCK);
    if (m && q.method === "POST") {
      const qty = m[2] === "stock-intake" ? Math.max(0, numberOr(body.qty, 0)) : numberOr(body.delta_qty, 0);
      edit(m[1]!, (p) => stockMove(p, qty, body.money_location_id, q.createdAt));
      continue;
    }
    m = bare.match(PRODUCT_ID);
    if (m && m[1] !== "categories" && m[1] !== "units") {
      if (q.method === "PATCH" || q.method === "PUT") edit(m[1]!, (p) => mergeIntoProduct(p, body, q.createdAt));
      else if (q.method === "DELETE") edit(m[1]!, (p) => (activeOnly ? null : { ...p, is_active: false }));
    }
  }
  return list;
}

function overlayCustomers(token: string | null, path: string, items: Rec[], queue: OfflineQueueItem[]): Rec[] {
  const activeOnly = path.includes("include_inactive=false");
  let list = items;
  for (const q of queue) {
    const bare = pathWithoutQuery(q.path);
    const body = asRecord(q.body);
    if (bare === "/customers" && q.method === "POST" && q.provisionalId) {
      if (list.some((c) => c.id === q.provisionalId)) continue;
      const biz = asRecord(asRecord(readCachedApiData(token, "/auth/me")).active_business).id;
      list = [
        {
          id: q.provisionalId,
          business_id: typeof body.business_id === "string" ? body.business_id : (biz ?? null),
          name: trimmedOr(body.name, "Customer"),
          phone: body.phone ?? null,
          email: body.email ?? null,
          address: body.address ?? null,
          notes: body.notes ?? null,
          tin: body.tin ?? null,
          is_active: true,
          created_at: q.createdAt,
          updated_at: q.createdAt,
        },
        ...list,
      ];
      continue;
    }
    const m = bare.match(CUSTOMER_ID);
    if (!m || m[1] === "credit") continue;
    const at = list.findIndex((c) => c.id === m[1]);
    if (at < 0) continue;
    let next: Rec | null;
    if (q.method === "DELETE") next = activeOnly ? null : { ...list[at], is_active: false };
    else if (q.method === "PATCH" || q.method === "PUT") {
      next = { ...list[at], ...body };
      if (typeof body.name === "string") next.name = body.name.trim();
    } else continue;
    list = next ? [...list.slice(0, at), next, ...list.slice(at + 1)] : [...list.slice(0, at), ...list.slice(at + 1)];
  }
  return list;
}

// Fresh "/products" and "/customers" answers with the queued writes applied.
export function overlayPendingQueue(token: string | null, path: string, answer: unknown): unknown {
  const bare = pathWithoutQuery(path);
  if (bare !== "/products" && bare !== "/customers") return answer;
  // an edit the server refused is taken back, as one refused online is; a
  // refused create stays in view until it is discarded or sent again
  const queue = ownQueue(token).filter((i) => i.status !== "failed" || (i.method !== "PATCH" && i.method !== "PUT"));
  if (queue.length === 0) return answer;
  const items = listItems(answer);
  if (!items) return answer;
  if (bare === "/products") return withItems(answer, overlayProducts(token, path, items, queue));
  if (!Array.isArray(answer)) return answer;
  return overlayCustomers(token, path, items, queue);
}

// ---- pending money ----------------------------------------------------------------------------

function signed(i: PendingItem): number {
  return i.type === "income" ? i.amount_minor : -i.amount_minor;
}

function agrees(itemCurrency: string | null, currency: unknown): boolean {
  return itemCurrency === null || itemCurrency === "" || itemCurrency === currency;
}

function localDay(iso: string): string {
  const d = new Date(iso);
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}

function overlayCredit(token: string | null, answer: unknown[]): unknown[] {
  const queue = ownQueue(token).filter((q) => q.method === "POST" && /^\/customers\/[^/]+\/credit$/.test(pathWithoutQuery(q.path)));
  if (queue.length === 0) return answer;
  return answer.map((row) => {
    if (!isRecord(row)) return row;
    let r: Rec = row;
    for (const q of queue) {
      if (pathWithoutQuery(q.path).split("/")[2] !== row.customer_id) continue;
      const b = asRecord(q.body);
      const amount = numberOr(b.amount_minor, 0);
      const up = b.entry_type === "credit" || (b.entry_type === "adjustment" && b.adjustment_direction === "increase");
      r = {
        ...r,
        balance_minor: Math.max(0, numberOr(r.balance_minor, 0) + (up ? amount : -amount)),
        total_credit_minor: numberOr(r.total_credit_minor, 0) + (b.entry_type === "credit" ? amount : 0),
        total_paid_minor: numberOr(r.total_paid_minor, 0) + (b.entry_type === "payment" ? amount : 0),
        entry_count: numberOr(r.entry_count, 0) + 1,
        last_activity_at: q.createdAt,
      };
    }
    return r;
  });
}

function overlayOverview(answer: Rec, items: PendingItem[]): Rec {
  if (!Array.isArray(answer.locations)) return answer;
  const locations = (answer.locations as unknown[]).map((l) => {
    if (!isRecord(l)) return l;
    let loc: Rec = l;
    for (const i of items) {
      if (i.money_location_id !== l.id) continue;
      const next: Rec = { ...loc };
      if (agrees(i.currency, l.currency)) {
        next.balance_minor = numberOr(loc.balance_minor, 0) + signed(i);
        if (typeof loc.balance_in_base_minor === "number" && l.currency === answer.currency) {
          next.balance_in_base_minor = loc.balance_in_base_minor + signed(i);
        }
      }
      const h = asRecord(loc.health);
      next.health = {
        ...h,
        transaction_count: numberOr(h.transaction_count, 0) + 1,
        total_in_minor: numberOr(h.total_in_minor, 0) + (i.type === "income" ? i.amount_minor : 0),
        total_out_minor: numberOr(h.total_out_minor, 0) + (i.type === "expense" ? i.amount_minor : 0),
        last_activity_at: i.occurred_at,
        days_since_activity: 0,
      };
      loc = next;
    }
    return loc;
  });
  return { ...answer, locations };
}

function overlayBalances(answer: Rec, items: PendingItem[]): Rec {
  if (!Array.isArray(answer.locations)) return answer;
  const locations = (answer.locations as unknown[]).map((l) => {
    if (!isRecord(l)) return l;
    const delta = items
      .filter((i) => i.money_location_id === l.id && agrees(i.currency, l.currency))
      .reduce((s, i) => s + signed(i), 0);
    return delta === 0 ? l : { ...l, balance_minor: numberOr(l.balance_minor, 0) + delta };
  });
  return { ...answer, locations };
}

function overlayDashboard(answer: Rec, items: PendingItem[]): Rec {
  const currency = answer.currency;
  const own = items.filter((i) => agrees(i.currency, currency));
  if (own.length === 0) return answer;
  const today = localDay(new Date(env.now()).toISOString());
  const t = asRecord(answer.today);
  const todays = own.filter((i) => localDay(i.occurred_at) === today);
  const bank = asRecord(answer.bank);
  const recent = own.map((i) => ({
    id: i.id,
    type: i.type,
    amount_minor: i.amount_minor,
    currency: i.currency ?? currency ?? null,
    title: i.note ?? (i.origin === "pos" ? "Till sale" : "Recorded"),
    category: i.origin === "pos" ? "Sales" : i.category_code,
    source: i.origin,
    occurred_at: i.occurred_at,
  }));
  return {
    ...answer,
    today: {
      ...t,
      in_minor: numberOr(t.in_minor, 0) + todays.filter((i) => i.type === "income").reduce((s, i) => s + i.amount_minor, 0),
      out_minor: numberOr(t.out_minor, 0) + todays.filter((i) => i.type === "expense").reduce((s, i) => s + i.amount_minor, 0),
      sales: numberOr(t.sales, 0) + todays.filter((i) => i.origin === "pos").length,
    },
    bank: { ...bank, total_minor: numberOr(bank.total_minor, 0) + own.reduce((s, i) => s + signed(i), 0) },
    recent: [...recent, ...(Array.isArray(answer.recent) ? answer.recent : [])].slice(0, 12),
  };
}

function overlayProductStock(answer: unknown, items: PendingItem[]): unknown {
  const sold = new Map<string, number>();
  for (const i of items) for (const l of i.lines) if (l.product_id) sold.set(l.product_id, (sold.get(l.product_id) ?? 0) + l.qty);
  const list = listItems(answer);
  if (!list || sold.size === 0) return answer;
  return withItems(
    answer,
    list.map((p) => {
      const qty = typeof p.id === "string" ? sold.get(p.id) : undefined;
      if (qty === undefined || p.track_stock !== true) return p;
      return {
        ...p,
        stock_qty: Math.max(0, numberOr(p.stock_qty, 0) - qty),
        available_qty: Math.max(0, numberOr(p.available_qty, 0) - qty),
      };
    }),
  );
}

function overlayTransactions(answer: unknown[], items: PendingItem[]): unknown[] {
  if (items.length === 0) return answer;
  const rows = items.map((i) => ({
    id: i.id,
    business_id: "",
    source_type: "pending_local",
    type: i.type,
    category_code: i.category_code,
    amount_minor: i.amount_minor,
    currency: i.currency,
    money_location_id: i.money_location_id,
    note: i.note ? `${i.note} (not sent yet)` : "Not sent yet",
    counterparty_name: i.counterparty_name,
    review_status: "confirmed",
    occurred_at: i.occurred_at,
    created_at: i.occurred_at,
    receipt_attachments: [],
    is_nullified: false,
    is_deleted: false,
  }));
  return [...rows, ...answer];
}

const MONEY_PATHS = new Set([
  "/locations/overview",
  "/businesses/balances",
  "/dashboard-light",
  "/transactions",
  "/customers/credit",
  "/products",
]);

// The answer with money not yet accepted by the server laid over it.
export function overlayPendingMoney(token: string | null, path: string, answer: unknown): unknown {
  const bare = pathWithoutQuery(path);
  if (!MONEY_PATHS.has(bare) || typeof answer !== "object" || answer === null) return answer;
  try {
    if (bare === "/customers/credit") return Array.isArray(answer) ? overlayCredit(token, answer) : answer;
    const host = hostPending();
    if (bare === "/products") return host.length === 0 ? answer : overlayProductStock(answer, host);
    if (bare === "/businesses/balances") return host.length === 0 || !isRecord(answer) ? answer : overlayBalances(answer, host);
    if (bare === "/dashboard-light") return host.length === 0 || !isRecord(answer) ? answer : overlayDashboard(answer, host);
    const all = [...browserPending(token), ...host];
    if (all.length === 0) return answer;
    if (bare === "/locations/overview") return isRecord(answer) ? overlayOverview(answer, all) : answer;
    if (bare === "/transactions") return Array.isArray(answer) ? overlayTransactions(answer, all) : answer;
  } catch {
    return answer;
  }
  return answer;
}

// Maps one answer of the native till's waiting money to a pending item.
export function hostPendingItem(v: unknown): PendingItem | null {
  if (!isRecord(v)) return null;
  const id =
    typeof v.id === "string" || typeof v.id === "number" ? String(v.id) : typeof v.client_ref === "string" ? v.client_ref : null;
  if (id === null) return null;
  const lines = Array.isArray(v.lines) ? (v.lines as unknown[]).map(asRecord) : [];
  return {
    id,
    type: "income",
    amount_minor: readNumber(v.amount_minor) ?? 0,
    currency: typeof v.currency === "string" ? v.currency : null,
    money_location_id: typeof v.money_location_id === "string" ? v.money_location_id : null,
    category_code: "sales",
    note: typeof v.note === "string" ? v.note : null,
    counterparty_name: typeof v.customer_name === "string" ? v.customer_name : null,
    occurred_at: typeof v.created_at === "string" ? v.created_at : "",
    status: typeof v.status === "string" ? v.status : "queued",
    origin: "pos",
    source: "host",
    lines: lines.map((l) => ({ product_id: typeof l.product_id === "string" ? l.product_id : null, qty: numberOr(l.qty, 0) })),
  };
}
