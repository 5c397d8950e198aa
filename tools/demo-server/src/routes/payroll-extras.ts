// Payroll beside the runs: each month's extras, one-off adjustments, advances
// staff asked for, a run's payslip links, statutory files, comparison with the
// last run and costing, pay grades, and the business's payout wallets.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { PayLine, PayRun } from "../seed-payroll.js";
import { PROVIDER_FIELDS, PROVIDER_NAMES, STATUTORY_RETURNS, type Provider, type ProviderSetup } from "../seed-payroll-extras.js";
import type { Employee } from "../seed-staff.js";
import { nextId, nowText, type Business } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";
import { payrollExtras } from "../state/payroll-lines.js";
import { csvCell } from "../csv-cell.js";

const refuse = (message: string, status = 422) => new ApiFail(status, message);
const ISO_DAY = /^\d{4}-\d{2}-\d{2}T/;
const isAmount = (v: unknown): v is number => typeof v === "number" && Number.isSafeInteger(v);

function person(ctx: Context, b: Business, id: unknown): Employee {
  const e = ctx.state.staff.employees.find((p) => p.business_id === b.id && p.id === id && p.is_active && p.employment_status !== "terminated");
  if (!e) throw refuse("Choose somebody on the payroll.");
  return e;
}

function runOf(ctx: Context): { business: Business; run: PayRun } {
  const business = activeBusiness(ctx);
  const run = ctx.state.payroll.runs.find((r) => r.business_id === business.id && r.id === ctx.params.id);
  if (!run) throw notFound("Pay run");
  return { business, run };
}

const nameOf = (ctx: Context, id: string) => ctx.state.staff.employees.find((e) => e.id === id)?.full_name ?? "";

// ---- the month's extras ----

function saveInput(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const e = person(ctx, b, body.employee_id);
  for (const key of ["period_start", "period_end"]) if (typeof body[key] !== "string" || !ISO_DAY.test(body[key] as string)) throw refuse(`${key} must be a date and time.`);
  const money = (key: string) => {
    const v = body[key] ?? 0;
    if (!isAmount(v) || v < 0) throw refuse(`${key} must be a whole amount, 0 or more.`);
    return v;
  };
  const count = (key: string) => {
    const v = body[key];
    if (v === null || v === undefined) return null;
    if (typeof v !== "number" || !Number.isFinite(v) || v < 0) throw refuse(`${key} must be a number, 0 or more.`);
    return v;
  };
  const leave = count("unpaid_leave_days") ?? 0;
  const book = payrollExtras(ctx.state);
  const at = book.inputs.findIndex((i) => i.business_id === b.id && i.employee_id === e.id && i.period_start === body.period_start);
  const input = {
    id: at >= 0 ? book.inputs[at]!.id : nextId(ctx.state, "pin"),
    business_id: b.id,
    employee_id: e.id,
    period_start: body.period_start as string,
    period_end: body.period_end as string,
    overtime_amount_minor: money("overtime_amount_minor"),
    bonus_amount_minor: money("bonus_amount_minor"),
    deduction_amount_minor: money("deduction_amount_minor"),
    unpaid_leave_days: leave,
    days_worked: count("days_worked"),
    hours_worked: count("hours_worked"),
    units: count("units"),
    note: typeof body.note === "string" && body.note.trim() ? body.note.trim() : null,
  };
  if (at >= 0) book.inputs[at] = input;
  else book.inputs.push(input);
  const { business_id: _b, ...rest } = input;
  return ok(rest, at >= 0 ? 200 : 201);
}

// ---- one-off adjustments ----

function adjustmentAnswer(ctx: Context, a: ReturnType<typeof payrollExtras>["adjustments"][number]) {
  const { business_id: _b, ...rest } = a;
  return { ...rest, employee_name: nameOf(ctx, a.employee_id) };
}

