// Payroll: who is due a wage, pay runs made from the staff records, their
// approval, payslips, and paying them out through files, cash or outside VEK.
// The people and their pay are the staff sheet's; a run keeps its figures.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import { majorText } from "../state/currency.js";
import { fileExtras, type FileExtras } from "../seed-employee-file.js";
import { payLine, type PayRun, type PayrollSettings, type Payout, type Rail } from "../seed-payroll.js";
import type { Employee } from "../seed-staff.js";
import { nextId, nowText, type Business } from "../state.js";
import { activeBusiness } from "./common.js";
import { STATUTORY_RETURNS } from "../seed-payroll-extras.js";
import { countryRules } from "../state/payroll-rules.js";
import { lineExtras, liveProviders, payrollExtras, recover, walletFor } from "../state/payroll-lines.js";
import { csvCell } from "../csv-cell.js";

const DAY = 86_400_000;
const refuse = (message: string, status = 422) => new ApiFail(status, message);
const ON_THE_GO = new Set(["draft", "pending_approval", "approved", "rejected", "partial"]);

function settingsOf(ctx: Context, b: Business): PayrollSettings {
  const s = ctx.state.payroll.settings.find((x) => x.business_id === b.id);
  if (s) return s;
  const made: PayrollSettings = {
    business_id: b.id, tax_regime: "flat", lst_mode: "flat", paye_rate_bps: 0, pension_employee_rate_bps: 0, pension_employer_rate_bps: 0,
    local_service_tax_minor: 0, unpaid_leave_daily_divisor: 30, require_owner_approval: true,
  };
  ctx.state.payroll.settings.push(made);
  return made;
}

const extrasOf = (ctx: Context, id: string): FileExtras | undefined => ctx.state.employeeFiles.extras.find((x) => x.id === id);
const peopleOf = (ctx: Context, b: Business) => ctx.state.staff.employees.filter((e) => e.business_id === b.id);
const runsOf = (ctx: Context, b: Business) => ctx.state.payroll.runs.filter((r) => r.business_id === b.id);

function findRun(ctx: Context): { business: Business; run: PayRun } {
  const business = activeBusiness(ctx);
  const run = runsOf(ctx, business).find((r) => r.id === ctx.params.id);
  if (!run) throw notFound("Pay run");
  return { business, run };
}

// Where somebody's pay is owed this month, from their pay day and last payment.
export function dueState(e: Employee, x: FileExtras | undefined, now: Date): string {
  if (!e.is_active || e.employment_status === "terminated") return "inactive";
  const month = now.toISOString().slice(0, 7);
  if (e.last_paid_at && e.last_paid_at.slice(0, 7) === month) return "paid_current";
  const day = x ? x.expected_day_of_month : 28;
  if (e.payment_cadence !== "monthly" || day === null) return "planned";
  const last = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + 1, 0)).getUTCDate();
  const due = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), Math.min(day, last));
  if (now.getTime() > due + DAY) return "overdue";
  if (due - now.getTime() <= 7 * DAY) return "upcoming";
  return "scheduled";
}

// A new run's line: the file's pay and items with the month's extras, waiting
// one-offs (now used) and the instalments owed.
function lineFor(ctx: Context, b: Business, e: Employee, run: Pick<PayRun, "id" | "business_id" | "period_start" | "period_end">) {
  const file = extrasOf(ctx, e.id);
  const s = settingsOf(ctx, b);
  const x = lineExtras(ctx.state, e, file, s, run);
  for (const a of payrollExtras(ctx.state).adjustments) if (x.adjustment_ids.includes(a.id)) Object.assign(a, { status: "applied", run_id: run.id });
  const line = payLine(nextId(ctx.state, "pl"), x.employee, [...(file?.compensation_items ?? []), ...x.items], s);
  return x.takes.length > 0 ? { ...line, recovery_takes: x.takes } : line;
}

