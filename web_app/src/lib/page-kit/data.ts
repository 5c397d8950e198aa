// The records most pages need, each through the page data hook: keyed by the
// token and the business, reloaded on a workspace change, read from the paths
// the warm-up keeps so they show offline. No page keeps its own copy.
import type { AuthState } from "@ui/shared/auth-session";
import { usePageData, type PageData } from "@web/lib/page-frame/page-data";

export type PageAccount = Pick<AuthState, "token" | "session">;

export interface MoneyLocation {
  id: string;
  label: string;
  currency: string;
  type?: string;
}

export interface BusinessRecord {
  id?: string;
  name: string;
  phone?: string | null;
  email?: string | null;
  website?: string | null;
  tin?: string | null;
  vat_number?: string | null;
  branding?: { logo_url?: string | null; email?: string | null; website?: string | null } | null;
  country_code?: string | null;
  base_currency?: string | null;
  money_locations?: MoneyLocation[];
}

export interface Customer {
  id: string;
  name: string;
  phone?: string | null;
  email?: string | null;
  is_active?: boolean;
}

export interface Product {
  id: string;
  name: string;
  price_minor?: number;
  currency?: string | null;
  category_code?: string | null;
}

export interface Category {
  code: string;
  name: string;
  is_active?: boolean;
}

export const BUSINESS_PATH = "/businesses/current";
export const BALANCES_PATH = "/businesses/balances";
export const customersPath = (includeInactive = false) => `/customers?include_inactive=${includeInactive}`;
export const PRODUCTS_PATH = "/products?include_inactive=false";
export const categoriesPath = (type: "income" | "expense") => `/businesses/current/categories?transaction_type=${type}`;

export function businessId(account: PageAccount): string | null {
  const b = account.session?.active_business as { id?: unknown } | null | undefined;
  return typeof b?.id === "string" ? b.id : null;
}

// A list answer: an array, or an object whose `items` is one.
export function listOf<T>(answer: unknown): T[] {
  if (Array.isArray(answer)) return answer as T[];
  const items = (answer as { items?: unknown } | null)?.items;
  return Array.isArray(items) ? (items as T[]) : [];
}

// The page data hook for the signed-in business; nothing is asked before the
// account is known (so no request goes out under the other business).
export function useBusinessData<T>(account: PageAccount, path: string | null, options: { accept?: (answer: unknown) => boolean } = {}): PageData<T> {
  const scope = businessId(account);
  return usePageData<T>(scope ? path : null, account.token, { scope, accept: options.accept });
}

export function useBusiness(account: PageAccount): PageData<BusinessRecord> {
  return useBusinessData<BusinessRecord>(account, BUSINESS_PATH);
}

// The business's accounts in `currency` (all when null); null until known.
export function useMoneyLocations(account: PageAccount, currency: string | null): MoneyLocation[] | null {
  const b = useBusiness(account);
  if (!b.data) return b.isLoading ? null : [];
  return pickLocations(b.data.money_locations ?? [], currency);
}

export function pickLocations(all: readonly MoneyLocation[], currency: string | null): MoneyLocation[] {
  return all.filter((l) => l.type !== "receivable" && (currency === null || l.currency === currency));
}

function useList<T>(account: PageAccount, path: string): { list: T[]; isLoading: boolean } {
  const d = useBusinessData<unknown>(account, path);
  return { list: listOf<T>(d.data), isLoading: d.isLoading && d.data === null };
}

export const useCustomers = (account: PageAccount, includeInactive = false) => useList<Customer>(account, customersPath(includeInactive));
export const useProducts = (account: PageAccount) => useList<Product>(account, PRODUCTS_PATH);
export const useCategories = (account: PageAccount, type: "income" | "expense") => useList<Category>(account, categoriesPath(type));

export interface Balances {
  currency?: string;
  locations?: MoneyLocation[];
}
export const useBalances = (account: PageAccount) => useBusinessData<Balances>(account, BALANCES_PATH);
