import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-12-16T12:00:00Z");

test("product sales add the till's lines and the invoices' goods, with margins from cost prices", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      // 2.5 kg of loose sugar and two of something without a cost price
      const products = (await call(s, "GET", "/products", { token })).body as any[];
      const sugar = products.find((p) => p.id === "kla-001");
      const sale = await call(s, "POST", "/pos/sales", { token, body: { lines: [{ product_id: "kla-001", qty: 2500 }, { product_id: null, name: "Delivery", qty: 2, unit_price_minor: 1_000 }], money_location_id: "loc-kla-cash", occurred_at: "2026-12-15T09:00:00Z" } });
      assert.equal(sale.status, 201);
      const r = (await call(s, "GET", "/reports/product-sales?date_from=2026-12-15&date_to=2026-12-16", { token })).body;
      const row = r.rows.find((x: any) => x.product_id === "kla-001");
      assert.deepEqual([row.qty, row.unit, row.unit_scale, row.till_minor, row.invoice_minor], [2500, "kg", 1000, 12_000, 0]);
      assert.equal(row.margin_minor, 12_000 - Math.round((sugar.cost_price_minor * 2500) / 1000));
      const delivery = r.rows.find((x: any) => x.name === "Delivery");
      assert.deepEqual([delivery.product_id, delivery.margin_minor, delivery.revenue_minor], [null, null, 2_000]);
      assert.equal(r.total_minor, r.rows.reduce((n: number, x: any) => n + x.revenue_minor, 0));
      // biggest sellers first
      assert.deepEqual(r.rows.map((x: any) => x.revenue_minor), [...r.rows.map((x: any) => x.revenue_minor)].sort((a: number, b: number) => b - a));
      // a day before the sale has none of it
      const before = (await call(s, "GET", "/reports/product-sales?date_from=2026-12-14&date_to=2026-12-14", { token })).body;
      assert.ok(!before.rows.some((x: any) => x.product_id === "kla-001"));
      const bad = await call(s, "GET", "/reports/product-sales?date_from=2026-12-40", { token });
      assert.equal(bad.status, 422);
      assert.deepEqual(bad.body.detail[0].loc, ["query", "date_from"]);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/reports/product-sales", { token })).body;
      assert.equal(cafe.currency, "KES");
      assert.ok(cafe.rows.length > 0);
    },
    { seed: { now: () => NOW } },
  ));

test("budgets against the month's register, and a budget set, changed and taken away", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const month = (await call(s, "GET", "/budgets/vs-actual?year=2026&month=12", { token })).body;
      const rent = month.lines.find((l: any) => l.category_code === "rent");
      assert.deepEqual([rent.direction, rent.budget_minor, rent.variance_minor], ["expense", 600_000, rent.actual_minor - 600_000]);
      assert.equal(month.summary.net_budget, month.summary.total_income_budget - month.summary.total_expense_budget);
      // November had no budgets: copying starts from what was set there
      const nov = (await call(s, "GET", "/budgets/vs-actual?year=2026&month=11", { token })).body;
      assert.ok(nov.lines.every((l: any) => l.budget_minor === 0));

      const put = (body: unknown, q = "year=2026&month=11") => call(s, "PUT", `/budgets?${q}`, { token, body });
      assert.equal((await put({ category_code: "rent", direction: "expense", budget_minor: 550_000 })).status, 200);
      assert.equal((await put({ category_code: "rent", direction: "expense", budget_minor: 500_000 })).status, 200);
      let after = (await call(s, "GET", "/budgets/vs-actual?year=2026&month=11", { token })).body;
      assert.equal(after.lines.find((l: any) => l.category_code === "rent").budget_minor, 500_000);
      await put({ category_code: "rent", direction: "expense", budget_minor: 0 });
      after = (await call(s, "GET", "/budgets/vs-actual?year=2026&month=11", { token })).body;
      assert.equal(after.lines.find((l: any) => l.category_code === "rent")?.budget_minor ?? 0, 0);

      const refusals: Array<[unknown, string, number]> = [
        [{ category_code: "rent", direction: "expense", budget_minor: -1 }, "year=2026&month=11", 422],
        [{ category_code: "rent", direction: "expense", budget_minor: 10.5 }, "year=2026&month=11", 422],
        [{ category_code: "rent", direction: "sideways", budget_minor: 1 }, "year=2026&month=11", 422],
        [{ category_code: "rent", direction: "expense", budget_minor: 1 }, "year=2026&month=13", 422],
        [{ category_code: "no_such", direction: "expense", budget_minor: 1 }, "year=2026&month=11", 404],
        [{ category_code: "sales", direction: "expense", budget_minor: 1 }, "year=2026&month=11", 404],
      ];
      for (const [body, q, status] of refusals) assert.equal((await put(body, q)).status, status, JSON.stringify(body) + q);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/budgets/vs-actual?year=2026&month=12", { token })).body;
      assert.equal(cafe.currency, "KES");
      assert.equal(cafe.lines.find((l: any) => l.category_code === "wages").budget_minor, 9_000_000);
    },
    { seed: { now: () => NOW } },
  ));

