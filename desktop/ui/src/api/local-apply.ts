// Applies a page's write to the cached server answers at once, whether it was
// sent, is on its way or waits in the queue, and hands it to the native mirror.

import { mutateCachedApiByPrefix, mutateCachedApiData, readCachedApiData, writeCachedApiData } from "./cache";
import { fireWindowEvent, isRecord } from "./env";
import { mirrorMutation } from "./mirror";
import { numberOr, readNumber, roundedProduct } from "./numbers";
import { isPrivateWrite, pathWithoutQuery } from "./paths";
import {
  findCustomer,
  findProduct,
  mergeIntoProduct,
  provisionalProduct,
  putCustomerInLists,
  putProductInLists,
  stockMove,
  stockTransfer,
} from "./products-local";
import {
  activeBusinessId,
  asRecord,
  baseCurrency,
  listItems,
  makeProvisionalId,
  nonNegative,
  nowIso,
  orNull,
  removeWhere,
  replaceWhere,
  trimmedOr,
  trimmedOrNull,
  upsert,
  utcStamp,
  withItems,
  type Rec,
} from "./records";

export interface ApplyOptions {
  provisionalId?: string | null;
  serverResult?: unknown;
  isOffline?: boolean;
  imageOverride?: { thumbDataUrl: string; sizeBytes: number } | null;
  // false: the cached lists only; the native store hears of the write once it
  // was accepted or queued (an edit shown before it is sent may be refused)
  mirror?: boolean;
  // figures the page worked out from the body, for a record written offline
  local?: Record<string, unknown>;
}

export interface ApplyOutcome {
  handled: boolean;
  result: unknown;
  provisionalId: string | null;
}

interface Ctx {
  token: string | null;
  method: string;
  path: string;
  body: Rec;
  now: string;
  server: Rec | null;
  serverRaw: unknown;
  opts: ApplyOptions;
}

type Rule = (c: Ctx, m: RegExpMatchArray) => { result: unknown; provisionalId?: string | null } | null;

function newId(c: Ctx, kind: string): { id: string; provisional: string | null } {
  if (c.opts.provisionalId) return { id: c.opts.provisionalId, provisional: c.opts.provisionalId };
  const id = makeProvisionalId(kind);
  return { id, provisional: id };
}

// ---- generic list edits ---------------------------------------------------------

// Edits every cached answer whose path without query is `base`.
function editLists(c: Ctx, base: string, edit: (items: Rec[], path: string) => Rec[] | null, arraysOnly = false): void {
  mutateCachedApiByPrefix(c.token, base, (path, data) => {
    if (pathWithoutQuery(path) !== base) return undefined;
    if (arraysOnly && !Array.isArray(data)) return undefined;
    const items = listItems(data);
    if (!items) return undefined;
    const next = edit(items, path);
    return next ? withItems(data, next) : undefined;
  });
}

function findInLists(c: Ctx, base: string, id: string): Rec | null {
  let found: Rec | null = null;
  mutateCachedApiByPrefix(c.token, base, (path, data) => {
    if (found || pathWithoutQuery(path) !== base) return undefined;
    found = listItems(data)?.find((x) => isRecord(x) && x.id === id) ?? null;
    return undefined;
  });
  return found;
}

// ---- products ----------------------------------------------------------------------

const productCreate: Rule = (c) => {
  if (c.server) {
    putProductInLists(c.token, c.server);
    return { result: c.serverRaw, provisionalId: null };
  }
  const { id, provisional } = newId(c, "prod");
  const p = provisionalProduct(c.token, c.body, id, c.now);
  putProductInLists(c.token, p);
  return { result: p, provisionalId: provisional };
};

const productEdit: Rule = (c, m) => {
  const id = m[1]!;
  const cached = findProduct(c.token, id);
  const p = c.server ?? (cached ? mergeIntoProduct(cached, c.body, c.now) : provisionalProduct(c.token, c.body, id, c.now));
  putProductInLists(c.token, p);
  return { result: c.server ? c.serverRaw : p };
};

