// The customers sheet (5,000), the bills page (5,000), the staff sheet
// (2,000) and the products sheet (20,000) opened from the kept copy, each beside the same page with 20 in the
// same run: from the render to the first screenful of rows in the document,
// with the server failing as it does offline (the kept copy answers again).
// React's development build in jsdom: relative figures only.
import { act, cleanup, render } from "@testing-library/react";
import { createElement, type ComponentType } from "react";
import { it, vi } from "vitest";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// The bills list draws more as its end nears the view; jsdom has no observer
// (the list would draw everything), so one that never sees the end stands in.
class NeverSeen {
  observe() {}
  unobserve() {}
  disconnect() {}
  takeRecords() {
    return [];
  }
}
(globalThis as { IntersectionObserver?: unknown }).IntersectionObserver ??= NeverSeen;

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
const FIRST = ["Grace", "John", "Amina", "Kato", "Wanjiru", "Otieno", "Nansubuga", "Ssekandi", "Achieng", "Mugisha"];
const LAST = ["Traders", "Hardware", "Salon", "Foods", "Motors", "Pharmacy", "Boutique", "Stores", "Garage", "Bakery"];
const SUPPLIERS = ["Mukwano Industries", "Bidco", "Kakira Sugar depot", "Kato Hardware", "Nile Breweries", "Roofings", "Umeme", "NWSC", "MTN", "Airtel"];
const DAY = 86_400_000;

const customers = (n: number) =>
  Array.from({ length: n }, (_, i) => ({
    id: `cus-${i}`,
    name: `${FIRST[i % 10]} ${LAST[Math.floor(i / 10) % 10]} ${i}`,
    phone: `+256 772 ${String(100000 + i).slice(-6)}`,
    is_active: true,
  }));

function bills(n: number) {
  const now = Date.now();
  const list = Array.from({ length: n }, (_, i) => {
    const issued = new Date(now - (i % 40) * DAY).toISOString();
    const total = 10_000 + (i % 97) * 1_000;
    return {
      id: `bil-${i}`, bill_number: `BILL-${String(1000 + i).padStart(5, "0")}`, supplier_id: null, supplier_name: SUPPLIERS[i % 10],
      supplier_reference: null, issued_at: issued, due_at: new Date(now + ((i % 60) - 10) * DAY).toISOString(), status: "unpaid",
      approval_status: "none", currency: "UGX", total_minor: total, subtotal_minor: total, vat_minor: 0, amount_paid_minor: 0,
      balance_due_minor: total, credited_minor: 0, withheld_minor: 0, wht_rate_pct: null, expense_category_code: "stock", note: null,
      repeat_id: null, voided_at: null, void_reason: null, payments: [], payment_schedules: [], lines: [], approvals: [], created_at: issued,
    };
  });
  return { currency: "UGX", bills: list, repeats: [], suppliers: [], unpaid_count: n, overdue_count: 0, outstanding_minor: 0 };
}

const CATEGORIES = ["Drinks", "Flour", "Soap", "Sugar", "Rice", "Oil"];
const products = (n: number) =>
  Array.from({ length: n }, (_, i) => ({
    id: `prd-${i}`, name: `${FIRST[i % 10]} ${CATEGORIES[i % 6]} ${i}`, kind: "goods", category_label: CATEGORIES[i % 6], currency: "UGX",
    price_minor: 1_000 + (i % 97) * 250, cost_price_minor: 800 + (i % 97) * 200, sku: `SKU-${i}`, barcode: `600${String(i).padStart(10, "0")}`,
    unit_label: "pc", track_stock: i % 5 !== 0, stock_qty: i % 40, reorder_at: 5, track_batches: false, location_stocks: [],
  }));

