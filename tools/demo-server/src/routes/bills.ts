// Bills: the workspace the bills list reads (bills, repeats, supplier
// summaries and the figures), recording and editing a bill, paying it (with
// the withholding split), scheduled payments, payment runs, approvals,
// cancelling and bringing back, repeats, and the invoice file.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { billBalance, type BillBook, type BillLine, type BillRecord, type BillRepeat } from "../seed-bills.js";
import { currencyDigits } from "../state/currency.js";
import { locationOf, nowText, type Business } from "../state.js";
import { activeBusiness } from "./common.js";
import { secondApprovalFor } from "../state/plan-settings.js";
import { csvCell } from "../csv-cell.js";

const DAY = 86_400_000;
const CADENCES = ["weekly", "monthly", "quarterly", "yearly"] as const;
type Cadence = (typeof CADENCES)[number];
const CADENCE_LABELS: Record<Cadence, string> = {
  weekly: "Every week",
  monthly: "Every month",
  quarterly: "Every 3 months",
  yearly: "Every year",
};
// Bills from this many major units up wait for the owner; from the business's second-approval amount also for a second person.
const APPROVAL_UNITS = 5_000_000;

function book(ctx: Context): BillBook {
  return ctx.state.bills;
}

function utcDay(t: string | Date): string {
  return (typeof t === "string" ? new Date(t) : t).toISOString().slice(0, 10);
}

function daysFromToday(due: string, now: Date): number {
  return Math.round((Date.parse(utcDay(due)) - Date.parse(utcDay(now))) / DAY);
}

function pending(b: BillRecord): boolean {
  return b.approval_status === "pending_owner" || b.approval_status === "pending_second";
}

// The status the bill's money gives it; a cancelled bill keeps "void".
function settle(b: BillRecord): void {
  if (b.status === "void") return;
  const balance = billBalance(b);
  b.status = balance <= 0 ? "paid" : b.amount_paid_minor + b.withheld_minor > 0 ? "part_paid" : "unpaid";
}

function withheldOf(b: BillRecord, amount: number): number {
  if (!b.wht_rate_pct || amount <= 0 || b.total_minor <= 0) return 0;
  const subtotal = b.subtotal_minor || b.total_minor;
  return Math.round((amount * subtotal * b.wht_rate_pct) / (b.total_minor * 100));
}

function billView(b: BillRecord, ctx: Context) {
  const supplier = b.supplier_id ? book(ctx).suppliers.find((s) => s.id === b.supplier_id) : undefined;
  return {
    ...b,
    balance_due_minor: billBalance(b),
    supplier: supplier
      ? { name: supplier.name, contact_person: supplier.contact_person, phone: supplier.phone, email: supplier.email, tax_id: supplier.tax_id }
      : undefined,
  };
}

function repeatView(r: BillRepeat) {
  return { ...r, cadence_label: CADENCE_LABELS[r.cadence] };
}

function supplierSummaries(ctx: Context, business: Business, bills: BillRecord[], now: Date) {
  const rows = new Map<string, ReturnType<typeof emptySummary>>();
  function emptySummary(id: string | null, name: string) {
    return {
      supplier_id: id, supplier_name: name, contact_person: null as string | null, phone: null as string | null, email: null as string | null,
      payment_terms_days: 0, bill_count: 0, total_billed_minor: 0, outstanding_minor: 0, overdue_minor: 0, overdue_bill_count: 0,
      due_this_week_minor: 0, is_active: true, recent_activity_at: null as string | null,
    };
  }
  for (const s of book(ctx).suppliers.filter((x) => x.business_id === business.id)) {
    rows.set(s.id, {
      ...emptySummary(s.id, s.name), contact_person: s.contact_person, phone: s.phone, email: s.email,
      payment_terms_days: s.payment_terms_days, is_active: s.is_active,
    });
  }
  for (const b of bills) {
    const key = b.supplier_id && rows.has(b.supplier_id) ? b.supplier_id : `name:${b.supplier_name.trim().toLowerCase()}`;
    const row = rows.get(key) ?? emptySummary(null, b.supplier_name);
    rows.set(key, row);
    if (row.recent_activity_at === null || b.issued_at > row.recent_activity_at) row.recent_activity_at = b.issued_at;
    if (b.status === "void") continue;
    row.bill_count += 1;
    row.total_billed_minor += b.total_minor;
    const balance = billBalance(b);
    if (balance <= 0) continue;
    row.outstanding_minor += balance;
    const days = daysFromToday(b.due_at, now);
    if (days < 0) {
      row.overdue_minor += balance;
      row.overdue_bill_count += 1;
    } else if (days <= 7) row.due_this_week_minor += balance;
  }
  return [...rows.values()].sort((a, b) => b.outstanding_minor - a.outstanding_minor || a.supplier_name.localeCompare(b.supplier_name));
}

