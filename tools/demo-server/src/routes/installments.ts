// Installment arrangements: list, one arrangement, create, payments (each
// booked into a money location), edit terms, close and reopen, statements by
// e-mail. Suppliers for the form come from the bills book.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import type { Arrangement, InstallmentBook } from "../seed-installments.js";
import { locationOf, nowText, type Business } from "../state.js";
import { activeBusiness } from "./common.js";

const CURRENCIES = new Set(["UGX", "KES", "TZS", "RWF", "USD", "EUR", "GBP"]);
const KNOWN_CATEGORIES: Record<string, string[]> = {
  income: ["sales", "services", "other_income"],
  expense: ["stock", "transport", "general"],
};

function book(ctx: Context): InstallmentBook {
  return ctx.state.installments;
}

function counted(a: Arrangement) {
  return a.payments.filter((p) => !p.is_nullified);
}

export function arrangementStatus(a: Arrangement, now: Date): "active" | "completed" | "overdue" | "closed" {
  if (a.closed_at) return "closed";
  const paid = counted(a).reduce((s, p) => s + p.amount_minor, 0);
  if (paid >= a.expected_total_minor) return "completed";
  if (a.due_at && a.due_at.slice(0, 10) < now.toISOString().slice(0, 10)) return "overdue";
  return "active";
}

export function arrangementRecord(a: Arrangement, now: Date) {
  const live = counted(a);
  const paid = live.reduce((s, p) => s + p.amount_minor, 0);
  const last = live.map((p) => p.occurred_at).sort().pop() ?? null;
  return {
    id: a.id,
    direction: a.direction,
    counterparty_name: a.counterparty_name,
    category_code: a.category_code,
    note: a.note,
    currency: a.currency,
    class_id: a.class_id,
    status: arrangementStatus(a, now),
    expected_total_minor: a.expected_total_minor,
    paid_minor: paid,
    remaining_minor: Math.max(0, a.expected_total_minor - paid),
    payment_count: live.length,
    due_at: a.due_at,
    last_payment_at: last,
    created_at: a.created_at,
    closed_at: a.closed_at,
    closed_reason: a.closed_reason,
    payments: [...a.payments].sort((x, y) => y.occurred_at.localeCompare(x.occurred_at)),
  };
}

function find(ctx: Context, b: Business): Arrangement {
  const a = book(ctx).arrangements.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!a) throw notFound("Installment arrangement");
  return a;
}

function dateField(body: Record<string, unknown>, key: string): string | null {
  const v = body[key];
  if (v === undefined || v === null || v === "") return null;
  if (typeof v !== "string" || Number.isNaN(Date.parse(v))) throw invalid([["body", key], "Input should be a valid datetime"]);
  return new Date(v).toISOString();
}

function noteField(body: Record<string, unknown>, key: string): string | null {
  const t = textField(body, key, { optional: true });
  return t === null || t.trim() === "" ? null : t.trim();
}

function categoryKnown(ctx: Context, b: Business, direction: string, code: string): boolean {
  return (KNOWN_CATEGORIES[direction] ?? []).includes(code) || ctx.state.categories.some((c) => c.business_id === b.id && c.direction === direction && c.code === code && c.is_active);
}

