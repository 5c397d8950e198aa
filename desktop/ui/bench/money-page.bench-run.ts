// The money page with 20,000 transactions beside a 20-row register in the same
// run: the sheet drawn from the kept copy (the server never answers) to its
// first screenful of rows; and the register export at its cap, 50 pages of 200,
// building the CSV from the page texts beside the bare JSON parse of the same texts.
import { act, cleanup, render } from "@testing-library/react";
import { createElement, type ComponentType } from "react";
import { it, vi } from "vitest";
import { csvText } from "@web/lib/csv";
import { presetRange } from "@web/lib/date-range";
import { CSV_HEADER, csvRows, EXPORT_PAGE_SIZE, PAGE_SIZE, readSheet, sheetPath } from "@web/app/light/money/sheet";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
const CATEGORIES = ["sales", "services", "stock", "transport", "rent", "utilities"];

function transaction(i: number) {
  const income = i % 3 !== 0;
  return {
    id: `txn-${String(i).padStart(6, "0")}-9b2f4c7e-1a3d-4e5f-8a9b`,
    type: income ? "income" : "expense",
    category_code: CATEGORIES[i % CATEGORIES.length],
    class_id: null,
    split_parent_transaction_id: null,
    amount_minor: 1_000 + ((i * 7919) % 500_000),
    currency: "UGX",
    money_location_id: i % 2 ? "loc-kla-cash" : "loc-kla-momo",
    note: `Entry number ${i}, "quoted", with a comma`,
    counterparty_name: i % 4 ? `Customer ${i % 250}` : null,
    tax_treatment: null,
    tax_rate_override: null,
    review_status: "confirmed",
    source_type: i % 5 ? "manual" : "pos_sale",
    occurred_at: new Date(Date.now() - (i % 30) * 86_400_000 - i * 1000).toISOString(),
    created_at: new Date(Date.now() - i * 1000).toISOString(),
    receipt_attachments: [],
    is_nullified: false,
    is_deleted: false,
  };
}

function sheetAnswer(total: number, page: number, size: number) {
  const items = Array.from({ length: Math.max(0, Math.min(size, total - (page - 1) * size)) }, (_, i) => transaction((page - 1) * size + i));
  const pages = Math.max(1, Math.ceil(total / size));
  return {
    items, total_count: total, page, total_pages: pages, page_size: size, has_next_page: page < pages, currency: "UGX",
    currencies: [{ currency: "UGX", count: total }], totals: { in_minor: 123_456_789, out_minor: 98_765_432 },
    type_counts: { all: total, income: Math.ceil((total * 2) / 3), expense: Math.floor(total / 3) },
  };
}

// From the render to the first screenful of rows in the document, the page's answer read from the kept copy.
async function firstScreenful(total: number): Promise<number> {
  vi.resetModules();
  const support = await import("@ui/api/test-support");
  const api = await import("@ui/api");
  const auth = await import("@ui/shared/auth-session");
  const page = support.freshPage();
  const me = { ...support.ME, active_business: { ...support.ME.active_business, id: "b1" } };
  page.server.handler = (req) => (req.path === "/auth/me" ? { status: 200, json: me } : "hang");
  api.setWebToken("tok");
  api.writeCachedApiData("tok", "/auth/me", me);
  const path = sheetPath({ currency: null, type: "all", search: "", range: presetRange(30) }, 1, { key: "occurred_at", dir: "desc" });
  api.writeCachedApiData("tok", path, sheetAnswer(total, 1, PAGE_SIZE));
  auth.provideAccountSource(api.accountSource);
  window.history.replaceState(null, "", "/light/money");
  const { default: Page } = (await import("@web/app/light/money/page")) as { default: ComponentType };
  const want = Math.min(total, 16);
  const rows = () => document.querySelectorAll('[role="row"] [role="gridcell"]').length > 0 ? document.querySelectorAll('[role="row"]').length - 1 : 0;
  const t0 = performance.now();
  render(createElement(Page));
  for (let i = 0; rows() < want; i++) {
    if (i > 2000) throw new Error(`the sheet showed ${rows()} rows`);
    await act(async () => void (await new Promise((r) => setTimeout(r, 0))));
  }
  const took = performance.now() - t0;
  cleanup();
  return took;
}

it("money sheet from the kept copy: 20,000 transactions against 20", async () => {
  await firstScreenful(20); // warm the module graph
  const small: number[] = [];
  const big: number[] = [];
  for (let run = 0; run < 7; run++) {
    small.push(await firstScreenful(20));
    big.push(await firstScreenful(20_000));
  }
  console.log(`money sheet first screenful from the kept copy: 20,000 transactions ${median(big).toFixed(1)} ms (runs ${big.map((x) => x.toFixed(1)).join(", ")}); 20-row register ${median(small).toFixed(1)} ms; budget 100 ms`);
});

it("register export at the cap: CSV built from 50 pages of 200 against the bare JSON parse", () => {
  const texts = Array.from({ length: 50 }, (_, i) => JSON.stringify(sheetAnswer(20_000, i + 1, EXPORT_PAGE_SIZE)));
  const names = new Map([["sales", "Sales"], ["rent", "Rent"]]);
  const parse: number[] = [];
  const build: number[] = [];
  let size = 0;
  for (let run = 0; run < 9; run++) {
    let t0 = performance.now();
    for (const t of texts) JSON.parse(t);
    parse.push(performance.now() - t0);
    t0 = performance.now();
    const items = texts.flatMap((t) => readSheet(JSON.parse(t))!.items);
    size = csvText(CSV_HEADER, csvRows(items, names)).length;
    build.push(performance.now() - t0);
  }
  const p = median(parse);
  const b = median(build);
  console.log(`register export, 10,000 rows (${(texts.reduce((n, t) => n + t.length, 0) / 1e6).toFixed(2)} MB of JSON, ${(size / 1e6).toFixed(2)} MB of CSV): parse + CSV ${b.toFixed(1)} ms against bare parse ${p.toFixed(1)} ms = ${(b / p).toFixed(2)}x; budget 2x`);
});
