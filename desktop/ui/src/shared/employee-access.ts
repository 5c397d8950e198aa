// What an employee may open: the links and paths of the modules the owner granted.
import { readCachedApiData } from "../api/cache";
import { getWebToken } from "../api/web-token";

export interface EmployeeAccess {
  modules: ReadonlySet<string>;
  links: ReadonlyArray<{ label: string; path: string }>;
  home: string;
}

const LINKS: ReadonlyArray<readonly [string, string, string]> = [
  ["People", "/light/people", "hr_admin"],
  ["Pay staff", "/light/payroll", "payroll_admin"],
  ["Money in & out", "/light/money", "money"],
  ["Invoices", "/light/invoices", "sales"],
  ["Customers", "/light/customers", "sales"],
  ["Bills", "/light/bills", "purchases"],
  ["Suppliers", "/light/suppliers", "purchases"],
  ["Purchase orders", "/light/purchase-orders", "purchases"],
  ["Reports", "/light/reports", "reports"],
  ["Balances", "/light/balances", "money"],
  ["Balances", "/light/balances", "reports"],
  ["The till", "/light/sell", "pos"],
  ["Products & stock", "/light/products", "products"],
  ["Products & stock", "/light/products", "inventory"],
  ["My workspace", "/employee", "hr_self_service"],
  ["My workspace", "/employee", "payroll_self_service"],
  ["My team", "/employee/team", "team_management"],
];

const MODULE_PATHS: Record<string, readonly string[]> = {
  pos: ["/light/sell", "/pos"],
  products: ["/light/products", "/products"],
  inventory: ["/light/products", "/products"],
  hr_self_service: ["/employee"],
  payroll_self_service: ["/employee"],
  team_management: ["/employee/team", "/employee"],
  money: ["/light/money", "/light/transactions", "/light/receipts", "/light/balances", "/transactions"],
  sales: ["/light/invoices", "/light/customers", "/light/credit", "/light/installments", "/invoices", "/customers"],
  purchases: ["/light/bills", "/light/suppliers", "/light/purchase-orders", "/bills", "/suppliers", "/purchase-orders"],
  reports: ["/light/reports", "/light/balances", "/reports"],
  hr_admin: ["/light/people", "/light/hr", "/light/staff", "/hr"],
  payroll_admin: ["/light/payroll", "/payroll"],
};

const ALWAYS = ["/launch", "/offline", "/login", "/light/settings/you"];
const NEVER = ["/light/people/access", "/light/hr/access", "/hr/access"];

function under(path: string, root: string): boolean {
  return path === root || path.startsWith(root + "/");
}

function record(v: unknown): Record<string, unknown> | null {
  return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : null;
}

// From the cached "/auth/me" answer; null unless the member is an employee.
export function employeeAccess(me: unknown): EmployeeAccess | null {
  const business = record(record(me)?.active_business);
  if (business?.membership_role !== "employee") return null;
  const granted = record(record(me)?.employee_access)?.granted_modules;
  const modules = new Set(Array.isArray(granted) ? granted.filter((m): m is string => typeof m === "string") : []);
  const seen = new Set<string>();
  const links: Array<{ label: string; path: string }> = [];
  for (const [label, path, module] of LINKS) {
    if (!modules.has(module) || seen.has(path)) continue;
    seen.add(path);
    links.push({ label, path });
  }
  return { modules, links, home: links[0]?.path ?? "/employee" };
}

export function employeeMayOpen(access: EmployeeAccess, path: string): boolean {
  if (NEVER.some((p) => under(path, p))) return false;
  if (ALWAYS.some((p) => under(path, p))) return true;
  for (const m of access.modules) if ((MODULE_PATHS[m] ?? []).some((p) => under(path, p))) return true;
  return false;
}

// The signed-in member's access as the kept "/auth/me" answer says; null for
// owners and everyone but employees.
export function keptEmployeeAccess(): EmployeeAccess | null {
  const token = getWebToken();
  return token ? employeeAccess(readCachedApiData(token, "/auth/me")) : null;
}