function workspace(ctx: Context) {
  const business = activeBusiness(ctx);
  const now = ctx.state.now();
  const bills = book(ctx).bills.filter((b) => b.business_id === business.id).sort((a, b) => a.due_at.localeCompare(b.due_at));
  let unpaid = 0, overdue = 0, outstanding = 0, overdueMinor = 0, week = 0, waiting = 0;
  for (const b of bills) {
    const balance = billBalance(b);
    if (b.status === "void" || balance <= 0) continue;
    unpaid += 1;
    outstanding += balance;
    if (pending(b)) waiting += balance;
    const days = daysFromToday(b.due_at, now);
    if (days < 0) {
      overdue += 1;
      overdueMinor += balance;
    } else if (days <= 7) week += balance;
  }
  return ok({
    currency: business.base_currency,
    bills: bills.map((b) => billView(b, ctx)),
    repeats: book(ctx).repeats.filter((r) => r.business_id === business.id).map(repeatView),
    suppliers: supplierSummaries(ctx, business, bills, now),
    unpaid_count: unpaid,
    overdue_count: overdue,
    outstanding_minor: outstanding,
    overdue_minor: overdueMinor,
    due_this_week_minor: week,
    pending_approval_minor: waiting,
  });
}

function findBill(ctx: Context, business: Business, id = ctx.params.id): BillRecord {
  const b = book(ctx).bills.find((x) => x.business_id === business.id && x.id === id);
  if (!b) throw notFound("Bill");
  return b;
}

function dayTime(body: Record<string, unknown>, key: string, fallback: string | null): string | null {
  const v = body[key];
  if (v === undefined || v === null || v === "") return fallback;
  if (typeof v !== "string" || Number.isNaN(Date.parse(v))) throw invalid([["body", key], "Input should be a valid datetime"]);
  return new Date(v).toISOString();
}

function optionalNote(body: Record<string, unknown>, key: string): string | null {
  const v = textField(body, key, { optional: true });
  return v === null || v.trim() === "" ? null : v.trim();
}

function history(ctx: Context, b: BillRecord, what: string, reason: string | null = null): void {
  b.history.push({ what, by: ctx.user?.display_name ?? "Owner", at: nowText(ctx.state), reason });
}

interface Totals {
  lines: BillLine[];
  subtotal: number;
  vat: number;
}

// The bill's lines and totals as the form computes them: prices with or before VAT.
function readLines(body: Record<string, unknown>, categories: Set<string>): Totals {
  const raw = body.lines;
  if (!Array.isArray(raw) || raw.length === 0) throw invalid([["body", "lines"], "Add at least one line with an amount."]);
  const inclusive = body.tax_inclusive !== false;
  let subtotal = 0, vat = 0;
  const lines = raw.map((l, i): BillLine => {
    if (typeof l !== "object" || l === null) throw invalid([["body", "lines", i], "Expected an object"]);
    const line = l as Record<string, unknown>;
    const description = (textField(line, "description") ?? "").trim();
    if (description === "") throw invalid([["body", "lines", i, "description"], "Say what the line is for."]);
    const qty = typeof line.qty === "number" && Number.isFinite(line.qty) && line.qty > 0 ? line.qty : NaN;
    if (Number.isNaN(qty)) throw invalid([["body", "lines", i, "qty"], "Input should be greater than 0"]);
    const price = intField(line, "unit_price_minor", { min: 0 }) ?? 0;
    const rate = intField(line, "vat_rate_pct", { min: 0 }) ?? 0;
    if (rate !== 0 && rate !== 18) throw invalid([["body", "lines", i, "vat_rate_pct"], "VAT is 0% or 18%."]);
    const code = textField(line, "category_code") ?? "";
    if (!categories.has(code)) throw invalid([["body", "lines", i, "category_code"], "Unknown expense category."]);
    const gross = Math.round(qty * price);
    let net: number, lineVat: number;
    if (inclusive) {
      net = Math.round((gross * 100) / (100 + rate));
      lineVat = gross - net;
    } else {
      net = gross;
      lineVat = Math.round((gross * rate) / 100);
    }
    subtotal += net;
    vat += lineVat;
    return { id: `bln-${randomUUID()}`, description, qty, unit_price_minor: price, category_code: code, vat_rate_pct: rate, vat_minor: lineVat, total_minor: net + lineVat };
  });
  if (subtotal + vat <= 0) throw invalid([["body", "lines"], "The bill's total must be more than 0."]);
  return { lines, subtotal, vat };
}