function addAdjustment(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const e = person(ctx, b, body.employee_id);
  if (body.kind !== "addition" && body.kind !== "deduction") throw refuse("kind must be addition or deduction.");
  const label = typeof body.label === "string" ? body.label.trim() : "";
  if (label.length < 2) throw refuse("Say what it is.");
  if (!isAmount(body.amount_minor) || body.amount_minor <= 0) throw refuse("Give an amount above 0.");
  const a = {
    id: nextId(ctx.state, "adj"), business_id: b.id, employee_id: e.id, kind: body.kind as "addition" | "deduction", label, amount_minor: body.amount_minor,
    status: "pending" as const, run_id: null, created_at: nowText(ctx.state),
  };
  payrollExtras(ctx.state).adjustments.push(a);
  return ok(adjustmentAnswer(ctx, a), 201);
}

// ---- advances asked for ----

function advanceAnswer(ctx: Context, a: ReturnType<typeof payrollExtras>["advances"][number]) {
  const { business_id: _b, ...rest } = a;
  return { ...rest, employee_name: nameOf(ctx, a.employee_id) };
}

const MONTHS = new Set([1, 2, 3, 4, 6, 9, 12]);

function decideAdvance(ctx: Context) {
  const b = activeBusiness(ctx);
  const a = payrollExtras(ctx.state).advances.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!a) throw notFound("Advance request");
  if (a.status !== "requested") throw refuse("This request was already answered.", 409);
  const body = bodyObject(ctx);
  const note = typeof body.note === "string" && body.note.trim() ? body.note.trim() : null;
  if (body.approve !== true) {
    if (!note || note.length < 3) throw refuse("Give them a reason.");
    Object.assign(a, { status: "declined", note, decided_at: nowText(ctx.state) });
    return ok(advanceAnswer(ctx, a));
  }
  const amount = body.amount_minor;
  if (!isAmount(amount) || amount <= 0) throw refuse("Give an amount above 0.");
  const months = body.months;
  if (typeof months !== "number" || !MONTHS.has(months)) throw refuse("months must be 1, 2, 3, 4, 6, 9 or 12.");
  const loc = ctx.state.locations.find((l) => l.business_id === b.id && l.id === body.money_location_id && l.type !== "receivable");
  if (!loc) throw refuse("Choose the account the money left.");
  if (loc.currency !== b.base_currency) throw refuse("That account is in another currency.");
  loc.balance_minor -= amount;
  const now = ctx.state.now();
  const recovery = {
    id: nextId(ctx.state, "rec"), business_id: b.id, employee_id: a.employee_id, recovery_type: "advance" as const, label: "Salary advance",
    status: "active" as const, principal_amount_minor: amount, balance_amount_minor: amount, installment_amount_minor: Math.ceil(amount / months),
    next_deduction_on: `${now.toISOString().slice(0, 10)}T09:00:00Z`, note,
  };
  ctx.state.payroll.recoveries.push(recovery);
  Object.assign(a, { status: "approved", amount_minor: amount, months, note, decided_at: nowText(ctx.state), recovery_id: recovery.id });
  return ok(advanceAnswer(ctx, a));
}

// ---- a run's payslip links, statutory files, comparison and costing ----

function phoneDigits(b: Business, phone: string | null): string | null {
  const d = (phone ?? "").replace(/\D/g, "");
  if (d === "") return null;
  return d.startsWith("0") ? `${b.country_code === "KE" ? "254" : "256"}${d.slice(1)}` : d;
}

function payslipLinks(ctx: Context) {
  const { business, run } = runOf(ctx);
  const staff = new Map(ctx.state.staff.employees.map((e) => [e.id, e]));
  const links = run.lines.map((l) => {
    const e = staff.get(l.employee_id);
    const phone = phoneDigits(business, e?.phone ?? null);
    const url = `https://payslips.demo.vek.test/p/${run.id}-${l.id}`;
    const text = `Hello ${l.employee_name}, your payslip for ${run.label} from ${business.name}: ${url}`;
    // without a number WhatsApp asks which chat
    return { line_id: l.id, employee_name: l.employee_name, phone, whatsapp_url: `https://wa.me/${phone ?? ""}?text=${encodeURIComponent(text)}`, url };
  });
  return ok({ links });
}