const productDelete: Rule = (c, m) => {
  const cached = findProduct(c.token, m[1]!);
  if (!cached) return { result: c.serverRaw ?? null };
  const p = { ...cached, is_active: false, updated_at: c.now };
  putProductInLists(c.token, p);
  return { result: c.server ? c.serverRaw : p };
};

const productImage: Rule = (c, m) => {
  let p: Rec | null = c.server;
  if (!p) {
    const cached = findProduct(c.token, m[1]!);
    if (!cached) return { result: null };
    if (c.method === "DELETE") {
      p = { ...cached, image_url: null, image_thumb_url: null, image_full_url: null, image_size_bytes: null };
    } else {
      const o = c.opts.imageOverride;
      p = {
        ...cached,
        image_url: o ? o.thumbDataUrl : orNull(cached.image_url),
        image_thumb_url: o ? o.thumbDataUrl : orNull(cached.image_thumb_url),
        image_full_url: o ? o.thumbDataUrl : orNull(cached.image_full_url),
        image_size_bytes: o ? o.sizeBytes : orNull(cached.image_size_bytes),
      };
    }
    p.updated_at = c.now;
  }
  putProductInLists(c.token, p);
  return { result: c.server ? c.serverRaw : p };
};

const stockAdjust: Rule = (c, m) => {
  if (c.server && typeof c.server.stock_qty === "number") {
    putProductInLists(c.token, c.server);
    return { result: c.serverRaw };
  }
  const cached = findProduct(c.token, m[1]!);
  if (!cached) return { result: c.serverRaw ?? null };
  const p = stockMove(cached, numberOr(c.body.delta_qty, 0), c.body.money_location_id, c.now);
  putProductInLists(c.token, p);
  return { result: c.server ? c.serverRaw : p };
};

const stockIntake: Rule = (c, m) => {
  const cached = findProduct(c.token, m[1]!);
  if (!cached) return { result: c.serverRaw ?? null };
  let p = stockMove(cached, nonNegative(c.body.qty), c.body.money_location_id, c.now);
  const cost = readNumber(c.body.unit_cost_minor);
  if (cost !== null) p = { ...p, cost_price_minor: cost };
  // the locally worked-out product is kept even when the server answered
  putProductInLists(c.token, p);
  return { result: c.server ? c.serverRaw : p };
};

const stockTransferRule: Rule = (c, m) => {
  if (c.server && typeof c.server.id === "string") {
    putProductInLists(c.token, c.server);
    return { result: c.serverRaw };
  }
  const cached = findProduct(c.token, m[1]!);
  const p = cached ? stockTransfer(c.token, cached, c.body, c.now) : null;
  if (p) putProductInLists(c.token, p);
  return { result: c.server ? c.serverRaw : p };
};

// ---- categories and units -------------------------------------------------------

function editList(c: Ctx, path: string, edit: (items: Rec[]) => Rec[] | null): void {
  mutateCachedApiData(c.token, path, (data) => {
    const items = listItems(data) ?? (data === null ? [] : null);
    if (!items) return null;
    const next = edit(items);
    return next ? withItems(data ?? [], next) : null;
  });
}

function countCached(c: Ctx, path: string): number {
  return listItems(readCachedApiData(c.token, path))?.length ?? 0;
}

const categoryCreate: Rule = (c) => {
  const { id, provisional } = newId(c, "cat");
  const rec: Rec = c.server ?? {
    id,
    business_id: orNull(c.body.business_id ?? activeBusinessId(c.token)),
    parent_id: orNull(c.body.parent_id),
    name: trimmedOr(c.body.name, "Category"),
    icon_emoji: typeof c.body.icon_emoji === "string" && c.body.icon_emoji !== "" ? c.body.icon_emoji : "📦",
    sort_order: countCached(c, "/products/categories"),
    is_active: true,
    is_default: c.body.is_default === true,
    created_at: c.now,
    updated_at: c.now,
  };
  editList(c, "/products/categories", (items) => upsert(items, rec, "id", true));
  return { result: c.server ? c.serverRaw : rec, provisionalId: c.server ? null : provisional };
};

