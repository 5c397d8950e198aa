// The home page's figures and the brief: computed from the demo's own records
// so they agree with the till, the invoices and the receipts.
import { ok, notFound, type Context, type Route } from "../http.js";
import type { Business, DemoState } from "../state.js";
import { invoiceStatus } from "../state/invoices.js";
import { activeBusiness, formatMinor, signedIn } from "./common.js";
import { weekAndStreak } from "../state/dashboard-week.js";

const DAY = 86_400_000;

interface Movement {
  id: string;
  type: "income" | "expense";
  title: string;
  category: string;
  source: string | null;
  occurred_at: string;
  currency: string;
  amount_minor: number;
}

function movements(state: DemoState, b: Business): Movement[] {
  const out: Movement[] = [];
  for (const s of state.sales) {
    if (s.business_id !== b.id || s.returned_at) continue;
    out.push({ id: s.transaction_id, type: "income", title: s.lines.map((l) => l.name).join(", ").slice(0, 60), category: "Sales", source: "pos", occurred_at: s.occurred_at, currency: s.currency, amount_minor: s.total_minor });
  }
  for (const inv of state.invoices) {
    if (inv.business_id !== b.id) continue;
    for (const p of inv.payments) {
      out.push({ id: p.id, type: "income", title: `${inv.customer_name} paid ${inv.invoice_number}`, category: "Invoice payment", source: null, occurred_at: p.occurred_at, currency: p.currency, amount_minor: p.amount_minor });
    }
  }
  for (const r of state.receipts) {
    if (r.business_id !== b.id || r.kind !== "other" || r.status !== "issued") continue;
    out.push({ id: r.transaction_id, type: "income", title: r.lines[0]?.name ?? "Money in", category: "Other income", source: null, occurred_at: r.issued_at, currency: r.currency, amount_minor: r.total_minor });
  }
  for (const e of state.manualEntries) {
    if (e.business_id !== b.id) continue;
    out.push({ id: e.id, type: "expense", title: e.note, category: "Expense", source: null, occurred_at: e.occurred_at, currency: b.base_currency, amount_minor: e.amount_minor });
  }
  return out.sort((x, y) => y.occurred_at.localeCompare(x.occurred_at));
}

// Money in and out on one calendar day (UTC), in the base currency.
function dayTotals(list: Movement[], b: Business, day: string) {
  const on = list.filter((m) => m.occurred_at.slice(0, 10) === day && m.currency === b.base_currency);
  return {
    in_minor: on.filter((m) => m.type === "income").reduce((s, m) => s + m.amount_minor, 0),
    out_minor: on.filter((m) => m.type === "expense").reduce((s, m) => s + m.amount_minor, 0),
    count: on.length,
  };
}

function overdue(state: DemoState, b: Business) {
  const now = state.now();
  return state.invoices
    .filter((i) => i.business_id === b.id && invoiceStatus(i, now) === "overdue")
    .map((i) => {
      const balance = i.lines.reduce((s, l) => s + l.line_total_minor, 0) - i.payments.reduce((s, p) => s + p.amount_minor, 0);
      const customer = state.customers.find((c) => c.id === i.customer_id);
      return {
        invoice_id: i.id,
        invoice_number: i.invoice_number,
        customer_name: i.customer_name,
        phone: customer?.phone ?? null,
        currency: i.currency,
        balance_minor: balance,
        days_overdue: Math.max(1, Math.floor((now.getTime() - Date.parse(i.due_at ?? i.issued_at)) / DAY)),
      };
    });
}

function dashboard(ctx: Context) {
  const b = activeBusiness(ctx);
  const state = ctx.state;
  const now = state.now();
  const today = now.toISOString().slice(0, 10);
  const list = movements(state, b);
  const t = dayTotals(list, b, today);
  const lastWeek = dayTotals(list, b, new Date(now.getTime() - 7 * DAY).toISOString().slice(0, 10));
  const locs = state.locations.filter((l) => l.business_id === b.id && l.type !== "receivable");
  const chase = overdue(state, b);
  const owed = chase.filter((c) => c.currency === b.base_currency).reduce((s, c) => s + c.balance_minor, 0);
  const week = weekAndStreak(state, b);
  const needs = [];
  if (chase.length > 0) {
    needs.push({ key: "overdue_invoices", label: `${chase.length} overdue invoice${chase.length === 1 ? "" : "s"}`, tone: "danger", amount_minor: owed, href: "/light/invoices", action: "Chase" });
  }
  const drafts = state.invoices.filter((i) => i.business_id === b.id && i.state === "draft").length;
  if (drafts > 0) needs.push({ key: "draft_invoices", label: `${drafts} draft invoice${drafts === 1 ? "" : "s"} not sent`, tone: "warn", amount_minor: null, href: "/light/invoices", action: "Review" });
  const unreceipted = state.moneyIn.filter((m) => m.business_id === b.id && !state.receipts.some((r) => r.transaction_id === m.transaction_id)).length;
  if (unreceipted > 0) needs.push({ key: "receipts_missing", label: `${unreceipted} payment${unreceipted === 1 ? "" : "s"} without a receipt`, tone: "neutral", amount_minor: null, href: "/light/receipts", action: "Issue" });
  return ok({
    currency: b.base_currency,
    business_name: b.name,
    country_code: b.country_code,
    today: { in_minor: t.in_minor, out_minor: t.out_minor },
    pulse: {
      same_day_last_week: { in_minor: lastWeek.in_minor, out_minor: lastWeek.out_minor },
      days: week.days,
      week: week.week,
      previous_week: week.previous_week,
    },
    bank: {
      total_minor: locs.filter((l) => l.currency === b.base_currency).reduce((s, l) => s + l.balance_minor, 0),
      other_currencies: locs.filter((l) => l.currency !== b.base_currency).map((l) => formatMinor(l.balance_minor, l.currency)),
    },
    streak: week.streak,
    counts: {
      products: state.products.filter((p) => p.business_id === b.id && p.is_active).length,
      customers: state.customers.filter((c) => c.business_id === b.id && c.is_active).length,
    },
    needs_you: needs,
    to_chase: chase,
    recent: list.slice(0, 8),
  });
}

