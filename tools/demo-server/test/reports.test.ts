import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-12-16T12:00:00Z");

test("the statements add up from the register, for the shop and the café", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const w = (await call(s, "GET", "/accounting/workspace?range_key=30d&compare_to=previous_period", { token })).body;
      assert.equal(w.currency, "UGX");
      assert.deepEqual([w.range_label, w.comparison_label, w.period_start, w.period_end], ["Last 30 days", "Prior period", "2026-11-17", "2026-12-16"]);
      const pl = w.profit_and_loss;
      const sum = (lines: Array<{ amount_minor: number }>) => lines.reduce((n, l) => n + l.amount_minor, 0);
      assert.equal(pl.total_revenue_minor, sum(pl.revenue));
      assert.equal(pl.net_income_minor, pl.total_revenue_minor - pl.total_expense_minor);
      // stock is cost of sales; "operating_expense" has no heading
      assert.equal(pl.cost_of_sales_minor, sum(pl.expenses.filter((l: any) => l.group_code === "cost_of_sales")));
      assert.equal(pl.expenses.find((l: any) => l.code === "operating_expense").group, "Unclassified");
      // the transfer between the shop's own accounts is neither revenue nor money in
      assert.ok(!pl.revenue.some((l: any) => l.code === "internal_transfer"));
      assert.ok(!w.cash_flow.by_category.some((l: any) => l.code === "internal_transfer"));
      const bs = w.balance_sheet;
      assert.equal(bs.total_assets_minor, bs.total_liabilities_minor + bs.total_equity_minor);
      assert.equal(w.comparison_summary.revenue.current_minor, pl.total_revenue_minor);

      const classes = (await call(s, "GET", "/businesses/current/classes", { token })).body as any[];
      const one = (await call(s, "GET", `/accounting/workspace?range_key=all&compare_to=same_period_last_year&class_id=${classes[0].id}`, { token })).body;
      const all = (await call(s, "GET", "/accounting/workspace?range_key=all", { token })).body;
      const row = all.profit_and_loss.by_class.find((r: any) => r.class_name === classes[0].name);
      // one class's statements are that class's row of the whole
      assert.deepEqual([one.profit_and_loss.total_revenue_minor, one.profit_and_loss.total_expense_minor], [row.revenue_minor, row.expense_minor]);
      assert.equal(one.comparison_label, "Same period last year");

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/accounting/workspace?range_key=90d", { token })).body;
      assert.equal(cafe.currency, "KES");
      assert.ok(cafe.profit_and_loss.revenue.length > 0);
    },
    { seed: { now: () => NOW } },
  ));

test("a custom range, the entries behind a line and the trend", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const w = (await call(s, "GET", "/accounting/workspace?range_key=custom&from_date=2026-12-01&to_date=2026-12-10", { token })).body;
      assert.equal(w.range_label, "1 Dec 2026 – 10 Dec 2026");
      assert.deepEqual([w.period_start, w.period_end], ["2026-12-01", "2026-12-10"]);
      const rent = (await call(s, "GET", "/accounting/accounts/rent?range_key=30d&compare_to=previous_period", { token })).body;
      assert.deepEqual(rent.entries.map((e: any) => [e.title, e.amount_minor, e.href]), [["Kato Properties", 600_000, "/light/transactions/txn-kla-007"]]);
      const flow = (await call(s, "GET", "/accounting/accounts/category__income__sales?range_key=7d", { token })).body;
      assert.ok(flow.entries.every((e: any) => e.entry_side === "credit"));
      const trend = (await call(s, "GET", "/accounting/monthly-trend?months=6", { token })).body;
      assert.equal(trend.months.length, 6);
      assert.equal(trend.months[5].month_label, "December 2026");
    },
    { seed: { now: () => NOW } },
  ));

test("bad report questions are refused with the server's texts", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const cases: Array<[string, number, string | null]> = [
      ["/accounting/workspace?range_key=2y", 422, null],
      ["/accounting/workspace?range_key=custom&from_date=2026-12-01", 422, "A custom range needs both a start and an end date."],
      ["/accounting/workspace?range_key=custom&from_date=2026-12-10&to_date=2026-12-01", 422, "The end date is before the start date."],
      ["/accounting/workspace?range_key=custom&from_date=2026-02-30&to_date=2026-03-01", 422, null],
      ["/accounting/workspace?class_id=cls-nope", 404, "Class not found."],
      ["/accounting/accounts/nothing_here", 404, "Account not found."],
      ["/accounting/monthly-trend?months=7", 422, null],
      ["/reports/explorer?group_by=colour", 422, null],
      ["/reports/explorer?transaction_type=both", 422, null],
    ];
    for (const [path, status, detail] of cases) {
      const r = await call(s, "GET", path, { token });
      assert.equal(r.status, status, path);
      if (detail) assert.equal(r.body.detail, detail, path);
    }
  }));

