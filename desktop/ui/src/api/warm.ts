// Cache warm-up: refreshes the answers a user is likely to need while the
// device is online. It runs under the client's read time-out and never holds
// up a page; it writes the cache only.

import {
  cachedAt,
  listCachedApiPaths,
  loadOfflineCache,
  readCachedApiData,
  removeCachedApiData,
  unmarkWanted,
  wantedPaths,
  writeCachedApiData,
  writeNotFound,
} from "./cache";
import { apiBase, GET_TIMEOUT_MS } from "./client";
import { env, isRecord } from "./env";
import { errorMessageOf } from "./errors";
import { getWebToken } from "./web-token";

const DUE_MS = 20 * 60_000;
const DETAIL_DUE_MS = 6 * 3_600_000;
const DETAIL_FRESH_MS = 3_600_000;
const MAX_PATHS = 300;
const WORKERS = 3;

export const EMPLOYEE_MODULE_PATHS: Record<string, string[]> = {
  pos: [
    "/products?include_inactive=false",
    "/products/categories",
    "/products/units",
    "/customers?include_inactive=false",
    "/efris/status",
    "/branches",
  ],
  products: ["/products?include_inactive=false", "/products/categories", "/products/units", "/branches"],
  inventory: ["/products?include_inactive=false", "/products/categories", "/branches"],
  money: ["/businesses/current/categories", "/businesses/balances"],
  sales: ["/customers?include_inactive=false", "/invoices", "/products?include_inactive=false"],
  purchases: ["/bills", "/purchase-orders"],
  reports: ["/businesses/balances", "/dashboard-light"],
  hr_admin: ["/hr/directory"],
  payroll_admin: ["/payroll/overview"],
};

export const OWNER_PATHS: string[] = [
  "/auth/me", "/businesses/current", "/businesses/balances", "/dashboard-light", "/dashboard-light/preference",
  "/products?include_inactive=false", "/pos/workspace", "/pos/service-mode", "/pos/modifier-groups",
  "/pos/print-stations", "/pos/payment-methods", "/products/categories", "/products/units",
  "/customers?include_inactive=false", "/customers", "/businesses/current/categories?transaction_type=income",
  "/businesses/current/categories?transaction_type=expense", "/businesses/current/categories",
  "/businesses/current/classes", "/transactions/sheet?page=1&page_size=100&sort=occurred_at&direction=desc",
  "/transactions?limit=50", "/invoices", "/issued-receipts?view=all&page=1&page_size=50",
  "/issued-receipts?page_size=200", "/issued-receipts/templates", "/bills", "/bills/workspace", "/bills/suppliers",
  "/bills/ageing", "/bills/settings", "/purchase-orders", "/installments", "/branches", "/reconciliation/workspace",
  "/payroll/overview", "/hr/overview", "/hr/directory", "/hr/structure", "/hr/sites", "/hr/leave", "/notifications",
  "/dashboard/control-center", "/dashboard/analytics?days=30", "/me/nav-preferences",
  "/businesses/current/home-goals", "/transactions?limit=500", "/transactions/saved-views", "/invoices/workspace",
  "/products", "/accounting/monthly-trend?months=12", "/reports/weekly-summary", "/recurring/overview", "/businesses",
  "/collaborators/workspace", "/workspace/page-layout", "/notifications/settings", "/notifications/preferences",
  "/transactions/feed?page=1&page_size=50&sort=newest", "/transactions/pending-review/recommendations",
  "/businesses/current/approval-policy/presets", "/businesses/current/audit?limit=12",
  "/businesses/current/categories/account-groups", "/businesses/current/categories?include_inactive=true",
  "/businesses/current/classes?include_inactive=true", "/locations/overview", "/fx/rates", "/customers/credit",
  "/collaborators", "/assets/workspace", "/branches/stats?days=30", "/stock-transfers", "/stock-transfers/in-transit",
  "/businesses/current/classes/usage", "/businesses/current/classes/suggestions", "/efris/status", "/efris/readiness",
  "/exports/jobs", "/exports/schedules", "/hr/workspace", "/hr/access", "/hr/staff-access", "/hr/benefits",
  "/hr/cases?status=open", "/hr/letters", "/hr/credentials", "/hr/onboarding", "/hr/hiring", "/hr/hiring-numbers",
  "/payroll/advances", "/payroll/adjustments?v=0", "/payroll/country-rules", "/practice/my-document-requests",
  "/recycle-bin?page=1&per_page=30", "/recycle-bin/settings", "/affiliate/me",
  "/accounting/workspace?range_key=30d&compare_to=previous_period", "/tax/workspace?range_key=30d",
];

// `key` names the list in an answer holding several (the directory lists its departments before its people).
const DETAIL_RULES: Array<{ list: string; key?: string; paths: (id: string) => string[]; n: number }> = [
  { list: "/transactions/sheet?page=1&page_size=100&sort=occurred_at&direction=desc", paths: (id) => [`/transactions/${id}`], n: 60 },
  { list: "/bills", paths: (id) => [`/bills/${id}`, `/bills/${id}/credit-notes`], n: 40 },
  { list: "/hr/directory", key: "employees", paths: (id) => [`/hr/employees/${id}/file`], n: 200 },
];

function ymd(d: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}

function localMidnight(daysBack: number): Date {
  const d = new Date(env.now());
  d.setHours(0, 0, 0, 0);
  d.setDate(d.getDate() - daysBack);
  return d;
}

