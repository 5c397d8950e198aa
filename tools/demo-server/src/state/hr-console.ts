// Who of the staff may open the HR console, with which grants, and the
// employee-code prefix each business gives new people; the leave policies,
// benefits, places of work and documents the console's workspace lists.
import type { Context } from "../http.js";
import type { DemoState } from "../state.js";
import { staffOf } from "./staff.js";
export interface ConsoleGrant {
  module_key: string;
  permissions: string[];
  constraints?: Record<string, string>;
}
export interface ConsoleAccess {
  employee_id: string;
  dashboard_type: "employee" | "hybrid";
  grants: ConsoleGrant[];
  invited_at: string | null;
}
export interface HrConsoleBook {
  access: ConsoleAccess[];
  // business id → the employee code prefix
  codePrefix: Record<string, string>;
}

export const SELF: ConsoleGrant[] = [
  { module_key: "hr_self_service", permissions: ["view"], constraints: { scope: "self" } },
  { module_key: "payroll_self_service", permissions: ["view"], constraints: { scope: "self" } },
];

export function seedHrConsole(shop: string, cafe: string, now: Date): HrConsoleBook {
  const at = (days: number) => new Date(now.getTime() + days * 86_400_000).toISOString();
  return {
    access: [
      { employee_id: "emp-kla-001", dashboard_type: "hybrid", grants: [...SELF, { module_key: "pos", permissions: ["view", "sell"] }], invited_at: at(-40) },
      { employee_id: "emp-nbo-001", dashboard_type: "employee", grants: [...SELF], invited_at: at(-3) },
    ],
    codePrefix: { [shop]: "KD", [cafe]: "KC" },
  };
}

// The code the next person gets: the prefix and the count so far plus one.
export function nextCode(ctx: Context): { prefix: string; preview: string } {
  const { business, people } = staffOf(ctx);
  const prefix = ctx.state.hrConsole.codePrefix[business.id] ?? "EMP";
  return { prefix, preview: `${prefix}${String(people.length + 1).padStart(3, "0")}` };
}

// The business's leave policies, from the one leave book, in the console's shape.
export function leavePolicies(ctx: Context) {
  const { business } = staffOf(ctx);
  return ctx.state.leave.policies
    .filter((p) => p.business_id === business.id)
    .map(({ leave_type, annual_days, carryover_days, requires_approval, approval_flow, is_active, notes }) => ({
      leave_type, annual_days, carryover_days, requires_approval, approval_flow, is_active, notes,
    }));
}

// The business's benefit plans and who is on them, as the HR workspace lists them.
export function workspaceBenefits(state: DemoState, businessId: string, nameOf: (id: string) => string | null) {
  const plans = state.staffRecords.plans.filter((p) => p.business_id === businessId);
  return {
    benefit_plans: plans.map(({ business_id: _b, ...p }) => ({ ...p })),
    benefit_enrollments: state.staffRecords.enrollments
      .filter((e) => e.business_id === businessId)
      .map(({ business_id: _b, ...e }) => ({ ...e, employee_name: nameOf(e.employee_id), benefit_plan_name: plans.find((p) => p.id === e.benefit_plan_id)?.name ?? null })),
  };
}

// Shifts, people and waiting leave per place of work, busiest first.
export function locationPerformance(
  shifts: ReadonlyArray<{ employee_id: string; location_label: string | null; status: string }>,
  leave: ReadonlyArray<{ employee_id: string; status: string }>,
) {
  const by = new Map<string, Array<{ employee_id: string }>>();
  for (const x of shifts) {
    if (x.status === "cancelled" || !x.location_label) continue;
    by.set(x.location_label, [...(by.get(x.location_label) ?? []), x]);
  }
  return [...by]
    .map(([location_label, rows]) => {
      const people = new Set(rows.map((r) => r.employee_id));
      return {
        location_label,
        scheduled_shift_count: rows.length,
        assigned_employee_count: people.size,
        pending_leave_request_count: leave.filter((l) => l.status.startsWith("pending") && people.has(l.employee_id)).length,
      };
    })
    .sort((a, b) => b.scheduled_shift_count - a.scheduled_shift_count || a.location_label.localeCompare(b.location_label));
}

export function consoleRecordLists(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const nameOf = (id: string | null) => people.find((e) => e.id === id)?.full_name ?? null;
  const documents = ctx.state.employeeJob.documents
    .filter((d) => d.business_id === business.id)
    .sort((a, b) => b.created_at.localeCompare(a.created_at))
    .map((d) => ({
      id: d.id, employee_id: d.employee_id, employee_name: nameOf(d.employee_id), title: d.title, file_name: d.file_name, document_type: d.document_type,
      created_at: d.created_at, requires_acknowledgement: d.requires_acknowledgement, acknowledgement_status: d.acknowledgement_status, note: d.note ?? null,
    }));
  const document_acknowledgements = documents
    .filter((d) => d.requires_acknowledgement)
    .map((d) => ({ document_id: d.id, employee_id: d.employee_id, status: d.acknowledgement_status ?? "pending" }));
  return { documents, document_acknowledgements };
}