function expenseCodes(ctx: Context, business: Business): Set<string> {
  return new Set(ctx.state.categories.filter((c) => c.business_id === business.id && c.direction === "expense" && c.is_active).map((c) => c.code));
}

function whtRate(body: Record<string, unknown>): number | null {
  const v = intField(body, "wht_rate_pct", { optional: true });
  if (v !== null && v !== 6) throw invalid([["body", "wht_rate_pct"], "Withholding is 6%."]);
  return v;
}

// `second`: the business's second-approval amount in minor units (0: none).
function approvalFor(total: number, currency: string, second: number): string {
  const units = total / 10 ** currencyDigits(currency);
  if (second > 0 && total >= second) return "pending_second";
  return units >= APPROVAL_UNITS ? "pending_owner" : "none";
}

function nextNumber(ctx: Context, business: Business): string {
  const n = book(ctx).bills.filter((b) => b.business_id === business.id).length + 1;
  return `BILL-${String(n).padStart(4, "0")}`;
}

function createBill(ctx: Context) {
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const name = (textField(body, "supplier_name", { optional: true }) ?? "").trim();
  if (name === "") throw invalid([["body", "supplier_name"], "Say who the bill is from."]);
  const reference = optionalNote(body, "supplier_reference");
  const totals = readLines(body, expenseCodes(ctx, business));
  const supplier = book(ctx).suppliers.find((s) => s.business_id === business.id && s.name.toLowerCase() === name.toLowerCase());
  if (reference && body.confirm_duplicate !== true) {
    const same = book(ctx).bills.find(
      (b) => b.business_id === business.id && b.status !== "void" && b.supplier_reference?.toLowerCase() === reference.toLowerCase() && b.supplier_name.toLowerCase() === name.toLowerCase(),
    );
    if (same) throw new ApiFail(409, `${same.supplier_name} ${reference} is already entered as ${same.bill_number}.`);
  }
  const now = nowText(ctx.state);
  const issued = dayTime(body, "issued_at", now)!;
  const total = totals.subtotal + totals.vat;
  const currency = business.base_currency;
  const bill: BillRecord = {
    id: `bil-${randomUUID()}`, business_id: business.id, bill_number: nextNumber(ctx, business),
    supplier_id: supplier?.id ?? null, supplier_name: supplier?.name ?? name, supplier_reference: reference,
    issued_at: issued, due_at: dayTime(body, "due_at", issued)!, status: "unpaid", approval_status: approvalFor(total, currency, secondApprovalFor(ctx.state, business)),
    currency, total_minor: total, subtotal_minor: totals.subtotal, vat_minor: totals.vat, amount_paid_minor: 0, credited_minor: 0,
    withheld_minor: 0, wht_rate_pct: whtRate(body), expense_category_code: totals.lines[0]!.category_code, note: optionalNote(body, "note"),
    repeat_id: null, repeat_period: null, voided_at: null, void_reason: null, payments: [], payment_schedules: [], lines: totals.lines,
    has_document: false, document_file_name: null, approvals: [], history: [], approval_note: null, created_at: now,
  };
  history(ctx, bill, "Recorded");
  book(ctx).bills.push(bill);
  return ok(billView(bill, ctx), 201);
}

