// The business's branches: opening one, its 30-day figures, making one the
// main branch, closing one, who is scoped to it and which tills and drawers
// belong to it. The branch records are the staff book's.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { Branch } from "../seed-staff.js";
import { nextId, type Business, type MoneyLocation } from "../state.js";
import { activeBusiness } from "./common.js";
import { branchStock, primaryOf } from "../state/branch-stock.js";

const refuse = (message: string) => new ApiFail(422, message);
const DAY = 86_400_000;
const CODE_MAX = 8;

export function branchesOf(ctx: Context): { business: Business; branches: Branch[] } {
  const business = activeBusiness(ctx);
  return { business, branches: ctx.state.staff.branches.filter((b) => b.business_id === business.id) };
}

export function findBranch(ctx: Context, id: string | undefined): Branch {
  const b = branchesOf(ctx).branches.find((x) => x.id === id);
  if (!b) throw notFound("Branch");
  return b;
}

// A till's branch: the one it is attached to, else the main one.
function branchOfLocation(l: MoneyLocation | undefined, primary: Branch | null): string | null {
  return l?.branch_id ?? primary?.id ?? null;
}

// The first letter and the other consonants of the first word, each once: "Ntinda Shop" → "NTD".
export function codeFromName(name: string): string {
  const words = name.toUpperCase().replace(/[^A-Z ]/g, " ").split(/\s+/).filter(Boolean);
  if (words.length === 0) return "BR";
  const first = words[0]!;
  let code = first[0]!;
  for (const ch of first.slice(1).replace(/[AEIOU]/g, "")) if (!code.includes(ch)) code += ch;
  for (const w of words.slice(1)) if (code.length < 3) code += w[0];
  if (code.length < 3) code += first.slice(1);
  return code.slice(0, 3);
}

function freeCode(branches: Branch[], name: string): string {
  const base = codeFromName(name);
  const taken = new Set(branches.map((b) => (b.code ?? "").toUpperCase()));
  if (!taken.has(base)) return base;
  for (let n = 2; ; n++) if (!taken.has(`${base}${n}`)) return `${base}${n}`;
}

function answer(ctx: Context, b: Branch) {
  const locations = ctx.state.locations.filter((l) => l.business_id === b.business_id && l.branch_id === b.id);
  const staff = ctx.state.staff.employees.filter((e) => e.business_id === b.business_id && e.is_active && e.branch_id === b.id);
  return {
    id: b.id, name: b.name, code: b.code, phone: b.phone, address: b.address,
    is_primary: b.is_primary, is_active: b.is_active,
    stock_location_count: locations.length, staff_count: staff.length,
  };
}

function listAnswer(ctx: Context) {
  const { branches } = branchesOf(ctx);
  const primary = primaryOf(branches);
  return {
    is_multi_branch: branches.filter((b) => b.is_active).length > 1,
    items: branches.map((b) => answer(ctx, b)),
    branch_locked: false,
    active_branch_id: null,
    default_branch_id: primary?.id ?? null,
  };
}

function stats(ctx: Context) {
  const { business, branches } = branchesOf(ctx);
  const days = Math.min(Math.max(Number(ctx.query.get("days") ?? 30) || 30, 1), 366);
  const since = ctx.state.now().getTime() - days * DAY;
  const primary = primaryOf(branches);
  const locations = ctx.state.locations.filter((l) => l.business_id === business.id);
  const where = (locationId: string) => branchOfLocation(locations.find((l) => l.id === locationId), primary);
  const book = branchStock(ctx.state, activeBusiness(ctx));
  return branches.filter((b) => b.is_active).map((b) => {
    let revenue = 0;
    let expense = 0;
    let count = 0;
    for (const s of ctx.state.sales) {
      if (s.business_id !== business.id || s.returned_at || Date.parse(s.occurred_at) < since || where(s.money_location_id) !== b.id) continue;
      revenue += s.total_minor;
      count += 1;
    }
    for (const t of ctx.state.transactions) {
      if (t.business_id !== business.id || t.split_into.length > 0 || Date.parse(t.occurred_at) < since || where(t.money_location_id) !== b.id) continue;
      if (t.type === "income") revenue += t.amount_minor;
      else expense += t.amount_minor;
      count += 1;
    }
    return {
      branch_id: b.id, currency: business.base_currency,
      revenue_minor: revenue, expense_minor: expense, profit_minor: revenue - expense, transaction_count: count,
      stock_units: book.unitsAt(b.id),
    };
  });
}