function directory(n: number) {
  const employees = Array.from({ length: n }, (_, i) => ({
    employee_id: `emp-${i}`, employee_name: `${FIRST[i % 10]} ${LAST[Math.floor(i / 10) % 10]} ${i}`, employee_code: `E${1000 + i}`,
    role_title: "Shop hand", department_id: "dep-1", department_name: "Shop floor", phone: `+256 772 ${100000 + i}`, email: null,
    hire_date: "2024-01-15", default_amount_minor: 400_000, currency: "UGX", payment_cadence: "monthly", confirmation_status: "confirmed",
    is_active: true, employment_status: "active",
  }));
  return {
    summary: { active_count: n, leaving_count: 0, on_probation_count: 0, monthly_cost_minor: [{ currency: "UGX", amount_minor: n * 400_000 }] },
    departments: [{ id: "dep-1", name: "Shop floor" }], job_roles: [], branches: [], employees,
  };
}

interface Case {
  name: string;
  route: string;
  path: string;
  answer: (n: number) => unknown;
  module: () => Promise<{ default: ComponentType }>;
  rows: () => number;
}

const gridRows = (label: string) => () => document.querySelectorAll(`[role="grid"][aria-label="${label}"] [role="row"] [role="gridcell"]`).length;

const CASES: Case[] = [
  { name: "customers", route: "/light/customers", path: "/customers?include_inactive=false", answer: customers, module: () => import("@web/app/light/customers/page"), rows: gridRows("Customers") },
  { name: "bills", route: "/light/bills", path: "/bills/workspace", answer: bills, module: () => import("@web/app/light/bills/page"), rows: () => document.querySelectorAll('ul[aria-label="Bills"] li.vek-bill-row').length },
  { name: "staff", route: "/light/people/directory", path: "/hr/directory", answer: directory, module: () => import("@web/app/light/people/directory/page"), rows: gridRows("People") },
  { name: "products", route: "/light/products", path: "/products?include_inactive=false", answer: products, module: () => import("@web/app/light/products/page"), rows: gridRows("Products") },
];

// The page opened on a fresh module graph with the kept answer in memory:
// from the render to the first rows in the document and to the page at rest,
// the first time and again (away and back, the same kept copy).
async function open(c: Case, n: number): Promise<{ first: number; settled: number; again: number }> {
  vi.resetModules();
  const support = await import("@ui/api/test-support");
  const api = await import("@ui/api");
  const auth = await import("@ui/shared/auth-session");
  const page = support.freshPage();
  const me = { ...support.ME, active_business: { ...support.ME.active_business, id: "b1" } };
  page.server.handler = (req) => (req.path === "/auth/me" ? { status: 200, json: me } : "network-error");
  api.setWebToken("tok");
  api.writeCachedApiData("tok", "/auth/me", me);
  api.writeCachedApiData("tok", c.path, c.answer(n));
  auth.provideAccountSource(api.accountSource);
  window.history.replaceState(null, "", c.route);
  const { default: Page } = await c.module();
  const draw = async () => {
    const t0 = performance.now();
    render(createElement(Page));
    for (let i = 0; c.rows() === 0; i++) {
      if (i > 2000) throw new Error(`${c.name}: no rows`);
      await act(async () => void (await new Promise((r) => setTimeout(r, 0))));
    }
    const first = performance.now() - t0;
    for (let i = 0; i < 5; i++) await act(async () => void (await new Promise((r) => setTimeout(r, 0))));
    const settled = performance.now() - t0;
    cleanup();
    return { first, settled };
  };
  const { first, settled } = await draw();
  const again = (await draw()).first;
  return { first, settled, again };
}

for (const c of CASES) {
  const big = c.name === "staff" ? 2000 : c.name === "products" ? 20000 : 5000;
  it(`${c.name} from the kept copy: ${big} against 20`, async () => {
    await open(c, 20);
    const small: number[] = [];
    const smallAgain: number[] = [];
    const large: number[] = [];
    const largeAgain: number[] = [];
    const rest: number[] = [];
    for (let run = 0; run < 7; run++) {
      const s = await open(c, 20);
      small.push(s.first);
      smallAgain.push(s.again);
      const r = await open(c, big);
      large.push(r.first);
      largeAgain.push(r.again);
      rest.push(r.settled);
    }
    const f = (xs: number[]) => median(xs).toFixed(1);
    console.log(`${c.name}: ${big} rows ${f(large)} ms to the first rows (${f(rest)} ms at rest), again ${f(largeAgain)} ms; 20 rows ${f(small)} ms, again ${f(smallAgain)} ms`);
  });
}