const csvField = (v: string | number) => csvCell(v);
const csv = (rows: Array<Array<string | number>>) => rows.map((r) => r.map(csvField).join(",")).join("\n") + "\n";
const itemOf = (l: PayLine, scope: "employee" | "employer", label: string) =>
  l.statutory_items.filter((s) => s.scope === scope && s.label === label).reduce((t, s) => t + s.amount_minor, 0);

function statutoryFile(ctx: Context) {
  const { business, run } = runOf(ctx);
  const key = ctx.params.key;
  if (!(STATUTORY_RETURNS[business.country_code] ?? []).some((r) => r.key === key)) throw refuse("There is no such return for this business's country.", 404);
  const people = new Map(ctx.state.staff.employees.map((e) => [e.id, e]));
  const staff = (id: string) => people.get(id);
  const period = run.period_start.slice(0, 7);
  const rows: Array<Array<string | number>> =
    key === "paye"
      ? [["period", "name", "tin", "gross_minor", "paye_minor"], ...run.lines.map((l) => [period, l.employee_name, staff(l.employee_id)?.tin ?? "", l.gross_amount_minor, itemOf(l, "employee", "PAYE")])]
      : [
          ["period", "name", "nssf_number", "gross_minor", "employee_minor", "employer_minor"],
          ...run.lines.map((l) => [period, l.employee_name, staff(l.employee_id)?.nssf_number ?? "", l.gross_amount_minor, itemOf(l, "employee", "NSSF"), itemOf(l, "employer", "NSSF")]),
        ];
  return { status: 200, raw: { contentType: "text/csv; charset=utf-8", text: csv(rows) } };
}

const employerPart = (l: PayLine) => l.statutory_items.filter((s) => s.scope === "employer").reduce((t, s) => t + s.amount_minor, 0);
const lineCost = (l: PayLine) => l.gross_amount_minor + employerPart(l);
const runCost = (r: PayRun) => r.lines.reduce((t, l) => t + lineCost(l), 0);

// The run before this one: the latest other run of the business for an earlier month.
function previousRun(ctx: Context, run: PayRun): PayRun | null {
  const earlier = ctx.state.payroll.runs.filter((r) => r.business_id === run.business_id && r.id !== run.id && r.status !== "cancelled" && r.period_start < run.period_start);
  earlier.sort((a, b) => b.period_start.localeCompare(a.period_start) || b.created_at.localeCompare(a.created_at));
  return earlier[0] ?? null;
}

function why(now: PayLine, before: PayLine | undefined): string | null {
  if (!before) return "new on this run";
  const had = new Set(before.compensation_snapshot.filter((c) => c.is_active).map((c) => c.label));
  const added = now.compensation_snapshot.filter((c) => c.is_active && !had.has(c.label)).map((c) => c.label.toLowerCase());
  if (added.length > 0) return added.join(", ");
  if (now.gross_amount_minor !== before.gross_amount_minor) return now.gross_amount_minor > before.gross_amount_minor ? "pay went up" : "pay went down";
  return null;
}