function employeeAnswer(ctx: Context, b: Business, e: Employee) {
  const x = extrasOf(ctx, e.id);
  return {
    id: e.id,
    full_name: e.full_name,
    role_title: e.role_title,
    currency: e.currency,
    pay_basis: x?.pay_basis ?? "salary",
    default_amount_minor: e.default_amount_minor ?? 0,
    net_pay_minor: payLine("preview", e, x?.compensation_items ?? [], settingsOf(ctx, b)).net_amount_minor,
    payment_cadence: e.payment_cadence,
    expected_day_of_month: e.payment_cadence === "monthly" ? (x ? x.expected_day_of_month : 28) : null,
    due_state: dueState(e, x, ctx.state.now()),
    last_paid_at: e.last_paid_at,
    is_active: e.is_active,
  };
}

const takeHome = (run: PayRun) => run.lines.reduce((t, l) => t + l.net_amount_minor, 0);
const employerTotal = (run: PayRun) =>
  run.lines.reduce((t, l) => t + l.gross_amount_minor + l.statutory_items.filter((s) => s.scope === "employer").reduce((a, s) => a + s.amount_minor, 0), 0);
const paidLineIds = (run: PayRun) =>
  new Set([...run.paid_outside.map((p) => p.line_id), ...(run.payouts ?? []).filter((p) => p.status === "paid").map((p) => p.line_id)]);

function runAnswer(run: PayRun) {
  const { business_id: _b, payouts: _p, paid_outside: _o, scheduled_for: _s, created_at: _c, ...rest } = run;
  return {
    ...rest,
    lines: run.lines.map(({ recovery_takes: _t, recovered: _r, ...l }) => l),
    total_amount_minor: takeHome(run),
    employer_total_minor: employerTotal(run),
    total_people_count: run.lines.length,
    paid_people_count: paidLineIds(run).size,
  };
}

function overview(ctx: Context) {
  const b = activeBusiness(ctx);
  const now = ctx.state.now();
  const employees = peopleOf(ctx, b).filter((e) => e.employment_status !== "terminated").map((e) => employeeAnswer(ctx, b, e));
  const runs = runsOf(ctx, b).sort((x, y) => y.created_at.localeCompare(x.created_at));
  const month = now.toISOString().slice(0, 7);
  const done = runs.filter((r) => r.completed_at);
  const { business_id: _id, ...settings } = settingsOf(ctx, b);
  return ok({
    summary: {
      currency: b.base_currency,
      active_employee_count: employees.filter((e) => e.is_active).length,
      overdue_employee_count: employees.filter((e) => e.due_state === "overdue").length,
      pending_approval_run_count: runs.filter((r) => r.status === "pending_approval").length,
      unpaid_run_count: runs.filter((r) => ON_THE_GO.has(r.status)).length,
      payroll_this_month_minor: done.filter((r) => (r.completed_at ?? "").slice(0, 7) === month).reduce((t, r) => t + takeHome(r), 0),
      last_run_label: done[0]?.label ?? null,
    },
    settings,
    employees,
    pay_runs: runs.map(runAnswer),
    recoveries: ctx.state.payroll.recoveries
      .filter((r) => r.business_id === b.id)
      .map(({ business_id: _b, ...r }) => ({ ...r, employee_name: ctx.state.staff.employees.find((e) => e.id === r.employee_id)?.full_name ?? "" })),
  });
}

const ISO_DAY = /^\d{4}-\d{2}-\d{2}T/;

function createRun(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const label = typeof body.label === "string" ? body.label.trim() : "";
  if (label.length < 2) throw refuse("Give the run a name.");
  for (const key of ["scheduled_for", "period_start", "period_end"]) {
    if (typeof body[key] !== "string" || !ISO_DAY.test(body[key] as string)) throw refuse(`${key} must be a date and time.`);
  }
  const ids = Array.isArray(body.employee_ids) ? body.employee_ids.filter((x): x is string => typeof x === "string") : [];
  if (ids.length === 0) throw refuse("Choose at least one person.");
  const people = peopleOf(ctx, b);
  const chosen = ids.map((id) => {
    const e = people.find((p) => p.id === id);
    if (!e || !e.is_active) throw refuse("Somebody in the run is not on the payroll.");
    return e;
  });
  const s = settingsOf(ctx, b);
  const id = nextId(ctx.state, "run");
  const bounds = { id, business_id: b.id, period_start: body.period_start as string, period_end: body.period_end as string };
  const run: PayRun = {
    id,
    business_id: b.id,
    label,
    status: s.require_owner_approval ? "pending_approval" : "approved",
    currency: b.base_currency,
    period_start: body.period_start as string,
    period_end: body.period_end as string,
    scheduled_for: body.scheduled_for as string,
    created_at: nowText(ctx.state),
    rejected_at: null,
    rejection_note: null,
    completed_at: null,
    lines: chosen.map((e) => lineFor(ctx, b, e, bounds)),
    payouts: null,
    paid_outside: [],
  };
  ctx.state.payroll.runs.push(run);
  return ok(runAnswer(run), 201);
}

