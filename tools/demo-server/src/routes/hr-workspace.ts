// The HR workspace: one answer with the counts and lists HR home reads — the
// staff sheet's people, leave,
// corrections, swaps, joining steps, assets and reviews.
import { markedIn } from "../seed-rota.js";
import { ApiFail, bodyObject, ok, type Context, type Route } from "../http.js";
import { nextId } from "../state.js";
import { policyDays } from "../state/leave.js";
import { employeeAnswer, findEmployee, staffOf } from "../state/staff.js";
import { consoleRecordLists, leavePolicies, locationPerformance, nextCode, workspaceBenefits } from "../state/hr-console.js";

const dayOf = (d: Date) => d.toISOString().slice(0, 10);

function workspace(ctx: Context) {
  const { business, book, people } = staffOf(ctx);
  const s = ctx.state;
  const records = consoleRecordLists(ctx);
  const today = dayOf(s.now());
  const mine = <R extends { business_id: string }>(rows: R[]) => rows.filter((r) => r.business_id === business.id);
  const nameOf = (id: string | null) => people.find((e) => e.id === id)?.full_name ?? null;
  const benefits = workspaceBenefits(s, business.id, nameOf);
  const active = people.filter((e) => e.employment_status !== "terminated" && e.is_active);
  const leave_requests = mine(s.leave.requests).map((l) => ({
    id: l.id, employee_id: l.employee_id, employee_name: nameOf(l.employee_id), leave_type: l.leave_type,
    start_on: `${l.start_on}T00:00:00Z`, end_on: `${l.end_on}T00:00:00Z`, days_requested: l.days_requested, reason: l.reason, status: l.status, created_at: l.created_at,
  }));
  const approved = leave_requests.filter((l) => l.status === "approved");
  const leave_balances = active.flatMap((e) =>
    policyDays(s, business.id).map(([leave_type, annual_days]) => {
      const taken = approved.filter((l) => l.employee_id === e.id && l.leave_type === leave_type && l.start_on.slice(0, 4) === today.slice(0, 4)).reduce((n, l) => n + l.days_requested, 0);
      return { employee_id: e.id, employee_name: e.full_name, leave_type, annual_days, approved_days: taken, available_days: annual_days - taken };
    }),
  );
  const attendance_correction_requests = mine(s.peopleToday.corrections).map((c) => ({
    id: c.id, employee_id: c.employee_id, employee_name: nameOf(c.employee_id), requested_status: c.requested_status, reason: c.reason, status: c.status, created_at: c.created_at,
  }));
  const shift_swap_requests = mine(s.peopleToday.swaps).map((w) => ({
    id: w.id, employee_id: w.employee_id, employee_name: nameOf(w.employee_id), target_employee_id: w.cover_employee_id, target_employee_name: nameOf(w.cover_employee_id),
    shift_label: "Day shift", shift_date: null, reason: w.reason, status: w.status, created_at: null,
  }));
  const checklist_items = mine(s.peopleToday.checklist).map((c) => ({
    id: c.id, employee_id: c.employee_id, employee_name: nameOf(c.employee_id), checklist_type: c.checklist_type, title: c.title,
    status: c.status === "completed" ? "completed" : "pending", due_at: c.due_date ? `${c.due_date}T09:00:00Z` : null,
  }));
  const present = markedIn(s.rota, business.id, today).filter((id) => active.some((e) => e.id === id));
  const attendance_records = present.map((id) => ({ id: `att-${today}-${id}`, employee_id: id, employee_name: nameOf(id), attendance_date: `${today}T00:00:00Z`, status: "present" }));
  const asset_assignments = mine(s.employeeFiles.assets).map((a) => ({
    id: a.id, employee_id: a.employee_id, employee_name: nameOf(a.employee_id), asset_label: a.asset_label, serial_number: a.serial_number, status: a.status,
    asset_type: a.asset_type, issued_on: a.issued_on, due_back_on: a.due_back_on, returned_on: a.returned_on,
  }));
  const performance_reviews = mine(s.employeeFiles.reviews).map((r) => ({ id: r.id, employee_id: r.employee_id, status: r.status, overall_rating: r.overall_rating }));
  const shift_schedules = mine(s.rota.shifts).map((x) => ({
    id: x.id, employee_id: x.employee_id, employee_name: nameOf(x.employee_id), department_id: people.find((e) => e.id === x.employee_id)?.department_id ?? null,
    shift_date: x.shift_date, start_at: x.start_at, end_at: x.end_at, shift_label: x.shift_label, location_label: x.location_label, status: x.status,
  }));
  const departments = book.departments.filter((d) => d.business_id === business.id);
  const job_roles = book.jobRoles.filter((r) => r.business_id === business.id);
  const pending = (rows: Array<{ status: string }>) => rows.filter((r) => r.status.startsWith("pending")).length;
  const employees = people.map((e) => ({
    ...employeeAnswer(book, e),
    employee_id: undefined,
    employee_name: undefined,
    id: e.id,
    full_name: e.full_name,
    employment_status: e.employment_status === "terminated" ? "offboarded" : e.employment_status,
    offboarding_started_at: e.employment_status === "offboarding" ? `${today}T00:00:00Z` : null,
    offboarded_at: e.employment_status === "terminated" ? e.last_paid_at : null,
    probation_end_at: e.probation_end_date,
    payment_method: e.mobile_money_number ? "mobile_money" : null,
    payment_account_label: e.mobile_money_number,
  }));
  return {
    summary: {
      active_employee_count: active.length,
      active_department_count: departments.filter((d) => d.is_active).length,
      active_job_role_count: job_roles.filter((r) => r.is_active).length,
      pending_leave_request_count: pending(leave_requests),
      approved_leave_days: approved.reduce((n, l) => n + l.days_requested, 0),
      today_present_count: present.length,
      scheduled_shift_count: shift_schedules.filter((x) => x.status === "scheduled" && x.shift_date.slice(0, 10) === today).length,
      pending_checklist_count: checklist_items.filter((c) => c.status === "pending").length,
      document_count: records.documents.length,
      active_benefit_enrollment_count: benefits.benefit_enrollments.filter((e) => e.status === "active").length,
      completed_review_count: performance_reviews.filter((r) => r.status === "completed").length,
      offboarding_employee_count: people.filter((e) => e.employment_status === "offboarding").length,
      pending_attendance_correction_count: pending(attendance_correction_requests),
      pending_shift_swap_count: pending(shift_swap_requests),
    },
    settings: { employee_code_prefix: nextCode(ctx).prefix, next_employee_code_preview: nextCode(ctx).preview },
    departments: departments.map(({ id, name, description, is_active }) => ({ id, name, description, is_active })),
    job_roles: job_roles.map(({ id, title, description, is_active }) => ({ id, title, description, is_active })),
    employees,
    leave_policies: leavePolicies(ctx),
    leave_balances,
    leave_requests,
    attendance_correction_requests,
    checklist_items,
    documents: records.documents,
    document_acknowledgements: records.document_acknowledgements,
    attendance_records,
    shift_schedules,
    shift_swap_requests,
    ...benefits,
    asset_assignments,
    performance_reviews,
    location_performance: locationPerformance(shift_schedules, leave_requests),
  };
}