const categoryDefault: Rule = (c) => {
  const target = orNull(c.body.category_id);
  editList(c, "/products/categories", (items) => items.map((x) => ({ ...x, is_default: target !== null && x.id === target })));
  return { result: c.server ? c.serverRaw : { category_id: target } };
};

const categoryEdit: Rule = (c, m) => {
  const id = m[1]!;
  let rec: Rec | null = null;
  editList(c, "/products/categories", (items) => {
    if (c.method === "DELETE") return removeWhere(items, id);
    return replaceWhere(items, id, (old) => {
      rec = { ...old, updated_at: c.now };
      if (typeof c.body.name === "string") rec.name = c.body.name.trim();
      if ("icon_emoji" in c.body) rec.icon_emoji = c.body.icon_emoji;
      if ("is_active" in c.body) rec.is_active = c.body.is_active;
      return rec;
    });
  });
  return { result: c.server ? c.serverRaw : rec };
};

const unitCreate: Rule = (c) => {
  const { id, provisional } = newId(c, "unit");
  const rec: Rec = c.server ?? {
    id,
    name: trimmedOr(c.body.name, "Unit"),
    abbreviation: trimmedOr(c.body.abbreviation, "ea"),
    is_default: c.body.is_default === true,
    sort_order: countCached(c, "/products/units"),
    is_active: true,
  };
  editList(c, "/products/units", (items) => upsert(items, rec, "id", true));
  return { result: c.server ? c.serverRaw : rec, provisionalId: c.server ? null : provisional };
};

const DEFAULT_UNITS: Array<[string, string]> = [
  ["Piece", "pc"],
  ["Kilogram", "kg"],
  ["Litre", "L"],
  ["Box", "box"],
  ["Crate", "crate"],
  ["Pack", "pack"],
];

const unitSeed: Rule = (c) => {
  if (Array.isArray(c.serverRaw)) {
    writeCachedApiData(c.token, "/products/units", c.serverRaw);
    return { result: c.serverRaw };
  }
  let out: Rec[] = [];
  editList(c, "/products/units", (items) => {
    const have = new Set(items.map((u) => String(u.name ?? "").toLowerCase()));
    out = items.slice();
    for (const [name, abbreviation] of DEFAULT_UNITS) {
      if (have.has(name.toLowerCase())) continue;
      out.push({ id: makeProvisionalId("unit"), name, abbreviation, is_default: false, sort_order: out.length, is_active: true });
    }
    return out;
  });
  return { result: c.server ? c.serverRaw : out };
};

const unitEdit: Rule = (c, m) => {
  const id = m[1]!;
  let rec: Rec | null = null;
  editList(c, "/products/units", (items) => {
    const next = replaceWhere(items, id, (old) => {
      const u: Rec = { ...old };
      if (c.method === "DELETE") {
        u.is_active = false;
        u.is_default = false;
      } else {
        if (typeof c.body.name === "string") u.name = c.body.name.trim();
        if (typeof c.body.abbreviation === "string") u.abbreviation = c.body.abbreviation.trim();
        if ("is_active" in c.body) u.is_active = c.body.is_active;
        if ("is_default" in c.body) u.is_default = c.body.is_default;
      }
      rec = u;
      return u;
    });
    if (!next) return null;
    if (c.method !== "DELETE" && c.body.is_default === true) {
      return next.map((u) => (u.id === id ? u : u.is_default ? { ...u, is_default: false } : u));
    }
    return next;
  });
  return { result: c.server ? c.serverRaw : rec };
};

// ---- customers ----------------------------------------------------------------------