function decide(ctx: Context, approve: boolean) {
  const { run } = findRun(ctx);
  if (run.status !== "pending_approval") throw refuse("This run is not waiting for approval.", 409);
  const body = bodyObject(ctx);
  if (approve) {
    run.status = "approved";
  } else {
    const note = typeof body.note === "string" ? body.note.trim() : "";
    if (note === "") throw refuse("Say what needs changing.");
    run.status = "rejected";
    run.rejection_note = note;
    run.rejected_at = nowText(ctx.state);
  }
  return ok(runAnswer(run));
}

// How each person is paid, from their file.
function railOf(x: FileExtras | undefined, e: Employee): Pick<Payout, "rail" | "destination" | "bank_name"> {
  const method = x?.payment_method ?? null;
  if (method === "cash") return { rail: "cash", destination: null, bank_name: null };
  if (method === "bank") {
    const account = x?.personal.bank_account_number ?? null;
    return account ? { rail: "bank_file", destination: account, bank_name: x?.personal.bank_name ?? null } : { rail: "manual", destination: null, bank_name: null };
  }
  const number = x?.payment_account_label ?? e.mobile_money_number;
  return number ? { rail: "momo_file", destination: number, bank_name: null } : { rail: "manual", destination: null, bank_name: null };
}

const RAIL_WORDS: Record<Rail, string> = {
  mtn_momo: "MTN MoMo", airtel_money: "Airtel Money", bank_file: "Bank file", momo_file: "Mobile-money file", cash: "Cash", manual: "No account",
};

function payable(run: PayRun) {
  if (!["approved", "draft", "partial"].includes(run.status)) throw refuse("Only an approved run can be paid.", 409);
}

function payoutsOf(ctx: Context, run: PayRun): Payout[] {
  if (run.payouts) return run.payouts;
  const outside = new Set(run.paid_outside.map((p) => p.line_id));
  const people = ctx.state.staff.employees;
  run.payouts = run.lines
    .filter((l) => !outside.has(l.id))
    .map((l) => {
      const e = people.find((p) => p.id === l.employee_id);
      const live = liveProviders(ctx.state, run.business_id);
      const found = e ? railOf(extrasOf(ctx, e.id), e) : { rail: "manual" as const, destination: null, bank_name: null };
      // numbers on a connected wallet's network are sent from that wallet
      const wallet = found.rail === "momo_file" ? walletFor(found.destination, live) : null;
      const where = wallet ? { ...found, rail: wallet } : found;
      return {
        id: nextId(ctx.state, "po"), line_id: l.id, employee_id: l.employee_id, employee_name: l.employee_name, ...where,
        status: "ready", failure_reason: null, amount_minor: l.net_amount_minor, currency: l.currency, paid_at: null,
      };
    });
  return run.payouts;
}

function payoutState(ctx: Context, run: PayRun) {
  const payouts = payoutsOf(ctx, run);
  const open = payouts.filter((p) => p.status === "ready" || p.status === "sent" || p.status === "failed");
  const rails = [...new Set(open.map((p) => p.rail))];
  return {
    label: run.label,
    currency: run.currency,
    can_pay: ["approved", "draft", "partial"].includes(run.status),
    to_pay: rails.map((rail) => {
      const of = open.filter((p) => p.rail === rail);
      return { rail, words: RAIL_WORDS[rail], count: of.length, amount_minor: of.reduce((t, p) => t + p.amount_minor, 0) };
    }),
    payouts: payouts.map(({ line_id: _l, ...p }) => ({ ...p, rail_words: RAIL_WORDS[p.rail] })),
    paid_outside: run.paid_outside.map((o) => {
      const l = run.lines.find((x) => x.id === o.line_id);
      return { line_id: o.line_id, employee_name: l?.employee_name ?? "", amount_minor: l?.net_amount_minor ?? 0 };
    }),
    live_providers: liveProviders(ctx.state, run.business_id),
  };
}

