// The joining and leaving checklists: the business's own, or the built-in
// joining steps, given to a person as dated steps.
import type { Context } from "../http.js";
import type { ChecklistTemplate } from "../seed-hiring.js";
import type { Employee } from "../seed-staff.js";
import { nextId } from "../state.js";
import { staffOf } from "./staff.js";

// The built-in joining steps a hire gets when the business wrote none.
export const BUILT_IN_JOINING: ReadonlyArray<[title: string, days: number]> = [
  ["Sign the contract", 0],
  ["Copy of their ID", 0],
  ["How they are paid", 1],
  ["Show them round", 1],
];

export const DAY = 86_400_000;

export type Kind = "onboarding" | "offboarding";

export function templatesOf(ctx: Context): ChecklistTemplate[] {
  const { business } = staffOf(ctx);
  return ctx.state.hiring.templates.filter((t) => t.business_id === business.id);
}

// The steps somebody gets: the checklist for their role, else the one for
// everybody; joiners without either get the built-in list.
export function stepsFor(ctx: Context, e: Employee, kind: Kind): Array<[string, number | null]> | null {
  const own = templatesOf(ctx).filter((t) => t.applies_to === kind);
  const chosen = own.find((t) => t.job_role_id !== null && t.job_role_id === e.job_role_id) ?? own.find((t) => t.job_role_id === null);
  if (chosen) return chosen.items.map((i) => [i.title, i.due_days_after_start]);
  return kind === "onboarding" ? BUILT_IN_JOINING.map(([t, d]) => [t, d]) : null;
}

export function giveSteps(ctx: Context, e: Employee, kind: Kind, from: string): number {
  const steps = stepsFor(ctx, e, kind);
  if (!steps) return 0;
  for (const [title, days] of steps) {
    ctx.state.peopleToday.checklist.push({
      id: nextId(ctx.state, "ck"), business_id: e.business_id, employee_id: e.id, title, checklist_type: kind,
      due_date: days === null ? null : new Date(Date.parse(`${from}T00:00:00Z`) + days * DAY).toISOString().slice(0, 10), status: "open",
    });
  }
  return steps.length;
}
