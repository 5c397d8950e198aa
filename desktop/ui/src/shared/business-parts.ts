// The parts of the product a business uses, from its `modules`, and which
// navigation pages belong to which part. The workspace's apps and the plan
// page read this one rule, so a part turned off leaves the navigation.
import { useSyncExternalStore } from "react";
import { readCachedApiData, subscribeToCachedApiData } from "../api/cache";
import { getWebToken } from "../api/web-token";

export const PART_KEYS = ["accounts", "inventory", "hr", "ngo", "circles"] as const;
export type PartKey = (typeof PART_KEYS)[number];

// The whole product.
export const EVERYTHING = "business";

const isPart = (m: unknown): m is PartKey => typeof m === "string" && (PART_KEYS as readonly string[]).includes(m);

// ["business"] is everything. So is a list naming no part at all (a record
// without modules reads as an empty list), so nothing vanishes by accident.
export function usesEverything(modules: unknown): boolean {
  if (!Array.isArray(modules)) return true;
  return modules.includes(EVERYTHING) || !modules.some(isPart);
}

export function partIsOn(modules: unknown, part: PartKey): boolean {
  return usesEverything(modules) || (Array.isArray(modules) && modules.includes(part));
}

// The pages of a part; a page listed under two parts stays while either is on,
// and a page no part names belongs to every business.
const PAGE_PARTS: Readonly<Record<string, readonly PartKey[]>> = {
  "/light/invoices": ["accounts"],
  "/light/receipts": ["accounts"],
  "/light/money": ["accounts"],
  "/light/bills": ["accounts"],
  "/light/ledger": ["accounts"],
  "/light/balances": ["accounts"],
  "/light/reconciliation": ["accounts"],
  "/light/credit": ["accounts"],
  "/light/installments": ["accounts"],
  "/light/reports": ["accounts"],
  "/light/classes": ["accounts"],
  "/light/tax": ["accounts"],
  "/light/efris": ["accounts"],
  "/light/assets": ["accounts"],
  "/light/sell": ["inventory"],
  "/light/products": ["inventory"],
  "/light/purchase-orders": ["inventory"],
  "/light/customers": ["accounts", "inventory"],
  "/light/suppliers": ["accounts", "inventory"],
  "/light/locations": ["accounts", "inventory"],
  "/light/people": ["hr"],
  "/light/payroll": ["hr"],
};

export function pageInUse(href: string, modules: unknown): boolean {
  const parts = PAGE_PARTS[href];
  return !parts || parts.some((p) => partIsOn(modules, p));
}

function activeModules(me: unknown, businessId: string): unknown {
  const active = (me as { active_business?: { id?: unknown; modules?: unknown } | null } | null)?.active_business;
  return active && active.id === businessId && Array.isArray(active.modules) ? active.modules : undefined;
}

const readMe = () => readCachedApiData(getWebToken(), "/auth/me");
const subscribeMe = (fn: () => void) => subscribeToCachedApiData("/auth/me", fn);

// The active business's modules: the newest account answer the pages read
// (it follows a change on the plan page at once), else the native session's.
export function useBusinessModules(business: { id: string; modules?: unknown } | null): unknown {
  const me = useSyncExternalStore(subscribeMe, readMe, readMe);
  if (!business) return undefined;
  return activeModules(me, business.id) ?? business.modules;
}