function editBill(ctx: Context) {
  const business = activeBusiness(ctx);
  const bill = findBill(ctx, business);
  if (bill.status === "void") throw new ApiFail(409, "This bill is cancelled. Bring it back before changing it.");
  if (bill.amount_paid_minor + bill.withheld_minor + bill.credited_minor > 0) {
    throw new ApiFail(409, "Something was paid or credited on this bill; it can no longer be changed.");
  }
  const body = bodyObject(ctx);
  const totals = readLines(body, expenseCodes(ctx, business));
  const total = totals.subtotal + totals.vat;
  const approval = approvalFor(total, bill.currency, secondApprovalFor(ctx.state, business));
  if (total > bill.total_minor && approval !== "none") bill.approval_status = approval;
  bill.supplier_reference = optionalNote(body, "supplier_reference");
  bill.issued_at = dayTime(body, "issued_at", bill.issued_at)!;
  bill.due_at = dayTime(body, "due_at", bill.due_at)!;
  bill.wht_rate_pct = whtRate(body);
  bill.note = optionalNote(body, "note");
  bill.lines = totals.lines;
  bill.subtotal_minor = totals.subtotal;
  bill.vat_minor = totals.vat;
  bill.total_minor = total;
  bill.expense_category_code = totals.lines[0]!.category_code;
  history(ctx, bill, "Changed", optionalNote(body, "reason"));
  settle(bill);
  return ok(billView(bill, ctx));
}

// A bill that may be paid now: approved, not cancelled, and owing at least `amount`.
function payable(bill: BillRecord, amount: number): string | null {
  if (bill.status === "void") return "This bill is cancelled.";
  if (pending(bill)) return "This bill is waiting for approval. Approve it before paying.";
  if (amount <= 0) return "The amount must be more than 0.";
  if (amount > billBalance(bill)) return "That is more than is owed on this bill.";
  return null;
}

function account(ctx: Context, business: Business, bill: BillRecord, body: Record<string, unknown>) {
  const id = textField(body, "money_location_id", { optional: true }) ?? "";
  const loc = id === "" ? undefined : locationOf(ctx.state, business.id, id);
  if (!loc || loc.type === "receivable") throw invalid([["body", "money_location_id"], "Choose the account you pay from."]);
  if (loc.currency !== bill.currency) throw invalid([["body", "money_location_id"], `Pay a ${bill.currency} bill from a ${bill.currency} account.`]);
  return loc;
}

// Records a payment of `amount`: the supplier gets it less what is withheld for URA.
// `withhold` false pays the supplier the whole amount, nothing kept back.
function pay(ctx: Context, business: Business, bill: BillRecord, amount: number, locationId: string | null, occurredAt: string, note: string | null, withhold = true) {
  const withheld = withhold ? withheldOf(bill, amount) : 0;
  const payment = { id: `bpy-${randomUUID()}`, occurred_at: occurredAt, amount_minor: amount, withholding_minor: withheld, note, money_location_id: locationId };
  bill.payments.push(payment);
  bill.amount_paid_minor += amount - withheld;
  bill.withheld_minor += withheld;
  const loc = locationId ? locationOf(ctx.state, business.id, locationId) : undefined;
  if (loc) loc.balance_minor -= amount - withheld;
  settle(bill);
  history(ctx, bill, "Paid");
  return payment;
}

function payBill(ctx: Context) {
  const business = activeBusiness(ctx);
  const bill = findBill(ctx, business);
  const body = bodyObject(ctx);
  const amount = intField(body, "amount_minor") ?? 0;
  const refused = payable(bill, amount);
  if (amount <= 0) throw invalid([["body", "amount_minor"], "The amount must be more than 0."]);
  if (refused) throw new ApiFail(409, refused);
  const loc = account(ctx, business, bill, body);
  const payment = pay(ctx, business, bill, amount, loc.id, dayTime(body, "occurred_at", nowText(ctx.state))!, optionalNote(body, "note"), body.withhold !== false);
  return ok({ payment, bill: billView(bill, ctx) }, 201);
}

function scheduleBill(ctx: Context) {
  const business = activeBusiness(ctx);
  const bill = findBill(ctx, business);
  const body = bodyObject(ctx);
  const amount = intField(body, "amount_minor") ?? 0;
  if (amount <= 0) throw invalid([["body", "amount_minor"], "The amount must be more than 0."]);
  const refused = payable(bill, amount);
  if (refused) throw new ApiFail(409, refused);
  const loc = account(ctx, business, bill, body);
  const when = dayTime(body, "scheduled_for", null);
  if (!when) throw invalid([["body", "scheduled_for"], "Choose the day to pay."]);
  const schedule = { id: `bsc-${randomUUID()}`, status: "scheduled", amount_minor: amount, scheduled_for: when, money_location_id: loc.id, note: optionalNote(body, "note") };
  bill.payment_schedules.push(schedule);
  history(ctx, bill, "Payment scheduled");
  return ok(schedule, 201);
}