function variance(ctx: Context) {
  const { run } = runOf(ctx);
  const prev = previousRun(ctx, run);
  const cost = runCost(run);
  if (!prev) return ok({ sentences: ["This is the first run to compare with."], cost_minor: cost, previous_cost_minor: null, movers: [] });
  const sentences: string[] = [];
  const diff = run.lines.length - prev.lines.length;
  if (diff !== 0) sentences.push(`${Math.abs(diff)} ${Math.abs(diff) === 1 ? "person" : "people"} ${diff > 0 ? "more" : "fewer"} than ${prev.label}.`);
  const prevLines = new Map(prev.lines.map((l) => [l.employee_id, l]));
  const before = (id: string) => prevLines.get(id);
  const movers = run.lines
    .map((l) => ({ line: l, was: before(l.employee_id) }))
    .filter(({ line, was }) => !was || was.net_amount_minor !== line.net_amount_minor)
    .map(({ line, was }) => {
      const b = was?.net_amount_minor ?? 0;
      const pct = b > 0 ? Math.round(((line.net_amount_minor - b) * 1000) / b) / 10 : null;
      return { employee_name: line.employee_name, before_minor: b, now_minor: line.net_amount_minor, change_pct: pct, why: why(line, was) };
    })
    .sort((a, b) => Math.abs(b.now_minor - b.before_minor) - Math.abs(a.now_minor - a.before_minor))
    .slice(0, 5);
  const now = new Set(run.lines.map((l) => l.employee_id));
  const left = prev.lines.filter((l) => !now.has(l.employee_id)).map((l) => l.employee_name);
  if (left.length > 0) sentences.push(`Not in this run: ${left.join(", ")}.`);
  if (sentences.length === 0 && movers.length === 0) sentences.push(`Everybody's pay is the same as ${prev.label}.`);
  return ok({ sentences, cost_minor: cost, previous_cost_minor: runCost(prev), movers });
}

function costing(ctx: Context) {
  const { run } = runOf(ctx);
  const staff = new Map(ctx.state.staff.employees.map((e) => [e.id, e]));
  const group = (keyOf: (e: Employee | undefined) => string) => {
    const rows = new Map<string, { name: string; people: number; gross_minor: number; employer_minor: number; cost_minor: number }>();
    for (const l of run.lines) {
      const name = keyOf(staff.get(l.employee_id));
      const row = rows.get(name) ?? { name, people: 0, gross_minor: 0, employer_minor: 0, cost_minor: 0 };
      row.people += 1;
      row.gross_minor += l.gross_amount_minor;
      row.employer_minor += employerPart(l);
      row.cost_minor += lineCost(l);
      rows.set(name, row);
    }
    return [...rows.values()].sort((a, b) => b.cost_minor - a.cost_minor || a.name.localeCompare(b.name));
  };
  const { departments, branches } = ctx.state.staff;
  return ok({
    currency: run.currency,
    cost_minor: runCost(run),
    departments: group((e) => departments.find((d) => d.id === e?.department_id)?.name ?? "No department"),
    branches: group((e) => branches.find((x) => x.id === e?.branch_id)?.name ?? "No branch"),
  });
}

// ---- pay grades ----

function grades(ctx: Context) {
  const b = activeBusiness(ctx);
  const book = payrollExtras(ctx.state);
  const mine = book.grades.filter((g) => g.business_id === b.id);
  const members = (id: string) =>
    book.grade_members
      .filter((m) => m.grade_id === id)
      .map((m) => ctx.state.staff.employees.find((e) => e.id === m.employee_id && e.is_active && e.employment_status !== "terminated"))
      .filter((e): e is Employee => !!e);
  const outside = mine.flatMap((g) =>
    members(g.id).flatMap((e) => {
      const pay = e.default_amount_minor ?? 0;
      if (pay > g.max_minor) return [{ employee_id: e.id, employee_name: e.full_name, grade_name: g.name, pay_minor: pay, side: "above", limit_minor: g.max_minor }];
      if (pay < g.min_minor) return [{ employee_id: e.id, employee_name: e.full_name, grade_name: g.name, pay_minor: pay, side: "below", limit_minor: g.min_minor }];
      return [];
    }),
  );
  return ok({
    grades: mine.map(({ business_id: _b, ...g }) => ({ ...g, people_count: members(g.id).length })),
    outside,
  });
}