test("the explorer groups money in and out, leaving transfers out", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const byCat = (await call(s, "GET", "/reports/explorer?group_by=category&date_from=2026-11-17&date_to=2026-12-16", { token })).body;
      const w = (await call(s, "GET", "/accounting/workspace?range_key=30d", { token })).body;
      assert.equal(byCat.totals.in_minor, w.cash_flow.inflow_minor);
      assert.equal(byCat.totals.out_minor, w.cash_flow.outflow_minor);
      assert.ok(!byCat.rows.some((r: any) => r.key === "internal_transfer"));
      const days = (await call(s, "GET", "/reports/explorer?group_by=weekday&transaction_type=income", { token })).body;
      assert.deepEqual(days.rows.map((r: any) => Number(r.key)), [...days.rows.map((r: any) => Number(r.key))].sort((a, b) => a - b));
      assert.ok(days.rows.every((r: any) => r.out_minor === 0));
      const who = (await call(s, "GET", "/reports/explorer?group_by=counterparty", { token })).body;
      assert.ok(who.rows.some((r: any) => r.key === "-"));
    },
    { seed: { now: () => NOW } },
  ));

test("statement links: made, listed and withdrawn by the owner; refused to others", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const made = await call(s, "POST", "/accounting/report-shares", {
        token,
        body: { range_key: "custom", from_date: "2026-12-01", to_date: "2026-12-10", compare_to: "previous_period", expires_in_days: 7, note: " For the loan " },
      });
      assert.equal(made.status, 201);
      assert.equal(made.body.expires_at, "2026-12-23T12:00:00.000Z");
      assert.equal(made.body.note, "For the loan");
      assert.equal(made.body.range_label, "1 Dec 2026 – 10 Dec 2026");
      const bad = await call(s, "POST", "/accounting/report-shares", { token, body: { range_key: "30d", compare_to: "previous_period", expires_in_days: 30, note: "x".repeat(281) } });
      assert.deepEqual([bad.status, bad.body.detail], [422, "A note can be at most 280 characters."]);
      const days = await call(s, "POST", "/accounting/report-shares", { token, body: { range_key: "30d", expires_in_days: 14 } });
      assert.equal(days.status, 422);
      const revoked = await call(s, "POST", `/accounting/report-shares/${made.body.id}/revoke`, { token, body: {} });
      assert.equal(revoked.body.is_expired, true);
      const list = (await call(s, "GET", "/accounting/report-shares", { token })).body;
      assert.deepEqual(list.map((l: any) => [l.id, l.is_expired]), [[made.body.id, true]]);

      s.state.users[0]!.memberships[s.state.users[0]!.active_business_id!] = "cashier";
      const refused = await call(s, "POST", "/accounting/report-shares", { token, body: { range_key: "30d", compare_to: "previous_period", expires_in_days: 30 } });
      assert.deepEqual([refused.status, refused.body.detail], [403, "Only the business owner or the accountant can share statements."]);
      assert.equal((await call(s, "GET", "/accounting/report-shares", { token })).status, 403);
    },
    { seed: { now: () => NOW } },
  ));

test("what is owed, by how long past due, for the shop and the café", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const bills = (await call(s, "GET", "/bills/ageing", { token })).body;
      // the creditors' ageing keys its buckets by lateness and lists the oldest debt first
      assert.deepEqual(bills.buckets.map((b: any) => b.key), ["current", "d30", "d60", "d90", "d90plus"]);
      assert.deepEqual(
        bills.suppliers.map((r: any) => [r.supplier_name, r.total, r.current, r.d30, r.d60]),
        [["Kakira Sugar depot", 95_000, 0, 0, 95_000], ["Bidco", 210_000, 0, 210_000, 0], ["Mukwano Industries", 380_000, 380_000, 0, 0]],
      );
      const owed = (await call(s, "GET", "/reports/receivables-ageing", { token })).body;
      assert.ok(owed.customers.length > 0);
      for (const r of owed.customers) assert.equal(r.total, r.current + r.d1_30 + r.d31_60 + r.d61_90 + r.d90_plus);
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/bills/ageing", { token })).body;
      assert.deepEqual(cafe.suppliers.map((r: any) => r.currency), ["KES", "KES"]);
    },
    { seed: { now: () => NOW } },
  ));

test("the cash outlook carries today's money forward with the average day and what falls due", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const f = (await call(s, "GET", "/forecast/overview", { token })).body;
      assert.equal(f.summary.currency, "UGX");
      assert.equal(f.baseline_projection.length, 90);
      const { summary: m, baseline_projection: p } = f;
      assert.equal(m.current_balance_minor, 50_000 + 320_000 + 2_450_000);
      // day one: the balance, one ordinary day, and nothing due yet but what is late
      assert.ok(p[0].date === "2026-12-17");
      const last = p[89].balance_minor;
      const expected = m.current_balance_minor + 90 * (m.avg_daily_income_minor - m.avg_daily_expense_minor) + m.scheduled_income_minor - m.scheduled_expense_minor;
      assert.equal(last, expected);
      if (m.zero_cross_date) assert.equal(p[m.baseline_runway_days - 1].date, m.zero_cross_date);
      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      assert.equal((await call(s, "GET", "/forecast/overview", { token })).body.summary.currency, "KES");
    },
    { seed: { now: () => NOW } },
  ));