test("the dashboard's week and streak come from the register's days", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const d = (await call(s, "GET", "/dashboard-light", { token })).body;
      assert.equal(d.pulse.days.length, 7);
      assert.equal(d.pulse.days[6].date, "2026-12-16");
      assert.equal(d.pulse.week.in_minor, d.pulse.days.reduce((n: number, x: any) => n + x.in_minor, 0));
      // the week's money agrees with the statements for the last 7 days
      const w = (await call(s, "GET", "/accounting/workspace?range_key=7d", { token })).body;
      assert.deepEqual([d.pulse.week.in_minor, d.pulse.week.out_minor], [w.cash_flow.inflow_minor, w.cash_flow.outflow_minor]);
      const st = d.streak;
      assert.equal(st.days.length, 14);
      assert.equal(st.recorded_today, st.days[13].recorded);
      assert.ok(st.best >= st.current);
      // the current run is the recorded days back from today (or yesterday)
      const marks = st.days.map((x: any) => x.recorded);
      let run = 0;
      for (let i = st.recorded_today ? 13 : 12; i >= 0 && marks[i]; i--) run++;
      if (run < 13) assert.equal(st.current, run);

      // a sale today records today
      await call(s, "POST", "/pos/sales", { token, body: { lines: [{ product_id: "kla-016", qty: 1 }], money_location_id: "loc-kla-cash" } });
      const again = (await call(s, "GET", "/dashboard-light", { token })).body;
      assert.equal(again.streak.recorded_today, true);
      assert.ok(again.pulse.days[6].in_minor > 0);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/dashboard-light", { token })).body;
      assert.equal(cafe.pulse.days.length, 7);
      assert.equal(cafe.streak.days.length, 14);
    },
    { seed: { now: () => NOW } },
  ));

test("a collaboration pack is previewed, then executed into tasks, and not created twice", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const packs = (await call(s, "GET", "/ai/workflows/collaboration-packs", { token })).body;
      const receipts = packs.packs.find((p: any) => p.pack_key === "missing_receipts");
      assert.ok(receipts.count > 0);
      const preview = (await call(s, "POST", "/ai/workflows/collaboration-packs/actions/preview", { token, body: { pack_key: "missing_receipts" } })).body;
      assert.equal(preview.can_execute, true);
      assert.equal(preview.items.length, Math.min(receipts.count, 25));
      assert.ok(preview.items.every((i: any) => i.task_type === "evidence_request" && i.task_title.startsWith("Attach the receipt for ")));

      const before = (await call(s, "GET", "/collaborators/workspace", { token })).body.summary.open_task_count;
      const run = (await call(s, "POST", "/ai/workflows/collaboration-packs/actions/execute", { token, body: { pack_key: "missing_receipts" } })).body;
      assert.equal(run.created_count, preview.items.length);
      const ws = (await call(s, "GET", "/collaborators/workspace", { token })).body;
      assert.equal(ws.summary.open_task_count, before + run.created_count);
      // assigned to the owner, so they wait on them
      const mine = ws.queue_groups.find((g: any) => g.key === "assigned_to_me").tasks.map((t: any) => t.id);
      assert.ok(run.task_ids.every((id: string) => mine.includes(id)));

      const left = (await call(s, "GET", "/ai/workflows/collaboration-packs", { token })).body;
      assert.ok(!left.packs.some((p: any) => p.pack_key === "missing_receipts" && p.count >= receipts.count));
      const unknown = await call(s, "POST", "/ai/workflows/collaboration-packs/actions/preview", { token, body: { pack_key: "nope" } });
      assert.deepEqual([unknown.status, unknown.body.detail], [404, "That pack is not available."]);
      assert.equal((await call(s, "POST", "/ai/workflows/collaboration-packs/actions/execute", { token, body: {} })).status, 422);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/ai/workflows/collaboration-packs", { token })).body;
      assert.ok(cafe.packs.length > 0);
    },
    { seed: { now: () => NOW } },
  ));
