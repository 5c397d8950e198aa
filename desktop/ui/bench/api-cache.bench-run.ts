// Offline-cache reads and local application of a write, each beside the limit
// measured in the same run.
import { it } from "vitest";
import { writeCachedApiData } from "../src/api/cache";
import { apiRequest } from "../src/api/client";
import { applyLocalMutation } from "../src/api/local-apply";
import { flushOfflineCache, freshPage, signIn } from "../src/api/test-support";

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)]!;
}

function product(i: number): Record<string, unknown> {
  return {
    id: `prod-${String(i).padStart(6, "0")}-7f3a9c10-77aa-4b2e-9d1f`,
    name: `Product number ${i}`,
    category_label: "Groceries",
    unit_label: "pc",
    unit: "each",
    unit_scale: 1,
    price_minor: 1000 + i,
    currency: "UGX",
    sku: `SKU-${i}`,
    barcode: String(6001234000000 + i),
    track_stock: i % 2 === 0,
    stock_qty: i % 50,
    reserved_qty: 0,
    available_qty: i % 50,
    reorder_at: 5,
    cost_price_minor: 700,
    sale_category_code: "sales",
    is_active: true,
    created_at: "2026-01-01T00:00:00.000Z",
    updated_at: "2026-01-01T00:00:00.000Z",
    location_stocks: [{ money_location_id: "cash", money_location_label: "Till", qty: i % 50, reserved_qty: 0, available_qty: i % 50, branch_id: null }],
  };
}

const ROWS: string[] = [];

it("apiRequest GET of a 5,000-row list served from the offline cache", async () => {
  const page = freshPage();
  signIn("tok");
  const list = Array.from({ length: 5_000 }, (_, i) => product(i));
  const text = JSON.stringify(list);
  writeCachedApiData("tok", "/products?include_inactive=false", list);
  await flushOfflineCache();
  page.online.value = false;
  for (let i = 0; i < 50; i++) await apiRequest("/products?include_inactive=false");
  const reads: number[] = [];
  for (let i = 0; i < 400; i++) {
    const t0 = performance.now();
    await apiRequest("/products?include_inactive=false");
    reads.push(performance.now() - t0);
  }
  const parses: number[] = [];
  for (let i = 0; i < 60; i++) {
    const t0 = performance.now();
    JSON.parse(text);
    parses.push(performance.now() - t0);
  }
  const r = median(reads);
  const p = median(parses);
  ROWS.push(
    `| \`apiRequest\` GET served from the offline cache, 5,000-product list (${(text.length / 1e6).toFixed(2)} MB of JSON), device offline | ${r.toFixed(3)} ms | bare \`JSON.parse\` of the same text ${p.toFixed(2)} ms / ${(r / p).toFixed(3)}× | ≤ 1 ms, ≤ 2× |`,
  );
});

it("applying a local change to a cached 20,000-product list", async () => {
  freshPage();
  signIn("tok");
  const list = Array.from({ length: 20_000 }, (_, i) => product(i));
  writeCachedApiData("tok", "/products?include_inactive=false", list);
  await flushOfflineCache();
  const times: number[] = [];
  const flushes: number[] = [];
  for (let i = 0; i < 60; i++) {
    const id = (list[(i * 331) % list.length] as { id: string }).id;
    const t0 = performance.now();
    applyLocalMutation("tok", "PATCH", `/products/${id}`, { price_minor: 2000 + i, stock_qty: 7 });
    times.push(performance.now() - t0);
    const t1 = performance.now();
    await flushOfflineCache();
    flushes.push(performance.now() - t1);
  }
  const creates: number[] = [];
  for (let i = 0; i < 30; i++) {
    const t0 = performance.now();
    applyLocalMutation("tok", "POST", "/products", { name: `New ${i}`, price_minor: 100 }, { isOffline: true });
    creates.push(performance.now() - t0);
    await flushOfflineCache();
  }
  ROWS.push(
    `| Local application of a product edit to a cached 20,000-product list (\`applyLocalMutation\`; then the deferred write-through to the indexed database and local storage, off the page's turn: ${median(flushes).toFixed(1)} ms) | ${median(times).toFixed(2)} ms | a new offline product at the head of the same list ${median(creates).toFixed(2)} ms | ≤ 20 ms |`,
  );
  console.log(["", "| What | Median | Limit/ratio | Budget |", "|---|---|---|---|", ...ROWS].join("\n"));
});