function findSchedule(ctx: Context, business: Business) {
  for (const bill of book(ctx).bills) {
    if (bill.business_id !== business.id) continue;
    const schedule = bill.payment_schedules.find((s) => s.id === ctx.params.id);
    if (schedule) {
      if (schedule.status !== "scheduled") throw new ApiFail(409, "This payment is no longer scheduled.");
      return { bill, schedule };
    }
  }
  throw notFound("Scheduled payment");
}

function runSchedule(ctx: Context) {
  const business = activeBusiness(ctx);
  const { bill, schedule } = findSchedule(ctx, business);
  const amount = Math.min(schedule.amount_minor, billBalance(bill));
  const refused = payable(bill, amount);
  if (refused) throw new ApiFail(409, refused);
  const payment = pay(ctx, business, bill, amount, schedule.money_location_id, nowText(ctx.state), schedule.note);
  schedule.status = "paid";
  return ok({ payment, bill: billView(bill, ctx) });
}

function cancelSchedule(ctx: Context) {
  const { bill, schedule } = findSchedule(ctx, activeBusiness(ctx));
  schedule.status = "cancelled";
  history(ctx, bill, "Scheduled payment cancelled");
  return ok(billView(bill, ctx));
}

function paymentRun(ctx: Context) {
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const items = body.items;
  if (!Array.isArray(items) || items.length === 0) throw invalid([["body", "items"], "Choose the bills to pay."]);
  const id = textField(body, "money_location_id", { optional: true }) ?? "";
  const loc = id === "" ? undefined : locationOf(ctx.state, business.id, id);
  if (!loc || loc.type === "receivable") throw invalid([["body", "money_location_id"], "Choose the account you pay from."]);
  if (loc.currency !== business.base_currency) throw invalid([["body", "money_location_id"], `Pay ${business.base_currency} bills from a ${business.base_currency} account.`]);
  const occurred = dayTime(body, "occurred_at", nowText(ctx.state))!;
  const paid: unknown[] = [];
  const refused: { bill_id: string; supplier_name: string; bill_number: string; reason: string }[] = [];
  const bySupplier = new Map<string, { name: string; amount: number; refs: string[] }>();
  let totalPaid = 0, totalWithheld = 0;
  for (const raw of items) {
    const item = (typeof raw === "object" && raw !== null ? raw : {}) as Record<string, unknown>;
    const billId = typeof item.bill_id === "string" ? item.bill_id : "";
    const amount = typeof item.amount_minor === "number" && Number.isSafeInteger(item.amount_minor) ? item.amount_minor : 0;
    const bill = book(ctx).bills.find((b) => b.business_id === business.id && b.id === billId);
    if (!bill) {
      refused.push({ bill_id: billId, supplier_name: "", bill_number: billId, reason: "No such bill." });
      continue;
    }
    const why = payable(bill, amount);
    if (why) {
      refused.push({ bill_id: bill.id, supplier_name: bill.supplier_name, bill_number: bill.bill_number, reason: why });
      continue;
    }
    const payment = pay(ctx, business, bill, amount, loc.id, occurred, "Payment run");
    totalPaid += amount;
    totalWithheld += payment.withholding_minor;
    paid.push({ bill_id: bill.id, supplier_name: bill.supplier_name, bill_number: bill.bill_number, amount_minor: amount, withholding_minor: payment.withholding_minor });
    const key = bill.supplier_name.toLowerCase();
    const row = bySupplier.get(key) ?? { name: bill.supplier_name, amount: 0, refs: [] };
    row.amount += amount - payment.withholding_minor;
    row.refs.push(bill.supplier_reference ?? bill.bill_number);
    bySupplier.set(key, row);
  }
  const d = currencyDigits(business.base_currency);
  const cell = (s: string) => csvCell(s, { quote: "all" });
  const csv = [
    ["Beneficiary", "Amount", "Currency", "Reference"].map(cell).join(","),
    ...[...bySupplier.values()].map((r) => [r.name, (r.amount / 10 ** d).toFixed(d), business.base_currency, r.refs.join(" ")].map(cell).join(",")),
  ].join("\n");
  return ok({ total_paid_minor: totalPaid, total_withheld_minor: totalWithheld, paid, refused, bank_csv: csv });
}