export const branchRoutes: Route[] = [
  { method: "GET", pattern: "/branches", handler: (ctx) => ok(listAnswer(ctx)) },
  { method: "GET", pattern: "/branches/stats", handler: (ctx) => ok(stats(ctx)) },
  {
    method: "GET",
    pattern: "/branches/suggest-code",
    handler: (ctx) => {
      const { branches } = branchesOf(ctx);
      const name = (ctx.query.get("name") ?? "").trim();
      if (!name) throw refuse("Give the branch a name first.");
      return ok({ code: freeCode(branches, name) });
    },
  },
  {
    method: "POST",
    pattern: "/branches",
    handler: (ctx) => {
      const { business, branches } = branchesOf(ctx);
      const body = bodyObject(ctx);
      const text = (k: string) => (typeof body[k] === "string" ? (body[k] as string).trim() : "");
      const name = text("name");
      if (!name) throw refuse("Give the branch a name.");
      if (branches.some((b) => b.name.toLowerCase() === name.toLowerCase())) throw refuse(`There is already a branch called ${name}.`);
      let code = text("code").toUpperCase();
      if (code) {
        if (code.length > CODE_MAX) throw refuse(`Keep the short code to ${CODE_MAX} characters.`);
        const twin = branches.find((b) => (b.code ?? "").toUpperCase() === code);
        if (twin) throw refuse(`The short code ${code} is already used by ${twin.name}.`);
      } else code = freeCode(branches, name);
      const made: Branch = {
        id: nextId(ctx.state, `brn-${business.id}`), business_id: business.id, name, code,
        phone: text("phone") || null, address: text("address") || null,
        is_primary: branches.length === 0, is_active: true,
      };
      ctx.state.staff.branches.push(made);
      return ok(answer(ctx, made), 201);
    },
  },
  {
    method: "POST",
    pattern: "/branches/:id/make-primary",
    handler: (ctx) => {
      const { branches } = branchesOf(ctx);
      const b = findBranch(ctx, ctx.params.id);
      if (!b.is_active) throw refuse(`${b.name} is closed. Reopen it before making it the main branch.`);
      const old = primaryOf(branches);
      if (old && old.id !== b.id) branchStock(ctx.state, activeBusiness(ctx)).movePrimary(old.id, b.id);
      for (const x of branches) x.is_primary = x.id === b.id;
      return ok(answer(ctx, b));
    },
  },
  {
    method: "POST",
    pattern: "/branches/:id/close",
    handler: (ctx) => {
      const b = findBranch(ctx, ctx.params.id);
      if (b.is_primary) throw refuse("The main branch cannot be closed. Make another branch the main one first.");
      if (!b.is_active) throw refuse(`${b.name} is already closed.`);
      b.is_active = false;
      // whoever worked there goes back to the whole business
      for (const e of ctx.state.staff.employees) if (e.business_id === b.business_id && e.branch_id === b.id) e.branch_id = null;
      return ok(answer(ctx, b));
    },
  },
  {
    method: "GET",
    pattern: "/branches/:id/members",
    handler: (ctx) => {
      const b = findBranch(ctx, ctx.params.id);
      const staff = ctx.state.staff.employees.filter((e) => e.business_id === b.business_id && e.is_active && e.branch_id === b.id);
      return ok(staff.map((e) => ({ user_id: e.id, display_name: e.full_name, role: e.role_title })));
    },
  },
  {
    method: "PATCH",
    pattern: "/branches/locations/:id",
    handler: (ctx) => {
      const { business } = branchesOf(ctx);
      const body = bodyObject(ctx);
      const l = ctx.state.locations.find((x) => x.business_id === business.id && x.id === ctx.params.id);
      if (!l) throw notFound("Location");
      const to = body.branch_id;
      if (to !== null && typeof to !== "string") throw refuse("Choose a branch, or none.");
      if (to !== null) {
        const b = findBranch(ctx, to);
        if (!b.is_active) throw refuse(`${b.name} is closed.`);
      }
      l.branch_id = to;
      return ok({ id: l.id, label: l.label, branch_id: l.branch_id ?? null });
    },
  },
];