// A joining or leaving step added by hand to one person.
function addStep(ctx: Context) {
  const { business } = staffOf(ctx);
  const body = bodyObject(ctx);
  const person = findEmployee(ctx, typeof body.employee_id === "string" ? body.employee_id : undefined);
  const type = body.checklist_type ?? "onboarding";
  if (type !== "onboarding" && type !== "offboarding") throw new ApiFail(422, "Onboarding or offboarding.");
  const title = typeof body.title === "string" ? body.title.trim() : "";
  if (title.length < 2) throw new ApiFail(422, "Give the task a title.");
  if (title.length > 200) throw new ApiFail(422, "A title can be at most 200 characters.");
  const due = typeof body.due_at === "string" && /^\d{4}-\d{2}-\d{2}/.test(body.due_at) ? body.due_at.slice(0, 10) : null;
  const step = { id: nextId(ctx.state, "ck"), business_id: business.id, employee_id: person.id, title, checklist_type: type as "onboarding" | "offboarding", due_date: due, status: "open" as const };
  ctx.state.peopleToday.checklist.push(step);
  return ok({ id: step.id, employee_id: person.id, checklist_type: type, title, status: "pending", due_at: due ? `${due}T09:00:00Z` : null }, 201);
}

export const hrWorkspaceRoutes: Route[] = [
  { method: "GET", pattern: "/hr/workspace", handler: (ctx) => ok(workspace(ctx)) },
  { method: "POST", pattern: "/hr/checklist-items", handler: addStep },
];
