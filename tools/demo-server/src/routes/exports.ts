// Export files: prepared jobs and their downloads, recurring deliveries, and
// the read-only weekly-summary link.
import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import { nextId, type Business, type DemoState } from "../state.js";
import { EXPORT_TYPES, type ExportJob, type ExportSchedule, type ExportType } from "../seed-exports.js";
import { type ExportRequest } from "../state/export-files.js";
import { activeBusiness } from "./common.js";
import { prepareJob } from "../state/exports.js";

export const RANGE_KEYS = ["7d", "30d", "90d", "ytd", "all"];
const REVIEW_STATES = ["confirmed", "corrected", "pending_review", "rejected"];
const CADENCES = ["daily", "weekly", "monthly"] as const;
export const NOT_READY_TEXT = "This export is not ready yet.";
export const EMAIL_NEEDED_TEXT = "Add the e-mail address the file goes to.";

function optionalText(body: Record<string, unknown>, key: string, allowed?: readonly string[]): string | null {
  const v = body[key];
  if (v === undefined || v === null || v === "") return null;
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  if (allowed && !allowed.includes(v)) throw invalid([["body", key], `Input should be ${allowed.map((a) => `'${a}'`).join(", ")}`]);
  return v;
}

function optionalTime(body: Record<string, unknown>, key: string): string | null {
  const v = optionalText(body, key);
  if (v !== null && Number.isNaN(Date.parse(v))) throw invalid([["body", key], "Input should be a valid datetime"]);
  return v;
}

// The body shared by jobs and schedules.
export function exportRequest(state: DemoState, b: Business, body: Record<string, unknown>): ExportRequest {
  const type = body.export_type;
  if (typeof type !== "string" || !(EXPORT_TYPES as readonly string[]).includes(type)) {
    throw invalid([["body", "export_type"], "Input should be one of the export types"]);
  }
  const range = body.range_key ?? "30d";
  if (typeof range !== "string" || !RANGE_KEYS.includes(range)) throw invalid([["body", "range_key"], `Input should be ${RANGE_KEYS.map((r) => `'${r}'`).join(", ")}`]);
  const limit = body.limit ?? 250;
  if (typeof limit !== "number" || !Number.isSafeInteger(limit) || limit < 1 || limit > 10_000) {
    throw invalid([["body", "limit"], "Input should be a whole number from 1 to 10000"]);
  }
  const account = optionalText(body, "money_location_id");
  if (account && !state.locations.some((l) => l.business_id === b.id && l.id === account)) throw notFound("Money location");
  const from = optionalTime(body, "date_from");
  const to = optionalTime(body, "date_to");
  if (from && to && Date.parse(from) > Date.parse(to)) throw invalid([["body", "date_to"], "The end date is before the start date."]);
  return {
    export_type: type as ExportType,
    range_key: range,
    review_status: optionalText(body, "review_status", REVIEW_STATES),
    transaction_type: optionalText(body, "transaction_type", ["income", "expense"]),
    money_location_id: account,
    supplier_name: optionalText(body, "supplier_name"),
    date_from: from,
    date_to: to,
    include_inactive: body.include_inactive === true,
    limit,
  };
}

const jobRecord = ({ business_id: _b, content: _c, content_type: _t, ...job }: ExportJob) => job;
const scheduleRecord = ({ business_id: _b, request: _r, ...s }: ExportSchedule) => s;

export function nextRun(cadence: ExportSchedule["cadence"], from: Date): string {
  const d = new Date(from);
  if (cadence === "daily") d.setUTCDate(d.getUTCDate() + 1);
  else if (cadence === "weekly") d.setUTCDate(d.getUTCDate() + 7);
  else d.setUTCMonth(d.getUTCMonth() + 1);
  d.setUTCHours(6, 0, 0, 0);
  return d.toISOString();
}

function findSchedule(ctx: Context, b: Business): ExportSchedule {
  const s = ctx.state.exports.schedules.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!s) throw notFound("Export schedule");
  return s;
}

const newestFirst = <T extends { created_at: string; id: string }>(a: T, b: T) => b.created_at.localeCompare(a.created_at) || b.id.localeCompare(a.id);

export const exportRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/exports/jobs",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(ctx.state.exports.jobs.filter((j) => j.business_id === b.id).sort(newestFirst).map(jobRecord));
    },
  },
  {
    method: "POST",
    pattern: "/exports/jobs",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(jobRecord(prepareJob(ctx.state, b, exportRequest(ctx.state, b, bodyObject(ctx)))), 201);
    },
  },
  {
    method: "GET",
    pattern: "/exports/jobs/:id/download",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const job = ctx.state.exports.jobs.find((j) => j.business_id === b.id && j.id === ctx.params.id);
      if (!job) throw notFound("Export");
      if (job.status !== "completed") throw new ApiFail(409, NOT_READY_TEXT);
      return { status: 200, raw: { contentType: job.content_type, text: job.content, filename: job.filename } };
    },
  },
  {
    method: "GET",
    pattern: "/exports/schedules",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      return ok(ctx.state.exports.schedules.filter((s) => s.business_id === b.id).map(scheduleRecord));
    },
  },
  {
    method: "POST",
    pattern: "/exports/schedules",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const request = exportRequest(ctx.state, b, body);
      const cadence = body.cadence;
      if (typeof cadence !== "string" || !(CADENCES as readonly string[]).includes(cadence)) throw invalid([["body", "cadence"], "Input should be 'daily', 'weekly' or 'monthly'"]);
      const channel = body.delivery_channel;
      if (channel !== "in_app" && channel !== "email") throw invalid([["body", "delivery_channel"], "Input should be 'in_app' or 'email'"]);
      const email = optionalText(body, "recipient_email");
      if (channel === "email" && email !== null && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) throw invalid([["body", "recipient_email"], "Enter a valid e-mail address."]);
      const label = optionalText(body, "label")?.trim();
      if (!label) throw invalid([["body", "label"], "Field required"]);
      if (label.length > 120) throw invalid([["body", "label"], "String should have at most 120 characters"]);
      const schedule: ExportSchedule = {
        id: nextId(ctx.state, "exs"),
        business_id: b.id,
        label,
        export_type: request.export_type,
        cadence: cadence as ExportSchedule["cadence"],
        delivery_channel: channel,
        recipient_email: channel === "email" ? email : null,
        next_run_at: nextRun(cadence as ExportSchedule["cadence"], ctx.state.now()),
        is_active: true,
        request: { ...request },
      };
      ctx.state.exports.schedules.push(schedule);
      return ok(scheduleRecord(schedule), 201);
    },
  },
  {
    method: "POST",
    pattern: "/exports/schedules/:id/toggle",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const s = findSchedule(ctx, b);
      const v = ctx.query.get("is_active");
      if (v !== "true" && v !== "false") throw invalid([["query", "is_active"], "Input should be a valid boolean"]);
      s.is_active = v === "true";
      return ok(scheduleRecord(s));
    },
  },
  {
    method: "POST",
    pattern: "/exports/schedules/:id/run",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const s = findSchedule(ctx, b);
      const job = prepareJob(ctx.state, b, exportRequest(ctx.state, b, s.request));
      s.next_run_at = nextRun(s.cadence, ctx.state.now());
      return ok(jobRecord(job), 201);
    },
  },
];