export const installmentRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/installments",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const now = ctx.state.now();
      return ok(
        book(ctx)
          .arrangements.filter((a) => a.business_id === b.id)
          .sort((x, y) => y.created_at.localeCompare(x.created_at))
          .map((a) => arrangementRecord(a, now)),
      );
    },
  },
  {
    method: "GET",
    pattern: "/installments/:id",
    handler: (ctx) => ok(arrangementRecord(find(ctx, activeBusiness(ctx)), ctx.state.now())),
  },
  {
    method: "POST",
    pattern: "/installments",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const direction = textField(body, "direction");
      if (direction !== "income" && direction !== "expense") throw invalid([["body", "direction"], "Input should be 'income' or 'expense'"]);
      const name = (textField(body, "counterparty_name") ?? "").trim();
      if (name === "") throw invalid([["body", "counterparty_name"], "Say who this arrangement is with."]);
      const total = intField(body, "expected_total_minor") ?? 0;
      if (total <= 0) throw invalid([["body", "expected_total_minor"], "The agreed total must be greater than zero."]);
      const currency = (textField(body, "currency") ?? "").toUpperCase();
      if (!CURRENCIES.has(currency)) throw invalid([["body", "currency"], "Unsupported currency."]);
      const category = textField(body, "category_code") ?? "";
      if (!categoryKnown(ctx, b, direction, category)) throw invalid([["body", "category_code"], "Unknown category."]);
      const classId = textField(body, "class_id", { optional: true });
      if (classId !== null && !ctx.state.classes.some((c) => c.business_id === b.id && c.id === classId && c.is_active)) {
        throw invalid([["body", "class_id"], "Unknown class."]);
      }
      const a: Arrangement = {
        id: randomUUID(),
        business_id: b.id,
        direction,
        counterparty_name: name,
        category_code: category,
        note: noteField(body, "note"),
        currency,
        expected_total_minor: total,
        due_at: dateField(body, "due_at"),
        class_id: classId,
        created_at: nowText(ctx.state),
        closed_at: null,
        closed_reason: null,
        payments: [],
      };
      book(ctx).arrangements.push(a);
      return ok({ id: a.id }, 201);
    },
  },
  {
    method: "POST",
    pattern: "/installments/:id/payments",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const a = find(ctx, b);
      if (a.closed_at) throw new ApiFail(409, "This arrangement is closed. Reopen it before recording a payment.");
      const body = bodyObject(ctx);
      const amount = intField(body, "amount_minor") ?? 0;
      if (amount <= 0) throw invalid([["body", "amount_minor"], "Input should be greater than 0"]);
      const locId = textField(body, "money_location_id") ?? "";
      const loc = locationOf(ctx.state, b.id, locId);
      if (!loc || loc.type === "receivable") throw invalid([["body", "money_location_id"], "Unknown account."]);
      const id = `txn-${randomUUID()}`;
      a.payments.push({
        id,
        amount_minor: amount,
        currency: a.currency,
        occurred_at: dateField(body, "occurred_at") ?? nowText(ctx.state),
        note: noteField(body, "note"),
        money_location_id: loc.id,
        is_nullified: false,
      });
      // The payment is an ordinary entry: money in for income, out for expense.
      if (loc.currency === a.currency) loc.balance_minor += a.direction === "income" ? amount : -amount;
      return ok({ recorded_payment_id: id, arrangement: arrangementRecord(a, ctx.state.now()) }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/installments/:id",
    handler: (ctx) => {
      const a = find(ctx, activeBusiness(ctx));
      const body = bodyObject(ctx);
      const name = body.counterparty_name === undefined ? a.counterparty_name : (textField(body, "counterparty_name") ?? "").trim();
      if (name === "") throw invalid([["body", "counterparty_name"], "Say who this arrangement is with."]);
      const total = body.expected_total_minor === undefined ? a.expected_total_minor : (intField(body, "expected_total_minor") ?? 0);
      if (total <= 0) throw invalid([["body", "expected_total_minor"], "The agreed total must be greater than zero."]);
      const due = dateField(body, "due_at");
      a.counterparty_name = name;
      a.expected_total_minor = total;
      if (body.clear_due_at === true) a.due_at = null;
      else if (due !== null) a.due_at = due;
      if (body.note !== undefined) a.note = noteField(body, "note");
      return ok(arrangementRecord(a, ctx.state.now()));
    },
  },
  {
    method: "POST",
    pattern: "/installments/:id/close",
    handler: (ctx) => {
      const a = find(ctx, activeBusiness(ctx));
      if (a.closed_at) throw new ApiFail(409, "This arrangement is already closed.");
      const body = bodyObject(ctx);
      const reason = textField(body, "reason", { optional: true });
      a.closed_at = nowText(ctx.state);
      a.closed_reason = reason === null || reason.trim() === "" ? null : reason.trim();
      return ok(arrangementRecord(a, ctx.state.now()));
    },
  },
  {
    method: "POST",
    pattern: "/installments/:id/reopen",
    handler: (ctx) => {
      const a = find(ctx, activeBusiness(ctx));
      if (!a.closed_at) throw new ApiFail(409, "This arrangement is not closed.");
      a.closed_at = null;
      a.closed_reason = null;
      return ok(arrangementRecord(a, ctx.state.now()));
    },
  },
  {
    method: "POST",
    pattern: "/installments/:id/share/email",
    handler: (ctx) => {
      find(ctx, activeBusiness(ctx));
      const to = (textField(bodyObject(ctx), "to_email") ?? "").trim();
      if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(to)) throw invalid([["body", "to_email"], "Enter a valid e-mail address."]);
      return ok({ sent_to: to });
    },
  },
];