const customerCreate: Rule = (c) => {
  if (c.server) {
    putCustomerInLists(c.token, c.server);
    return { result: c.serverRaw, provisionalId: null };
  }
  const { id, provisional } = newId(c, "cust");
  const rec: Rec = {
    id,
    business_id: orNull(c.body.business_id ?? activeBusinessId(c.token)),
    name: trimmedOr(c.body.name, "Customer"),
    phone: orNull(c.body.phone),
    email: orNull(c.body.email),
    address: orNull(c.body.address),
    notes: orNull(c.body.notes),
    tin: trimmedOrNull(c.body.tin),
    is_active: true,
    created_at: c.now,
    updated_at: c.now,
  };
  putCustomerInLists(c.token, rec);
  return { result: rec, provisionalId: provisional };
};

const customerEdit: Rule = (c, m) => {
  const id = m[1]!;
  if (c.server) {
    putCustomerInLists(c.token, c.server);
    return { result: c.serverRaw };
  }
  const rec: Rec = { ...(findCustomer(c.token, id) ?? { id, is_active: true }) };
  for (const [k, v] of Object.entries(c.body)) {
    rec[k] = typeof v === "string" ? trimmedOrNull(v) : v;
  }
  if (typeof rec.name !== "string" || rec.name === "") rec.name = "Customer";
  rec.id = id;
  rec.updated_at = c.now;
  putCustomerInLists(c.token, rec);
  return { result: rec };
};

const customerDelete: Rule = (c, m) => {
  const cached = findCustomer(c.token, m[1]!);
  if (!cached) return { result: c.serverRaw ?? null };
  const rec = { ...cached, is_active: false, updated_at: c.now };
  putCustomerInLists(c.token, rec);
  return { result: c.server ? c.serverRaw : rec };
};

// ---- suppliers and bills -----------------------------------------------------------

function supplierSummaryUpdate(c: Ctx, sup: Rec, addWhenMissing: boolean): void {
  mutateCachedApiData(c.token, "/bills/workspace", (data) => {
    if (!isRecord(data) || !Array.isArray(data.suppliers)) return null;
    const list = (data.suppliers as unknown[]).filter(isRecord);
    const at = list.findIndex((s) => (s.supplier_id != null && s.supplier_id === sup.id) || s.supplier_name === sup.name);
    // only what the write knows: an edit of a supplier the kept list lacks keeps the rest of its summary
    const contact: Rec = { supplier_id: sup.id };
    if (typeof sup.name === "string") contact.supplier_name = sup.name;
    for (const k of ["contact_person", "phone", "email", "payment_terms_days"]) if (k in sup) contact[k] = orNull(sup[k]);
    if (typeof sup.is_active === "boolean") contact.is_active = sup.is_active;
    if (at >= 0) {
      const next = list.slice();
      next[at] = { ...list[at], ...contact };
      return { ...data, suppliers: next };
    }
    if (!addWhenMissing) return null;
    const fresh: Rec = {
      ...contact,
      bill_count: 0,
      total_billed_minor: 0,
      outstanding_minor: 0,
      overdue_minor: 0,
      overdue_bill_count: 0,
      due_this_week_minor: 0,
      is_active: true,
      recent_activity_at: c.now,
      concentration_share_bps: 0,
      attention_level: "normal",
    };
    return { ...data, suppliers: [fresh, ...list] };
  });
}

const supplierCreate: Rule = (c) => {
  const { id, provisional } = newId(c, "sup");
  const rec: Rec = c.server ?? {
    id,
    business_id: orNull(c.body.business_id ?? activeBusinessId(c.token)),
    name: trimmedOr(c.body.name, "Supplier"),
    contact_person: trimmedOrNull(c.body.contact_person),
    phone: trimmedOrNull(c.body.phone),
    email: trimmedOrNull(c.body.email),
    address: trimmedOrNull(c.body.address),
    payment_terms_days: nonNegative(c.body.payment_terms_days),
    tax_id: trimmedOrNull(c.body.tax_id),
    notes: trimmedOrNull(c.body.notes),
    is_active: true,
    created_at: c.now,
    updated_at: c.now,
  };
  editList(c, "/bills/suppliers", (items) => upsert(items, rec));
  supplierSummaryUpdate(c, rec, true);
  return { result: c.server ? c.serverRaw : rec, provisionalId: c.server ? null : provisional };
};