// After a payment: part paid, or done when everybody is.
function settle(ctx: Context, run: PayRun) {
  const paid = paidLineIds(run);
  if (paid.size === run.lines.length) {
    run.status = "completed";
    run.completed_at = nowText(ctx.state);
  } else if (paid.size > 0) {
    run.status = "partial";
  }
  const at = nowText(ctx.state);
  for (const e of ctx.state.staff.employees) if (run.lines.some((l) => l.employee_id === e.id && paid.has(l.id))) e.last_paid_at = at;
  for (const l of run.lines) {
    if (!paid.has(l.id) || l.recovered) continue;
    recover(ctx.state, l.recovery_takes ?? []);
    l.recovered = true;
  }
}

function moneyOut(ctx: Context, b: Business, id: unknown, amount: number) {
  const loc = ctx.state.locations.find((l) => l.business_id === b.id && l.id === id && l.type !== "receivable");
  if (!loc) throw refuse("Choose the account the money left.");
  if (loc.currency !== b.base_currency) throw refuse("That account is in another currency.");
  loc.balance_minor -= amount;
}

function confirm(ctx: Context) {
  const { business, run } = findRun(ctx);
  payable(run);
  const body = bodyObject(ctx);
  const ids = Array.isArray(body.payout_ids) ? body.payout_ids : [];
  const payouts = payoutsOf(ctx, run);
  const chosen = payouts.filter((p) => ids.includes(p.id) && (p.status === "ready" || p.status === "sent"));
  if (chosen.length === 0 || chosen.length !== ids.length) throw refuse("Choose payouts that are still to pay.");
  moneyOut(ctx, business, body.money_location_id, chosen.reduce((t, p) => t + p.amount_minor, 0));
  const at = nowText(ctx.state);
  for (const p of chosen) Object.assign(p, { status: "paid", paid_at: at, failure_reason: null });
  settle(ctx, run);
  return ok(payoutState(ctx, run));
}

// Wallet payouts: sent from the wallet, then found arrived by the check; the
// money leaves the wallet's account in the books as each arrives.
function sendWallet(ctx: Context) {
  const { run } = findRun(ctx);
  payable(run);
  const ready = payoutsOf(ctx, run).filter((p) => (p.rail === "mtn_momo" || p.rail === "airtel_money") && p.status === "ready");
  if (ready.length === 0) throw refuse("Nobody is waiting to be sent by mobile money.", 409);
  const live = liveProviders(ctx.state, run.business_id);
  for (const p of ready) {
    if (!live.includes(p.rail)) throw refuse("Switch the wallet on under Settings → Paying out first.", 409);
    p.status = "sent";
  }
  return ok(payoutState(ctx, run));
}

function refreshWallet(ctx: Context) {
  const { business, run } = findRun(ctx);
  const sent = payoutsOf(ctx, run).filter((p) => p.status === "sent");
  const at = nowText(ctx.state);
  for (const p of sent) {
    const setup = payrollExtras(ctx.state).providers.find((x) => x.business_id === business.id && x.provider === p.rail);
    moneyOut(ctx, business, setup?.money_location_id, p.amount_minor);
    Object.assign(p, { status: "paid", paid_at: at });
  }
  settle(ctx, run);
  return ok(payoutState(ctx, run));
}

function payWhole(ctx: Context) {
  const { business, run } = findRun(ctx);
  payable(run);
  const body = bodyObject(ctx);
  const paid = paidLineIds(run);
  const left = run.lines.filter((l) => !paid.has(l.id));
  moneyOut(ctx, business, body.money_location_id, left.reduce((t, l) => t + l.net_amount_minor, 0));
  const at = nowText(ctx.state);
  for (const l of left) run.paid_outside.push({ line_id: l.id, paid_at: at });
  if (run.payouts) run.payouts = run.payouts.filter((p) => p.status === "paid");
  settle(ctx, run);
  return ok(runAnswer(run));
}