function briefingId(b: Business, day: string): string {
  return `brf-${b.id}-${day}`;
}

function metrics(state: DemoState, b: Business, day: string) {
  const t = dayTotals(movements(state, b), b, day);
  return { currency: b.base_currency, money_in_minor: t.in_minor, money_out_minor: t.out_minor, net_minor: t.in_minor - t.out_minor, transaction_count: t.count };
}

const openedBriefings = new WeakMap<DemoState, Set<string>>();

export const dashboardRoutes: Route[] = [
  { method: "GET", pattern: "/dashboard-light", handler: dashboard },
  {
    method: "GET",
    pattern: "/ai/control-center",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const state = ctx.state;
      const chase = overdue(state, b);
      const today = metrics(state, b, state.now().toISOString().slice(0, 10));
      const refreshed = ctx.query.get("refresh") === "true";
      return ok({
        allow_summaries: true,
        message: null,
        summary: {
          generated_at: state.now().toISOString(),
          headline: chase.length > 0 ? `${chase.length} customer${chase.length === 1 ? " owes" : "s owe"} you on late invoices.` : "Nothing is late; the books are up to date.",
          detail_lines: [
            `Money in today: ${formatMinor(today.money_in_minor, b.base_currency)} over ${today.transaction_count} entr${today.transaction_count === 1 ? "y" : "ies"}.`,
            ...chase.map((c) => `${c.customer_name} is ${c.days_overdue} days late on ${c.invoice_number} (${formatMinor(c.balance_minor, c.currency)}).`),
            ...(refreshed ? ["Read again just now."] : []),
          ],
        },
        workflow_suggestions: [
          ...(chase.length > 0
            ? [{ key: "chase", tone: "warn", label: "Chase late invoices", detail: `${chase.length} overdue`, target_path: "/invoices", action_label: "Open invoices" }]
            : []),
          { key: "receipts", tone: "neutral", label: "Give receipts for money already in", detail: "Payments without a receipt", target_path: "/receipts", action_label: null },
        ],
      });
    },
  },
  {
    method: "GET",
    pattern: "/morning-briefing/today",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const now = ctx.state.now();
      const day = now.toISOString().slice(0, 10);
      const id = briefingId(b, day);
      const opened = openedBriefings.get(ctx.state)?.has(id) ?? false;
      const m = metrics(ctx.state, b, new Date(now.getTime() - DAY).toISOString().slice(0, 10));
      return ok({
        briefing: {
          id,
          opened_at: opened ? now.toISOString() : null,
          generated_at: `${day}T04:20:00.000Z`,
          metrics: m,
          highlights: overdue(ctx.state, b).map((c) => `${c.invoice_number} is ${c.days_overdue} days late`),
        },
      });
    },
  },
  {
    method: "GET",
    pattern: "/morning-briefing/history",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const now = ctx.state.now();
      const limit = Math.min(30, Math.max(1, Number(ctx.query.get("limit") ?? 8) || 8));
      const items = Array.from({ length: limit }, (_, i) => {
        const day = new Date(now.getTime() - i * DAY).toISOString().slice(0, 10);
        const prev = new Date(now.getTime() - (i + 1) * DAY).toISOString().slice(0, 10);
        return { id: briefingId(b, day), briefing_date: day, metrics: metrics(ctx.state, b, prev) };
      });
      return ok({ items });
    },
  },
  {
    method: "POST",
    pattern: "/morning-briefing/:id/open",
    handler: (ctx) => {
      signedIn(ctx);
      const b = activeBusiness(ctx);
      if (!ctx.params.id?.startsWith(`brf-${b.id}-`)) throw notFound("Briefing");
      const set = openedBriefings.get(ctx.state) ?? new Set<string>();
      set.add(ctx.params.id);
      openedBriefings.set(ctx.state, set);
      return ok({ id: ctx.params.id, opened_at: ctx.state.now().toISOString() });
    },
  },
];