export function datedPaths(activeBusinessId: string | null): string[] {
  const from = encodeURIComponent(localMidnight(30).toISOString());
  const today = localMidnight(0);
  const sunday = localMidnight(today.getDay());
  const monday = localMidnight((today.getDay() + 6) % 7);
  const out = [
    `/transactions/movement?date_from=${from}`,
    `/transactions/sheet?page=1&page_size=100&sort=occurred_at&direction=desc&date_from=${from}`,
    `/hr/attendance?from_date=${ymd(localMidnight(13))}T00:00:00Z`,
    `/hr/coverage?start=${ymd(today)}&days=1`,
    `/hr/roster?week_start=${encodeURIComponent(sunday.toISOString())}`,
    `/hr/timesheets?week=${ymd(monday)}`,
  ];
  if (activeBusinessId) out.push(`/businesses/${activeBusinessId}/documents`);
  return out;
}

function listIds(data: unknown): string[] {
  let list: unknown[] | null = Array.isArray(data) ? data : null;
  if (!list && isRecord(data)) {
    for (const v of Object.values(data)) {
      if (Array.isArray(v) && v.length > 0 && v.every(isRecord)) {
        list = v;
        break;
      }
    }
  }
  const ids: string[] = [];
  for (const x of list ?? []) {
    if (!isRecord(x)) continue;
    const id = typeof x.employee_id === "string" && x.employee_id !== "" ? x.employee_id : x.id;
    if (typeof id === "string" && id !== "") ids.push(id);
  }
  return ids;
}

export function detailPaths(token: string | null): string[] {
  const out: string[] = [];
  for (const rule of DETAIL_RULES) {
    const answer = readCachedApiData(token, rule.list);
    const list = rule.key === undefined ? answer : isRecord(answer) ? answer[rule.key] : null;
    for (const id of listIds(list).slice(0, rule.n)) out.push(...rule.paths(id));
  }
  return out;
}

function olderThan(token: string | null, path: string, ms: number): boolean {
  const at = cachedAt(token, path);
  return at === null || env.now() - Date.parse(at) > ms;
}

// The paths one warm-up pass requests, in order.
export function warmUpPaths(token: string | null): string[] {
  const me = isRecord(readCachedApiData(token, "/auth/me")) ? (readCachedApiData(token, "/auth/me") as Record<string, unknown>) : {};
  const biz = isRecord(me.active_business) ? me.active_business : {};
  const employee = biz.membership_role === "employee";
  let base: string[];
  if (employee) {
    base = ["/auth/me", "/businesses", "/businesses/current", "/employee/companion"];
    const access = isRecord(me.employee_access) ? me.employee_access : {};
    const modules = Array.isArray(access.granted_modules) ? access.granted_modules : [];
    for (const m of modules) if (typeof m === "string") base.push(...(EMPLOYEE_MODULE_PATHS[m] ?? []));
  } else {
    base = [...OWNER_PATHS, ...datedPaths(typeof biz.id === "string" ? biz.id : null)];
  }
  const all = [...base, ...wantedPaths(), ...listCachedApiPaths(token).map((e) => e.path)];
  const seen = new Set<string>();
  const work: string[] = [];
  for (const p of all) {
    if (seen.has(p)) continue;
    seen.add(p);
    if (olderThan(token, p, DUE_MS)) work.push(p);
  }
  if (!employee) {
    for (const p of detailPaths(token)) {
      if (seen.has(p)) continue;
      seen.add(p);
      if (olderThan(token, p, DETAIL_DUE_MS)) work.push(p);
    }
  }
  return work.slice(0, MAX_PATHS);
}

async function warmOne(token: string, path: string): Promise<"go" | "stop"> {
  const ctrl = new AbortController();
  const timer = setTimeout(() => ctrl.abort(), GET_TIMEOUT_MS);
  let res: Response;
  try {
    res = await env.fetch(apiBase() + path, { method: "GET", headers: { Authorization: `Bearer ${token}` }, signal: ctrl.signal });
  } catch {
    return "stop";
  } finally {
    clearTimeout(timer);
  }
  if (res.status === 401) return "stop";
  if (res.status === 403) {
    removeCachedApiData(token, path);
    unmarkWanted(path);
    return "go";
  }
  if (!res.ok) {
    if (res.status === 404) {
      let text = "";
      try {
        text = await res.text();
      } catch {
        text = "";
      }
      writeNotFound(token, path, errorMessageOf(text, "", "Not found"));
    }
    if (res.status === 404 || res.status === 422) unmarkWanted(path);
    return "go";
  }
  if (!(res.headers.get("content-type") ?? "").toLowerCase().includes("json")) return "go";
  try {
    const data: unknown = JSON.parse(await res.text());
    writeCachedApiData(token, path, data);
    unmarkWanted(path);
  } catch {
    // an unreadable answer is skipped
  }
  return "go";
}

async function runWorkers(token: string, paths: string[]): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < paths.length) {
      if (!env.browserOnline() || !env.pageVisible()) return;
      const path = paths[next++]!;
      if ((await warmOne(token, path)) === "stop") return;
    }
  };
  await Promise.all(Array.from({ length: WORKERS }, worker));
}

let warming: Promise<void> | null = null;

// One warm-up run at a time; resolves when it ends.
export function warmOfflineCache(): Promise<void> {
  warming ??= warmOnce().finally(() => {
    warming = null;
  });
  return warming;
}

async function warmOnce(): Promise<void> {
  const token = getWebToken();
  if (!env.browserOnline() || !token) return;
  await loadOfflineCache();
  const me = readCachedApiData(token, "/auth/me");
  const employee = isRecord(me) && isRecord(me.active_business) && me.active_business.membership_role === "employee";
  await runWorkers(token, warmUpPaths(token));
  if (employee) return;
  const again = detailPaths(token).filter((p) => olderThan(token, p, DETAIL_FRESH_MS));
  await runWorkers(token, [...new Set(again)].slice(0, MAX_PATHS));
}
