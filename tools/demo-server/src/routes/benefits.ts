// Benefit plans, who is on each, and what each side pays a month.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextId, nowText } from "../state.js";
import type { BenefitPlan } from "../seed-staff-records.js";
import { activeBusiness } from "./common.js";

export const BENEFIT_TYPES = ["health", "pension", "insurance", "transport", "housing", "meals", "meal", "airtime", "other"];

function staffOf(ctx: Context, businessId: string) {
  return ctx.state.staff.employees.filter((e) => e.business_id === businessId);
}

function benefits(ctx: Context) {
  const business = activeBusiness(ctx);
  const book = ctx.state.staffRecords;
  const staff = staffOf(ctx, business.id);
  const plans = book.plans.filter((p) => p.business_id === business.id);
  const enrollments = book.enrollments
    .filter((e) => e.business_id === business.id && e.status === "active")
    .map((e) => ({ ...e, employee_name: staff.find((p) => p.id === e.employee_id)?.full_name ?? null }));
  const sums = (pick: (p: BenefitPlan) => number) => {
    const by = new Map<string, number>();
    for (const e of enrollments) {
      const plan = plans.find((p) => p.id === e.benefit_plan_id);
      if (plan?.is_active) by.set(plan.currency, (by.get(plan.currency) ?? 0) + pick(plan));
    }
    return [...by].filter(([, amount]) => amount > 0).map(([currency, amount_minor]) => ({ currency, amount_minor }));
  };
  return {
    summary: {
      plan_count: plans.filter((p) => p.is_active).length,
      enrolled_count: new Set(enrollments.map((e) => e.employee_id)).size,
      employer_monthly_minor: sums((p) => p.employer_contribution_minor),
      employee_monthly_minor: sums((p) => p.employee_contribution_minor),
    },
    plans,
    enrollments,
    employees: staff.filter((e) => e.is_active).map((e) => ({ employee_id: e.id, employee_name: e.full_name })),
  };
}

export const benefitRoutes: Route[] = [
  { method: "GET", pattern: "/hr/benefits", handler: (ctx) => ok(benefits(ctx)) },
  {
    method: "POST",
    pattern: "/hr/benefit-plans",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const name = (textField(body, "name") ?? "").trim();
      if (name.length < 2) throw invalid([["body", "name"], "Give the plan a name."]);
      const type = textField(body, "benefit_type") ?? "";
      if (!BENEFIT_TYPES.includes(type)) throw invalid([["body", "benefit_type"], "Unknown kind of benefit."]);
      const plan: BenefitPlan = {
        id: nextId(ctx.state, "plan"), business_id: business.id, name, benefit_type: type, provider_name: textField(body, "provider_name", { optional: true })?.trim() || null,
        is_active: true, currency: textField(body, "currency", { optional: true }) || business.base_currency,
        employer_contribution_minor: intField(body, "employer_contribution_minor", { optional: true, min: 0 }) ?? 0,
        employee_contribution_minor: intField(body, "employee_contribution_minor", { optional: true, min: 0 }) ?? 0,
      };
      ctx.state.staffRecords.plans.push(plan);
      return ok(plan, 201);
    },
  },
  {
    method: "POST",
    pattern: "/hr/benefit-enrollments",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const plan = ctx.state.staffRecords.plans.find((p) => p.business_id === business.id && p.id === textField(body, "benefit_plan_id"));
      if (!plan) throw notFound("Benefit plan");
      const person = staffOf(ctx, business.id).find((e) => e.id === textField(body, "employee_id"));
      if (!person) throw notFound("Employee");
      const list = ctx.state.staffRecords.enrollments;
      if (list.some((e) => e.benefit_plan_id === plan.id && e.employee_id === person.id && e.status === "active")) throw new ApiFail(409, `${person.full_name} is already on ${plan.name}.`);
      const status = textField(body, "status", { optional: true }) ?? "active";
      if (status !== "active" && status !== "paused" && status !== "ended") throw invalid([["body", "status"], "Input should be 'active', 'paused' or 'ended'"]);
      const rec = {
        id: nextId(ctx.state, "enr"), business_id: business.id, benefit_plan_id: plan.id, employee_id: person.id, status: status as "active" | "paused" | "ended",
        started_on: textField(body, "started_on", { optional: true }) || nowText(ctx.state), ended_on: textField(body, "ended_on", { optional: true }) || null,
        note: textField(body, "note", { optional: true })?.trim() || null,
      };
      list.push(rec);
      return ok({ ...rec, employee_name: person.full_name }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/benefit-enrollments/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const e = ctx.state.staffRecords.enrollments.find((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (!e) throw notFound("Enrolment");
      const body = bodyObject(ctx);
      if (textField(body, "status") !== "ended") throw invalid([["body", "status"], "Input should be 'ended'"]);
      e.status = "ended";
      e.ended_on = textField(body, "ended_on", { optional: true }) || nowText(ctx.state);
      return ok(e);
    },
  },
];