function reasonOf(body: Record<string, unknown>, required: string | null): string | null {
  const reason = optionalNote(body, "reason");
  if (required && (reason === null || reason.length < 3)) throw invalid([["body", "reason"], required]);
  return reason;
}

function voidBill(ctx: Context) {
  const bill = findBill(ctx, activeBusiness(ctx));
  const reason = reasonOf(bodyObject(ctx), "Say why the bill is cancelled.");
  if (bill.status === "void") throw new ApiFail(409, "This bill is already cancelled.");
  if (bill.payments.length > 0 || bill.credited_minor > 0) throw new ApiFail(409, "Something was paid on this bill; record a supplier credit note instead.");
  if (bill.payment_schedules.some((s) => s.status === "scheduled")) throw new ApiFail(409, "A payment is scheduled for this bill. Cancel the scheduled payment first.");
  bill.status = "void";
  bill.voided_at = nowText(ctx.state);
  bill.void_reason = reason;
  history(ctx, bill, "Cancelled", reason);
  return ok(billView(bill, ctx));
}

function restoreBill(ctx: Context) {
  const bill = findBill(ctx, activeBusiness(ctx));
  const reason = reasonOf(bodyObject(ctx), null);
  if (bill.status !== "void") throw new ApiFail(409, "This bill is not cancelled.");
  bill.status = "unpaid";
  bill.voided_at = null;
  bill.void_reason = null;
  settle(bill);
  history(ctx, bill, "Brought back", reason);
  return ok(billView(bill, ctx));
}

function approveBill(ctx: Context) {
  const bill = findBill(ctx, activeBusiness(ctx));
  if (bill.approval_status === "pending_second") throw new ApiFail(409, "This bill needs a second person to approve it.");
  if (bill.approval_status !== "pending_owner") throw new ApiFail(409, "This bill is not waiting for approval.");
  bill.approval_status = "approved";
  bill.approvals.push({ by: ctx.user?.display_name ?? "Owner", at: nowText(ctx.state) });
  history(ctx, bill, "Approved");
  return ok(billView(bill, ctx));
}

function rejectBill(ctx: Context) {
  const bill = findBill(ctx, activeBusiness(ctx));
  const note = optionalNote(bodyObject(ctx), "note");
  if (note === null || note.length < 3) throw invalid([["body", "note"], "Say why the bill is rejected."]);
  if (bill.approval_status !== "pending_owner") throw new ApiFail(409, "This bill is not waiting for your approval.");
  bill.approval_status = "rejected";
  bill.approval_note = note;
  history(ctx, bill, "Rejected", note);
  return ok(billView(bill, ctx));
}

function cadenceOf(body: Record<string, unknown>): Cadence {
  const c = textField(body, "cadence", { optional: true });
  if (!CADENCES.includes(c as Cadence)) throw invalid([["body", "cadence"], "Input should be 'weekly', 'monthly', 'quarterly' or 'yearly'"]);
  return c as Cadence;
}

function step(from: Date, cadence: Cadence): Date {
  const d = new Date(from);
  if (cadence === "weekly") d.setUTCDate(d.getUTCDate() + 7);
  else d.setUTCMonth(d.getUTCMonth() + (cadence === "monthly" ? 1 : cadence === "quarterly" ? 3 : 12));
  return d;
}

function notBeforeToday(ctx: Context, body: Record<string, unknown>, required: boolean): string | null {
  const when = dayTime(body, "next_issue_at", null);
  if (when === null) {
    if (required) throw invalid([["body", "next_issue_at"], "Choose the date of the next bill."]);
    return null;
  }
  if (utcDay(when) < utcDay(ctx.state.now())) throw invalid([["body", "next_issue_at"], "The next bill cannot be dated before today."]);
  return when;
}