function findPayout(ctx: Context): { run: PayRun; payout: Payout } {
  const b = activeBusiness(ctx);
  for (const run of runsOf(ctx, b)) {
    const payout = run.payouts?.find((p) => p.id === ctx.params.id);
    if (payout) return { run, payout };
  }
  throw notFound("Payout");
}

const csvField = (v: string | number) => csvCell(v);
const csv = (rows: Array<Array<string | number>>) => rows.map((r) => r.map(csvField).join(",")).join("\n") + "\n";

// One row per person: what they earn, what is taken and what they take home.
export function payslipCsv(run: Pick<PayRun, "lines">): string {
  const rows: Array<Array<string | number>> = [["name", "currency", "gross_minor", "allowances_minor", "paye_minor", "pension_minor", "net_minor", "employer_minor"]];
  for (const l of run.lines) {
    const item = (scope: string, label: string) => l.statutory_items.filter((s) => s.scope === scope && s.label === label).reduce((t, s) => t + s.amount_minor, 0);
    const employer = l.statutory_items.filter((s) => s.scope === "employer").reduce((t, s) => t + s.amount_minor, 0);
    rows.push([l.employee_name, l.currency, l.gross_amount_minor, l.allowances_minor, item("employee", "PAYE"), item("employee", "NSSF"), l.net_amount_minor, employer]);
  }
  return csv(rows);
}

function payoutFile(ctx: Context) {
  const { run } = findRun(ctx);
  const kind = ctx.query.get("kind");
  if (kind !== "bank" && kind !== "momo") throw refuse("kind must be bank or momo.");
  const rail: Rail = kind === "bank" ? "bank_file" : "momo_file";
  const due = payoutsOf(ctx, run).filter((p) => p.rail === rail && (p.status === "ready" || p.status === "sent"));
  if (due.length === 0) throw refuse("Nobody in this run is paid that way.");
  const rows: Array<Array<string | number>> = [kind === "bank" ? ["name", "bank", "account", "amount", "currency", "reference"] : ["name", "number", "amount", "currency", "reference"]];
  for (const p of due) {
    // the bank and the wallet read amounts in major units
    const amount = majorText(p.amount_minor, p.currency);
    rows.push(kind === "bank" ? [p.employee_name, p.bank_name ?? "", p.destination ?? "", amount, p.currency, run.label] : [p.employee_name, p.destination ?? "", amount, p.currency, run.label]);
  }
  const slug = run.label.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "");
  return { status: 200, raw: { contentType: "text/csv; charset=utf-8", text: csv(rows), filename: `${kind}-payments-${slug}.csv` } };
}

const BASES = new Set(["salary", "daily", "hourly", "piece"]);
const METHODS = new Set(["mobile_money", "bank", "cash", "other"]);
const CADENCE = new Set(["monthly", "biweekly", "weekly"]);

// Somebody new on the payroll: a staff record and their file's pay details.
function addEmployee(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const name = typeof body.full_name === "string" ? body.full_name.trim() : "";
  if (name.length < 2) throw refuse("Give their name.");
  const pay = body.default_amount_minor;
  if (typeof pay !== "number" || !Number.isSafeInteger(pay) || pay <= 0) throw refuse("Give their pay.");
  const basis = typeof body.pay_basis === "string" && BASES.has(body.pay_basis) ? body.pay_basis : null;
  if (!basis) throw refuse("pay_basis must be salary, daily, hourly or piece.");
  const cadence = typeof body.payment_cadence === "string" && CADENCE.has(body.payment_cadence) ? body.payment_cadence : null;
  if (!cadence) throw refuse("payment_cadence must be monthly, biweekly or weekly.");
  const method = typeof body.payment_method === "string" && METHODS.has(body.payment_method) ? body.payment_method : null;
  if (!method) throw refuse("payment_method must be mobile_money, bank, cash or other.");
  const day = cadence === "monthly" ? (typeof body.expected_day_of_month === "number" && body.expected_day_of_month >= 1 && body.expected_day_of_month <= 31 ? body.expected_day_of_month : 28) : null;
  const phone = typeof body.phone === "string" && body.phone.trim() ? body.phone.trim() : null;
  const role = typeof body.role_title === "string" && body.role_title.trim() ? body.role_title.trim() : null;
  const e: Employee = {
    id: nextId(ctx.state, "emp"), business_id: b.id, full_name: name, employee_code: null, job_role_id: null, role_title: role, department_id: null,
    manager_employee_id: null, phone, email: null, national_id: null, nssf_number: null, tin: null, mobile_money_number: method === "mobile_money" ? phone : null,
    hire_date: null, date_of_birth: null, default_amount_minor: pay, currency: b.base_currency, payment_cadence: cadence as Employee["payment_cadence"],
    confirmation_status: "probation", probation_end_date: null, is_active: true, employment_status: "active",
    branch_id: ctx.state.staff.branches.find((x) => x.business_id === b.id)?.id ?? null, last_paid_at: null,
  };
  ctx.state.staff.employees.push(e);
  ctx.state.employeeFiles.extras.push(fileExtras({ id: e.id, business_id: b.id, expected_day_of_month: day, payment_method: method, pay_basis: basis as FileExtras["pay_basis"] }));
  return ok(employeeAnswer(ctx, b, e), 201);
}