const supplierEdit: Rule = (c, m) => {
  const id = m[1]!;
  let rec: Rec | null = c.server;
  if (!rec) {
    const cached = listItems(readCachedApiData(c.token, "/bills/suppliers"))?.find((s) => s.id === id) ?? { id };
    rec = { ...cached, updated_at: c.now };
    if (typeof c.body.name === "string") rec.name = c.body.name.trim();
    for (const k of ["contact_person", "phone", "email", "payment_terms_days", "is_active"]) if (k in c.body) rec[k] = c.body[k];
  }
  const r = rec;
  mutateCachedApiData(c.token, "/bills/suppliers", (data) => {
    const items = listItems(data);
    return items && items.length > 0 ? withItems(data, upsert(items, r)) : null;
  });
  supplierSummaryUpdate(c, r, false);
  return { result: c.server ? c.serverRaw : r };
};

const billCreate: Rule = (c) => {
  const { id, provisional } = newId(c, "bill");
  // the form sends lines, not a total: the page's own total stands in
  const total = numberOr(c.opts.local?.total_minor ?? c.body.total_minor, 0);
  const rec: Rec = c.server ?? {
    id,
    business_id: orNull(c.body.business_id ?? activeBusinessId(c.token)),
    supplier_id: orNull(c.body.supplier_id),
    bill_number: `BILL-${utcStamp()}`,
    supplier_name: trimmedOr(c.body.supplier_name, "Supplier"),
    status: "unpaid",
    currency: typeof c.body.currency === "string" ? c.body.currency : baseCurrency(c.token),
    expense_category_code: typeof c.body.expense_category_code === "string" ? c.body.expense_category_code : "inventory",
    total_minor: total,
    amount_paid_minor: 0,
    balance_due_minor: total,
    // approval is the server's to decide
    approval_status: null,
    approval_note: null,
    approved_at: null,
    approved_by_user_id: null,
    rejected_at: null,
    rejected_by_user_id: null,
    note: orNull(c.body.note),
    issued_at: typeof c.body.issued_at === "string" ? c.body.issued_at : c.now,
    due_at: typeof c.body.due_at === "string" ? c.body.due_at : c.now,
    created_at: c.now,
    updated_at: c.now,
    supplier: null,
    payments: [],
    payment_schedules: [],
  };
  editList(c, "/bills", (items) => upsert(items, rec));
  mutateCachedApiData(c.token, "/bills/workspace", (data) => {
    if (!isRecord(data)) return null;
    const bills = Array.isArray(data.bills) ? (data.bills as Rec[]) : [];
    return {
      ...data,
      outstanding_minor: numberOr(data.outstanding_minor, 0) + numberOr(rec.balance_due_minor, 0),
      bills: upsert(bills, rec),
    };
  });
  return { result: c.server ? c.serverRaw : rec, provisionalId: c.server ? null : provisional };
};

const billEdit: Rule = (c, m) => {
  const id = m[1]!;
  const cached =
    listItems(readCachedApiData(c.token, "/bills"))?.find((b) => b.id === id) ??
    (asRecord(readCachedApiData(c.token, "/bills/workspace")).bills as Rec[] | undefined)?.find((b) => b.id === id) ??
    null;
  const rec: Rec | null = c.server ?? (cached ? { ...cached, ...c.body, updated_at: c.now } : null);
  const edit = (items: Rec[]) => (c.method === "DELETE" ? removeWhere(items, id) : rec ? replaceWhere(items, id, () => rec) : null);
  editList(c, "/bills", edit);
  mutateCachedApiData(c.token, "/bills/workspace", (data) => {
    if (!isRecord(data) || !Array.isArray(data.bills)) return null;
    const next = edit(data.bills as Rec[]);
    return next ? { ...data, bills: next } : null;
  });
  return { result: c.server ? c.serverRaw : rec };
};

