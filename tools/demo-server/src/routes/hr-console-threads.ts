// The HR console's operations views: the discussion on a leave request (the
// same approval thread the collaboration page lists), a person's self-service
// view as they would see it, and shift coverage by location.
import { ApiFail, bodyObject, notFound, ok, textField, type Context, type Route } from "../http.js";
import type { ApprovalThread } from "../seed-collaboration.js";
import { nextId, nowText, type DemoState } from "../state.js";
import { signedIn } from "./common.js";
import { policyDays } from "../state/leave.js";
import { findEmployee, staffOf } from "../state/staff.js";

function leaveOf(ctx: Context) {
  const { business } = staffOf(ctx);
  const leave = ctx.state.leave.requests.find((l) => l.business_id === business.id && l.id === ctx.params.id);
  if (!leave) throw notFound("Leave request");
  return { business, leave };
}

function author(state: DemoState, id: string) {
  const u = state.users.find((x) => x.id === id) ?? state.collaboration.teammates.find((x) => x.id === id);
  return u ? { display_name: u.display_name, email: u.email } : { display_name: null, email: null };
}

function threadAnswer(state: DemoState, t: ApprovalThread | undefined) {
  return {
    comments: (t?.comments ?? []).map((c) => ({ id: c.id, author: author(state, c.author), body: c.body, comment_type: c.comment_type, created_at: c.created_at })),
  };
}

function findThread(ctx: Context, businessId: string, leaveId: string) {
  return ctx.state.collaboration.approvalThreads.find((t) => t.business_id === businessId && t.module_type === "hr_leave" && t.record_id === leaveId);
}

function getThread(ctx: Context) {
  const { business, leave } = leaveOf(ctx);
  return ok(threadAnswer(ctx.state, findThread(ctx, business.id, leave.id)));
}

// A comment on a leave request; its thread starts with the first one.
function addComment(ctx: Context) {
  const { business, leave } = leaveOf(ctx);
  const me = signedIn(ctx);
  const body = bodyObject(ctx);
  const text = (textField(body, "body") ?? "").trim();
  if (!text) throw new ApiFail(422, "Write a comment first.");
  if (text.length > 2000) throw new ApiFail(422, "A comment can be at most 2000 characters.");
  if (body.comment_type !== undefined && body.comment_type !== "standard") throw new ApiFail(422, "Only standard comments can be added here.");
  let thread = findThread(ctx, business.id, leave.id);
  if (!thread) {
    const name = staffOf(ctx).people.find((e) => e.id === leave.employee_id)?.full_name.split(" ")[0] ?? "Someone";
    thread = {
      thread_id: nextId(ctx.state, "apt"), business_id: business.id, title: `Leave request: ${name}, ${leave.days_requested} days`, module_type: "hr_leave",
      record_id: leave.id, created_at: nowText(ctx.state), tasks: [], comments: [],
    };
    ctx.state.collaboration.approvalThreads.push(thread);
  }
  thread.comments.push({ id: nextId(ctx.state, "apc"), author: me.id, body: text, comment_type: "standard", created_at: nowText(ctx.state) });
  return ok(threadAnswer(ctx.state, thread), 201);
}

// What the person sees in their own workspace: their job, leave left and the records kept on them.
function selfService(ctx: Context) {
  const { business, book } = staffOf(ctx);
  const e = findEmployee(ctx, ctx.params.id);
  const s = ctx.state;
  const year = s.now().toISOString().slice(0, 4);
  const mine = <R extends { business_id: string; employee_id: string | null }>(rows: R[]) => rows.filter((r) => r.business_id === business.id && r.employee_id === e.id);
  const approved = mine(s.leave.requests).filter((l) => l.status === "approved" && l.start_on.slice(0, 4) === year);
  const leave_balances = policyDays(s, business.id).map(([leave_type, annual_days]) => {
    const taken = approved.filter((l) => l.leave_type === leave_type).reduce((n, l) => n + l.days_requested, 0);
    return { leave_type, annual_days, available_days: annual_days - taken };
  });
  const plans = s.staffRecords.plans.filter((p) => p.business_id === business.id);
  return ok({
    employee: { id: e.id, full_name: e.full_name, role_title: e.role_title, department_name: book.departments.find((d) => d.id === e.department_id)?.name ?? null },
    leave_balances,
    benefit_enrollments: mine(s.staffRecords.enrollments).map((x) => ({ id: x.id, benefit_plan_name: plans.find((p) => p.id === x.benefit_plan_id)?.name ?? null, status: x.status })),
    performance_reviews: mine(s.employeeFiles.reviews).map((r) => ({ id: r.id, status: r.status })),
    documents: mine(s.employeeJob.documents).map((d) => ({ id: d.id, title: d.title })),
    checklist_items: mine(s.peopleToday.checklist).map((c) => ({ id: c.id, title: c.title, status: c.status === "completed" ? "completed" : "pending" })),
  });
}

export const hrConsoleThreadRoutes: Route[] = [
  { method: "GET", pattern: "/hr/leave/:id/thread", handler: getThread },
  { method: "POST", pattern: "/hr/leave/:id/thread/comments", handler: addComment },
  { method: "GET", pattern: "/hr/employees/:id/self-service", handler: selfService },
];