const REGIMES = new Set(["country", "uganda", "flat"]);
const bps = (v: unknown, key: string) => {
  if (typeof v !== "number" || !Number.isInteger(v) || v < 0 || v > 10_000) throw refuse(`${key} must be a whole number of basis points from 0 to 10000.`);
  return v;
};

function patchSettings(ctx: Context) {
  const b = activeBusiness(ctx);
  const s = settingsOf(ctx, b);
  const body = bodyObject(ctx);
  if (typeof body.tax_regime !== "string" || !REGIMES.has(body.tax_regime)) throw refuse("tax_regime must be country, uganda or flat.");
  if (body.tax_regime === "country" && !countryRules(b.country_code, b.base_currency)) throw refuse("There are no country rules for this business's currency yet.");
  if (body.tax_regime === "uganda" && b.base_currency !== "UGX") throw refuse("The Uganda bands are for UGX pay only.");
  if (body.lst_mode !== "uganda" && body.lst_mode !== "flat") throw refuse("lst_mode must be uganda or flat.");
  const lst = body.local_service_tax_minor;
  if (typeof lst !== "number" || !Number.isSafeInteger(lst) || lst < 0) throw refuse("local_service_tax_minor must be a whole amount.");
  const divisor = body.unpaid_leave_daily_divisor;
  if (typeof divisor !== "number" || !Number.isInteger(divisor) || divisor < 1 || divisor > 31) throw refuse("unpaid_leave_daily_divisor must be from 1 to 31.");
  Object.assign(s, {
    tax_regime: body.tax_regime,
    lst_mode: body.lst_mode,
    paye_rate_bps: bps(body.paye_rate_bps, "paye_rate_bps"),
    pension_employee_rate_bps: bps(body.pension_employee_rate_bps, "pension_employee_rate_bps"),
    pension_employer_rate_bps: bps(body.pension_employer_rate_bps, "pension_employer_rate_bps"),
    local_service_tax_minor: lst,
    unpaid_leave_daily_divisor: divisor,
    require_owner_approval: body.require_owner_approval === true,
  });
  const { business_id: _id, ...rest } = s;
  return ok(rest);
}

function addRecovery(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const e = peopleOf(ctx, b).find((p) => p.id === body.employee_id && p.is_active);
  if (!e) throw refuse("Choose somebody on the payroll.");
  if (body.recovery_type !== "advance" && body.recovery_type !== "loan") throw refuse("recovery_type must be advance or loan.");
  const label = typeof body.label === "string" ? body.label.trim() : "";
  if (label.length < 2) throw refuse("Give it a name.");
  const amount = (key: string) => {
    const v = body[key];
    if (typeof v !== "number" || !Number.isSafeInteger(v) || v <= 0) throw refuse(`${key} must be above 0.`);
    return v;
  };
  const principal = amount("principal_amount_minor");
  const each = amount("installment_amount_minor");
  if (typeof body.next_deduction_on !== "string" || !ISO_DAY.test(body.next_deduction_on)) throw refuse("next_deduction_on must be a date and time.");
  const r = {
    id: nextId(ctx.state, "rec"), business_id: b.id, employee_id: e.id, recovery_type: body.recovery_type as "advance" | "loan", label, status: "active" as const,
    principal_amount_minor: principal, balance_amount_minor: principal, installment_amount_minor: Math.min(each, principal),
    next_deduction_on: body.next_deduction_on, note: typeof body.note === "string" ? body.note : null,
  };
  ctx.state.payroll.recoveries.push(r);
  return ok({ ...r, employee_name: e.full_name }, 201);
}