// ---- invoices and purchase orders ------------------------------------------------------

const invoiceCreate: Rule = (c) => {
  const { id, provisional } = newId(c, "inv");
  let rec: Rec;
  if (c.server) {
    rec = c.server;
  } else {
    const lines = (Array.isArray(c.body.lines) ? (c.body.lines as unknown[]) : []).map((l, i) => {
      const line = asRecord(l);
      return {
        id: makeProvisionalId(`invline-${i}`),
        name: trimmedOr(line.name, "Item"),
        description: orNull(line.description),
        qty: readNumber(line.qty) ?? 1,
        unit_price_minor: readNumber(line.unit_price_minor) ?? 0,
        line_total_minor: roundedProduct(line.qty, line.unit_price_minor),
        line_kind: typeof line.line_kind === "string" ? line.line_kind : "goods",
        created_at: c.now,
      };
    });
    const total = lines.reduce((s, l) => s + l.line_total_minor, 0);
    const customerId = orNull(c.body.customer_id);
    const cachedCustomer = typeof customerId === "string" ? findCustomer(c.token, customerId) : null;
    const base = baseCurrency(c.token);
    rec = {
      id,
      business_id: orNull(c.body.business_id ?? activeBusinessId(c.token)),
      customer_id: customerId,
      customer_name: trimmedOr(c.body.customer_name, trimmedOr(cachedCustomer?.name, "Customer")),
      invoice_number: `DRAFT-${utcStamp()}`,
      status: typeof c.body.status === "string" ? c.body.status : "sent",
      currency: typeof c.body.currency === "string" ? c.body.currency : base,
      base_currency: typeof c.body.base_currency === "string" ? c.body.base_currency : base,
      fx_rate: orNull(c.body.fx_rate),
      base_total_minor: readNumber(c.body.base_total_minor) ?? total,
      fx_rate_source: null,
      class_id: orNull(c.body.class_id),
      income_category_code: typeof c.body.income_category_code === "string" ? c.body.income_category_code : "sales",
      total_minor: total,
      amount_paid_minor: 0,
      balance_due_minor: total,
      note: orNull(c.body.note),
      fiscal: null,
      issued_at: typeof c.body.issued_at === "string" ? c.body.issued_at : c.now,
      due_at: typeof c.body.due_at === "string" ? c.body.due_at : c.now,
      created_at: c.now,
      updated_at: c.now,
      lines,
      payments: [],
    };
  }
  editLists(c, "/invoices", (items) => upsert(items, rec));
  return { result: c.server ? c.serverRaw : rec, provisionalId: c.server ? null : provisional };
};

const invoiceEdit: Rule = (c, m) => {
  const id = m[1]!;
  const cached = findInLists(c, "/invoices", id);
  let rec: Rec | null = c.server;
  if (!rec && cached) {
    rec = { ...cached, updated_at: c.now };
    for (const k of ["due_at", "note", "status"]) if (k in c.body) rec[k] = c.body[k];
  }
  const r = rec;
  editLists(c, "/invoices", (items) => (c.method === "DELETE" ? removeWhere(items, id) : r ? replaceWhere(items, id, () => r) : null));
  return { result: c.server ? c.serverRaw : r };
};

const poCreate: Rule = (c) => {
  const { id, provisional } = newId(c, "po");
  const rec: Rec = c.server ?? {
    id,
    po_number: `PO-${utcStamp()}`,
    status: "draft",
    currency: baseCurrency(c.token),
    supplier_id: null,
    lines: [],
    created_at: c.now,
    updated_at: c.now,
    ...c.body,
  };
  editList(c, "/purchase-orders", (items) => upsert(items, rec));
  return { result: c.server ? c.serverRaw : rec, provisionalId: c.server ? null : provisional };
};