function addGrade(ctx: Context) {
  const b = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const name = typeof body.name === "string" ? body.name.trim() : "";
  if (name === "") throw refuse("Give the grade a name.");
  if (body.currency !== b.base_currency) throw refuse(`Grades are in ${b.base_currency}.`);
  if (!isAmount(body.min_minor) || body.min_minor < 0 || !isAmount(body.max_minor) || body.max_minor <= 0) throw refuse("Give the lowest and the highest pay.");
  if (body.max_minor < body.min_minor) throw refuse("The highest pay must be at least the lowest.");
  const book = payrollExtras(ctx.state);
  if (book.grades.some((g) => g.business_id === b.id && g.name.toLowerCase() === name.toLowerCase())) throw refuse(`There is already a grade called ${name}.`, 409);
  const g = { id: nextId(ctx.state, "grd"), business_id: b.id, name, currency: b.base_currency, min_minor: body.min_minor, max_minor: body.max_minor };
  book.grades.push(g);
  const { business_id: _b, ...rest } = g;
  return ok({ ...rest, people_count: 0 }, 201);
}

// ---- payout wallets ----

const PROVIDERS: Provider[] = ["mtn_momo", "airtel_money"];
const NETWORKS: Record<string, Provider[]> = { UG: ["mtn_momo", "airtel_money"], KE: ["airtel_money"] };
export const OWNER_WALLETS_TEXT = "You do not have permission to manage the business's payout wallets.";

function ownerOnly(ctx: Context): Business {
  const b = activeBusiness(ctx);
  if (signedIn(ctx).memberships[b.id] !== "owner") throw refuse(OWNER_WALLETS_TEXT, 403);
  return b;
}

function setupOf(ctx: Context, b: Business, provider: Provider): ProviderSetup | undefined {
  return payrollExtras(ctx.state).providers.find((p) => p.business_id === b.id && p.provider === provider);
}

// Secret fields answer only whether they are set; their text never leaves.
function providerAnswer(ctx: Context, b: Business, provider: Provider) {
  const s = setupOf(ctx, b, provider);
  return {
    provider,
    name: PROVIDER_NAMES[provider],
    environment: s?.environment ?? "sandbox",
    enabled: s?.enabled ?? false,
    connected: s?.connected ?? false,
    money_location_id: s?.money_location_id ?? null,
    last_check_message: s?.last_check_message ?? null,
    last_checked_at: s?.last_checked_at ?? null,
    fields: PROVIDER_FIELDS[provider].map((f) => ({
      key: f.key, label: f.label, secret: f.secret,
      is_set: f.secret ? (s?.secrets_set.includes(f.key) ?? false) : !!s?.values[f.key],
      value: f.secret ? null : (s?.values[f.key] ?? null),
    })),
  };
}

function providerParam(ctx: Context, b: Business): Provider {
  const p = ctx.params.provider as Provider;
  if (!PROVIDERS.includes(p)) throw notFound("Payout provider");
  if (!(NETWORKS[b.country_code] ?? []).includes(p)) throw refuse(`${PROVIDER_NAMES[p]} is not offered for your country yet.`, 409);
  return p;
}

function putProvider(ctx: Context) {
  const b = ownerOnly(ctx);
  const provider = providerParam(ctx, b);
  const body = bodyObject(ctx);
  if (body.environment !== "sandbox" && body.environment !== "live") throw refuse("environment must be sandbox or live.");
  const values = body.values ?? {};
  if (typeof values !== "object" || values === null || Array.isArray(values)) throw refuse("values must be an object of texts.");
  const fields = PROVIDER_FIELDS[provider];
  for (const [k, v] of Object.entries(values)) {
    if (!fields.some((f) => f.key === k)) throw refuse(`${k} is not a field of ${PROVIDER_NAMES[provider]}.`);
    if (typeof v !== "string") throw refuse(`${k} must be a text.`);
  }
  const loc = body.money_location_id ?? null;
  if (loc !== null && !ctx.state.locations.some((l) => l.business_id === b.id && l.id === loc)) throw refuse("Choose one of the business's accounts.");
  const book = payrollExtras(ctx.state);
  let s = setupOf(ctx, b, provider);
  if (!s) {
    s = { business_id: b.id, provider, environment: "sandbox", enabled: false, connected: false, money_location_id: null, values: {}, secrets_set: [], last_check_message: null, last_checked_at: null };
    book.providers.push(s);
  }
  const changedKeys = s.environment !== body.environment;
  s.environment = body.environment;
  s.money_location_id = loc as string | null;
  // an empty or missing field keeps what was saved
  for (const f of fields) {
    const v = (values as Record<string, string>)[f.key]?.trim() ?? "";
    if (v === "") continue;
    if (f.secret) {
      if (!s.secrets_set.includes(f.key)) s.secrets_set.push(f.key);
    } else {
      s.values[f.key] = v;
    }
  }
  if (changedKeys || Object.values(values).some((v) => typeof v === "string" && v.trim() !== "")) s.connected = false;
  if (typeof body.enabled === "boolean") {
    if (body.enabled && !s.connected) throw refuse("Check the connection before switching it on.", 409);
    s.enabled = body.enabled;
  }
  if (!s.connected) s.enabled = false;
  return ok(providerAnswer(ctx, b, provider));
}