function patchRecovery(ctx: Context) {
  const b = activeBusiness(ctx);
  const r = ctx.state.payroll.recoveries.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!r) throw notFound("Recovery");
  const status = bodyObject(ctx).status;
  if (status !== "active" && status !== "paused" && status !== "completed") throw refuse("status must be active, paused or completed.");
  if (r.status === "completed") throw refuse("That is already closed.", 409);
  r.status = status;
  return ok(r);
}

export const payrollRoutes: Route[] = [
  { method: "POST", pattern: "/payroll/recoveries", handler: addRecovery },
  { method: "PATCH", pattern: "/payroll/recoveries/:id", handler: patchRecovery },
  { method: "POST", pattern: "/payroll/employees", handler: addEmployee },
  { method: "PATCH", pattern: "/payroll/settings", handler: patchSettings },
  // Uganda's rules for UGX pay; other businesses use their own rates.
  {
    method: "GET",
    pattern: "/payroll/country-rules",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const rules = countryRules(b.country_code, b.base_currency);
      const returns = STATUTORY_RETURNS[b.country_code] ?? [];
      if (!rules) return ok({ supported: false, currency: b.base_currency, country_name: null, summary: [], source: null, returns });
      return ok({ supported: true, currency: rules.currency, country_name: rules.country_name, summary: rules.summary, source: rules.source, returns });
    },
  },
  { method: "GET", pattern: "/payroll/overview", handler: overview },
  { method: "POST", pattern: "/payroll/runs", handler: createRun },
  { method: "POST", pattern: "/payroll/runs/:id/approve", handler: (ctx) => decide(ctx, true) },
  { method: "POST", pattern: "/payroll/runs/:id/reject", handler: (ctx) => decide(ctx, false) },
  {
    method: "GET",
    pattern: "/payroll/runs/:id/payslip-export",
    handler: (ctx) => {
      const { run } = findRun(ctx);
      return { status: 200, raw: { contentType: "text/csv; charset=utf-8", text: payslipCsv(run) } };
    },
  },
  {
    method: "POST",
    pattern: "/payroll/runs/:id/payouts/prepare",
    handler: (ctx) => ok(payoutState(ctx, findRun(ctx).run)),
  },
  { method: "POST", pattern: "/payroll/runs/:id/payouts/confirm", handler: confirm },
  { method: "POST", pattern: "/payroll/runs/:id/payouts/send", handler: sendWallet },
  { method: "POST", pattern: "/payroll/runs/:id/payouts/refresh", handler: refreshWallet },
  { method: "GET", pattern: "/payroll/runs/:id/payouts/file", handler: payoutFile },
  { method: "POST", pattern: "/payroll/runs/:id/pay", handler: payWhole },
  {
    method: "POST",
    pattern: "/payroll/payouts/:id/fail",
    handler: (ctx) => {
      const { run, payout } = findPayout(ctx);
      const reason = typeof bodyObject(ctx).reason === "string" ? (bodyObject(ctx).reason as string).trim() : "";
      if (reason.length < 3) throw refuse("Say what went wrong.");
      if (payout.status !== "ready" && payout.status !== "sent") throw refuse("Only a payout still to pay can fail.", 409);
      Object.assign(payout, { status: "failed", failure_reason: reason });
      return ok(payoutState(ctx, run));
    },
  },
  {
    method: "POST",
    pattern: "/payroll/payouts/:id/retry",
    handler: (ctx) => {
      const { run, payout } = findPayout(ctx);
      if (payout.status !== "failed") throw refuse("Only a failed payout can be tried again.", 409);
      Object.assign(payout, { status: "ready", failure_reason: null });
      return ok(payoutState(ctx, run));
    },
  },
];