const poEdit: Rule = (c, m) => {
  const id = m[1]!;
  const cached = listItems(readCachedApiData(c.token, "/purchase-orders"))?.find((x) => x.id === id) ?? null;
  const rec: Rec | null = c.server ?? (cached ? { ...cached, ...c.body, updated_at: c.now } : null);
  editList(c, "/purchase-orders", (items) => (c.method === "DELETE" ? removeWhere(items, id) : rec ? replaceWhere(items, id, () => rec) : null));
  return { result: c.server ? c.serverRaw : rec };
};

// ---- transactions, staff, settings -----------------------------------------------------

const transactionEdit: Rule = (c, m) => {
  const id = m[1]!;
  const cached = findInLists(c, "/transactions", id);
  const rec: Rec | null = c.server ?? (cached ? { ...cached, ...c.body, updated_at: c.now } : null);
  editLists(c, "/transactions", (items) => (c.method === "DELETE" ? removeWhere(items, id) : rec ? replaceWhere(items, id, () => rec) : null));
  if (c.server) writeCachedApiData(c.token, `/transactions/${id}`, c.serverRaw);
  return { result: c.server ? c.serverRaw : rec };
};

const employeeWrite: Rule = (c, m) => {
  const pathId = m[1] ?? null;
  const serverId = c.server ? (c.server.employee_id ?? c.server.id) : null;
  let provisional: string | null = null;
  let id: string;
  if (typeof serverId === "string" && serverId !== "") id = serverId;
  else if (pathId === null) ({ id, provisional } = newId(c, "emp"));
  else id = pathId;
  let rec: Rec | null = null;
  mutateCachedApiByPrefix(c.token, "/hr/directory", (path, data) => {
    if (pathWithoutQuery(path) !== "/hr/directory" || !isRecord(data) || !Array.isArray(data.employees)) return undefined;
    const list = data.employees as Rec[];
    if (pathId === null) {
      rec ??= c.server
        ? { ...c.server, employee_id: id }
        : {
            employee_id: id,
            full_name: trimmedOr(c.body.full_name ?? c.body.name, "Staff"),
            is_active: true,
            employment_status: "active",
            confirmation_status: "confirmed",
            ...c.body,
          };
      return { ...data, employees: upsert(list, rec, "employee_id") };
    }
    const next = replaceWhere(list, id, (old) => (rec = { ...old, ...c.body, ...(c.server ?? {}) }), "employee_id");
    return next ? { ...data, employees: next } : undefined;
  });
  return { result: c.server ? c.serverRaw : rec, provisionalId: provisional };
};

const dashboardPreference: Rule = (c) => {
  const value = c.server ? c.serverRaw : c.body;
  writeCachedApiData(c.token, "/dashboard-light/preference", value);
  return { result: value };
};

const businessEdit: Rule = (c) => {
  let rec: unknown = c.serverRaw;
  if (!c.server) rec = { ...asRecord(readCachedApiData(c.token, "/businesses/current")), ...c.body };
  writeCachedApiData(c.token, "/businesses/current", rec);
  return { result: rec };
};

// ---- the table -------------------------------------------------------------------------------

const NOT_PRODUCT_ID = "(?!categories$|units$)([^/]+)";