function repeatBill(ctx: Context) {
  const business = activeBusiness(ctx);
  const bill = findBill(ctx, business);
  const body = bodyObject(ctx);
  const cadence = cadenceOf(body);
  if (bill.status === "void") throw new ApiFail(409, "This bill is cancelled.");
  if (bill.repeat_id && book(ctx).repeats.some((r) => r.id === bill.repeat_id)) throw new ApiFail(409, "This bill already repeats.");
  let next = notBeforeToday(ctx, body, false);
  if (next === null) {
    let d = step(new Date(bill.issued_at), cadence);
    while (utcDay(d) < utcDay(ctx.state.now())) d = step(d, cadence);
    next = `${utcDay(d)}T09:00:00.000Z`;
  }
  const terms = Math.max(0, Math.round((Date.parse(utcDay(bill.due_at)) - Date.parse(utcDay(bill.issued_at))) / DAY));
  const repeat: BillRepeat = {
    id: `rep-${randomUUID()}`, business_id: business.id, supplier_id: bill.supplier_id, supplier_name: bill.supplier_name, status: "active",
    currency: bill.currency, amount_minor: bill.total_minor, cadence, next_issue_at: next, terms_days: terms, note: bill.note, last_error: null,
    last_bill_id: bill.id, paused_at: null, pause_reason: null, expense_category_code: bill.expense_category_code,
  };
  book(ctx).repeats.push(repeat);
  bill.repeat_id = repeat.id;
  history(ctx, bill, `Repeats ${CADENCE_LABELS[cadence].toLowerCase()}`);
  return ok(repeatView(repeat), 201);
}

function findRepeat(ctx: Context): BillRepeat {
  const business = activeBusiness(ctx);
  const r = book(ctx).repeats.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!r) throw notFound("Repeat");
  return r;
}

function pauseRepeat(ctx: Context) {
  const r = findRepeat(ctx);
  const reason = optionalNote(bodyObject(ctx), "reason");
  if (r.status === "paused") throw new ApiFail(409, "This repeat is already stopped.");
  r.status = "paused";
  r.paused_at = nowText(ctx.state);
  r.pause_reason = reason;
  return ok(repeatView(r));
}

function resumeRepeat(ctx: Context) {
  const r = findRepeat(ctx);
  const next = notBeforeToday(ctx, bodyObject(ctx), true)!;
  if (r.status !== "paused") throw new ApiFail(409, "This repeat is running.");
  r.status = "active";
  r.paused_at = null;
  r.pause_reason = null;
  r.next_issue_at = next;
  return ok(repeatView(r));
}

function skipRepeat(ctx: Context) {
  const r = findRepeat(ctx);
  if (r.status === "paused") throw new ApiFail(409, "This repeat is stopped; resume it first.");
  r.next_issue_at = step(new Date(r.next_issue_at), r.cadence).toISOString();
  return ok(repeatView(r));
}

function changeRepeat(ctx: Context) {
  const r = findRepeat(ctx);
  const amount = intField(bodyObject(ctx), "amount_minor") ?? 0;
  if (amount <= 0) throw invalid([["body", "amount_minor"], "The amount must be more than 0."]);
  r.amount_minor = amount;
  return ok(repeatView(r));
}

export const billRoutes: Route[] = [
  { method: "GET", pattern: "/bills/workspace", handler: workspace },
  { method: "POST", pattern: "/bills", handler: createBill },
  { method: "POST", pattern: "/bills/payment-run", handler: paymentRun },
  { method: "POST", pattern: "/bills/payment-schedules/:id/run", handler: runSchedule },
  { method: "POST", pattern: "/bills/payment-schedules/:id/cancel", handler: cancelSchedule },
  { method: "POST", pattern: "/bills/repeats/:id/pause", handler: pauseRepeat },
  { method: "POST", pattern: "/bills/repeats/:id/resume", handler: resumeRepeat },
  { method: "POST", pattern: "/bills/repeats/:id/skip", handler: skipRepeat },
  { method: "PATCH", pattern: "/bills/repeats/:id", handler: changeRepeat },
  { method: "PATCH", pattern: "/bills/:id", handler: editBill },
  { method: "POST", pattern: "/bills/:id/payments", handler: payBill },
  { method: "POST", pattern: "/bills/:id/payment-schedules", handler: scheduleBill },
  { method: "POST", pattern: "/bills/:id/approve", handler: approveBill },
  { method: "POST", pattern: "/bills/:id/reject", handler: rejectBill },
  { method: "POST", pattern: "/bills/:id/void", handler: voidBill },
  { method: "POST", pattern: "/bills/:id/restore", handler: restoreBill },
  { method: "POST", pattern: "/bills/:id/repeat", handler: repeatBill },
];