function checkProvider(ctx: Context) {
  const b = ownerOnly(ctx);
  const provider = providerParam(ctx, b);
  const s = setupOf(ctx, b, provider);
  if (!s) throw refuse("Save the details first.");
  const missing = PROVIDER_FIELDS[provider].filter((f) => (f.secret ? !s.secrets_set.includes(f.key) : !s.values[f.key])).map((f) => f.label);
  s.last_checked_at = nowText(ctx.state);
  s.connected = missing.length === 0 && s.money_location_id !== null;
  s.last_check_message = missing.length > 0 ? `Missing: ${missing.join(", ")}.` : s.money_location_id === null ? "Choose the account this wallet is in your books." : `The ${s.environment === "live" ? "live" : "sandbox"} wallet answered.`;
  return ok(providerAnswer(ctx, b, provider));
}

export const payrollExtrasRoutes: Route[] = [
  { method: "POST", pattern: "/payroll/inputs", handler: saveInput },
  {
    method: "GET",
    pattern: "/payroll/adjustments",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(payrollExtras(ctx.state).adjustments.filter((a) => a.business_id === b.id && a.status === "pending").map((a) => adjustmentAnswer(ctx, a)));
    },
  },
  { method: "POST", pattern: "/payroll/adjustments", handler: addAdjustment },
  {
    method: "POST",
    pattern: "/payroll/adjustments/:id/cancel",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const a = payrollExtras(ctx.state).adjustments.find((x) => x.business_id === b.id && x.id === ctx.params.id);
      if (!a) throw notFound("Adjustment");
      if (a.status !== "pending") throw refuse("It is already on a run.", 409);
      a.status = "cancelled";
      return ok(adjustmentAnswer(ctx, a));
    },
  },
  {
    method: "GET",
    pattern: "/payroll/advances",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(payrollExtras(ctx.state).advances.filter((a) => a.business_id === b.id).map((a) => advanceAnswer(ctx, a)));
    },
  },
  { method: "POST", pattern: "/payroll/advances/:id/decide", handler: decideAdvance },
  { method: "POST", pattern: "/payroll/runs/:id/payslip-links", handler: payslipLinks },
  { method: "GET", pattern: "/payroll/runs/:id/statutory/:key", handler: statutoryFile },
  { method: "GET", pattern: "/payroll/runs/:id/variance", handler: variance },
  { method: "GET", pattern: "/payroll/runs/:id/costing", handler: costing },
  { method: "GET", pattern: "/payroll/grades", handler: grades },
  { method: "POST", pattern: "/payroll/grades", handler: addGrade },
  {
    method: "GET",
    pattern: "/payroll/payout-providers",
    handler: (ctx) => {
      const b = ownerOnly(ctx);
      return ok({ networks: NETWORKS[b.country_code] ?? [], providers: PROVIDERS.map((p) => providerAnswer(ctx, b, p)) });
    },
  },
  { method: "PUT", pattern: "/payroll/payout-providers/:provider", handler: putProvider },
  { method: "POST", pattern: "/payroll/payout-providers/:provider/check", handler: checkProvider },
];