const RULES: Array<[string[], RegExp, Rule]> = [
  [["POST"], /^\/products$/, productCreate],
  [["PATCH", "PUT"], new RegExp(`^/products/${NOT_PRODUCT_ID}$`), productEdit],
  [["DELETE"], new RegExp(`^/products/${NOT_PRODUCT_ID}$`), productDelete],
  [["*"], /^\/products\/([^/]+)\/image$/, productImage],
  [["POST"], /^\/products\/([^/]+)\/stock-adjustments$/, stockAdjust],
  [["POST"], /^\/products\/([^/]+)\/stock-intake$/, stockIntake],
  [["POST"], /^\/products\/([^/]+)\/stock-transfers$/, stockTransferRule],
  [["POST"], /^\/products\/categories$/, categoryCreate],
  [["POST"], /^\/products\/categories\/default$/, categoryDefault],
  [["PATCH", "DELETE"], /^\/products\/categories\/([^/]+)$/, categoryEdit],
  [["POST"], /^\/products\/units$/, unitCreate],
  [["POST"], /^\/products\/units\/seed-defaults$/, unitSeed],
  [["PATCH", "DELETE"], /^\/products\/units\/([^/]+)$/, unitEdit],
  [["POST"], /^\/customers$/, customerCreate],
  [["PATCH", "PUT"], /^\/customers\/(?!credit$)([^/]+)$/, customerEdit],
  [["DELETE"], /^\/customers\/([^/]+)$/, customerDelete],
  [["POST"], /^\/bills\/suppliers$/, supplierCreate],
  [["PATCH"], /^\/bills\/suppliers\/([^/]+)$/, supplierEdit],
  [["POST"], /^\/invoices$/, invoiceCreate],
  [["*"], /^\/invoices\/(?!workspace$)([^/]+)$/, invoiceEdit],
  [["POST"], /^\/bills$/, billCreate],
  [["*"], /^\/bills\/(?!workspace$|suppliers$|ageing$|settings$)([^/]+)$/, billEdit],
  [["POST"], /^\/purchase-orders$/, poCreate],
  [["*"], /^\/purchase-orders\/([^/]+)$/, poEdit],
  [["PATCH", "DELETE"], /^\/transactions\/([^/]+)$/, transactionEdit],
  [["POST"], /^\/hr\/employees$/, employeeWrite],
  [["PATCH"], /^\/hr\/employees\/([^/]+)$/, employeeWrite],
  [["PUT", "PATCH", "POST"], /^\/dashboard-light\/preference$/, dashboardPreference],
  [["PATCH", "PUT"], /^\/businesses\/current$/, businessEdit],
];

export function applyLocalMutation(
  token: string | null,
  method: string,
  path: string,
  body: unknown,
  opts: ApplyOptions = {},
): ApplyOutcome {
  const m = method.toUpperCase();
  // A private write touches neither the cached lists nor the native store.
  if (isPrivateWrite(path, body)) return { handled: false, result: opts.serverResult ?? null, provisionalId: null };
  const bare = pathWithoutQuery(path);
  const hasServer = opts.serverResult !== undefined && opts.serverResult !== null;
  const c: Ctx = {
    token,
    method: m,
    path,
    body: asRecord(body),
    now: nowIso(),
    server: hasServer && isRecord(opts.serverResult) ? opts.serverResult : null,
    serverRaw: hasServer ? opts.serverResult : undefined,
    opts,
  };
  let outcome: ApplyOutcome | null = null;
  for (const [methods, re, rule] of RULES) {
    if (!methods.includes("*") && !methods.includes(m)) continue;
    const match = bare.match(re);
    if (!match) continue;
    const r = rule(c, match);
    if (r) outcome = { handled: true, result: r.result, provisionalId: r.provisionalId ?? null };
    break;
  }
  if (!outcome) {
    const result = hasServer
      ? opts.serverResult
      : m === "POST"
        ? { id: opts.provisionalId ?? makeProvisionalId("rec"), ...c.body }
        : { ...c.body };
    const provisionalId = !hasServer && m === "POST" ? (result as Rec).id as string : null;
    outcome = { handled: false, result, provisionalId };
  }
  if (opts.mirror !== false) {
    mirrorMutation({
      token,
      method: m,
      path,
      body: body ?? null,
      result: outcome.result,
      provisionalId: outcome.provisionalId,
      isOffline: opts.isOffline === true,
    });
  }
  fireWindowEvent("vek:workspace-changed");
  return outcome;
}
