// The approval threads of the people and payroll pages as the collaboration
// page reads them: the open ones listed, each thread's tasks and comments,
// a comment added, a task resolved (leave requests and pay runs only).
import { ApiFail, bodyObject, ok, textField, type Context, type Route } from "../http.js";
import type { ApprovalThread } from "../seed-collaboration.js";
import { nextId, nowText, type DemoState } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";

const BASES: Array<[ApprovalThread["module_type"], string]> = [
  ["hr_leave", "/hr/leave-requests/:id/thread"],
  ["hr_shift_swap", "/hr/shift-swaps/:id/thread"],
  ["hr_attendance", "/hr/attendance-corrections/:id/thread"],
  ["payroll_run", "/payroll/runs/:id/thread"],
];
const RESOLVABLE = ["hr_leave", "payroll_run"];

function author(state: DemoState, id: string) {
  const u = state.users.find((x) => x.id === id) ?? state.collaboration.teammates.find((x) => x.id === id);
  return u ? { id: u.id, display_name: u.display_name, email: u.email } : null;
}

function threadOf(ctx: Context, type: ApprovalThread["module_type"]): ApprovalThread {
  const business = activeBusiness(ctx);
  const t = ctx.state.collaboration.approvalThreads.find((x) => x.business_id === business.id && x.module_type === type && x.record_id === ctx.params.id);
  if (!t) throw new ApiFail(404, "Approval thread not found.");
  return t;
}

function view(state: DemoState, t: ApprovalThread) {
  return { tasks: t.tasks, comments: t.comments.map((c) => ({ ...c, author: author(state, c.author) })) };
}

function list(ctx: Context) {
  const business = activeBusiness(ctx);
  return ok(
    ctx.state.collaboration.approvalThreads
      .filter((t) => t.business_id === business.id && t.tasks.some((k) => k.status === "open"))
      .map((t) => ({
        thread_id: t.thread_id, title: t.title, module_type: t.module_type, record_id: t.record_id,
        open_task_count: t.tasks.filter((k) => k.status === "open").length, comment_count: t.comments.length, created_at: t.created_at,
      })),
  );
}

export const approvalThreadRoutes: Route[] = [
  { method: "GET", pattern: "/collaborators/module-threads", handler: list },
  ...BASES.flatMap(([type, base]): Route[] => [
    { method: "GET", pattern: `${base}/comments`, handler: (ctx) => ok(view(ctx.state, threadOf(ctx, type))) },
    {
      method: "POST",
      pattern: `${base}/comments`,
      handler: (ctx) => {
        const me = signedIn(ctx);
        const t = threadOf(ctx, type);
        const body = (textField(bodyObject(ctx), "body") ?? "").trim();
        if (body.length < 2) throw new ApiFail(422, "Write a comment first.");
        const c = { id: nextId(ctx.state, "apc"), author: me.id, body, comment_type: "standard" as const, created_at: nowText(ctx.state) };
        t.comments.push(c);
        return ok({ ...c, author: author(ctx.state, me.id) }, 201);
      },
    },
    {
      method: "POST",
      pattern: `${base}/tasks/:task/resolve`,
      handler: (ctx) => {
        const t = threadOf(ctx, type);
        if (!RESOLVABLE.includes(type)) throw new ApiFail(409, "This approval is settled on its own page.");
        const k = t.tasks.find((x) => x.id === ctx.params.task);
        if (!k) throw new ApiFail(404, "Task not found.");
        if (k.status === "resolved") throw new ApiFail(409, "That task is already resolved.");
        k.status = "resolved";
        return ok(k);
      },
    },
  ]),
];
