// Export jobs (the file made at once and kept) and the weekly summary's share link.
import { randomBytes } from "node:crypto";
import { invalid, ok, type Context, type Reply } from "../http.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import type { ExportJob } from "../seed-exports.js";
import { buildExportFile, type ExportRequest } from "./export-files.js";

export const SHARE_HOURS = [1, 24, 48, 168];

export function prepareJob(state: DemoState, b: Business, r: ExportRequest): ExportJob {
  const file = buildExportFile(state, b, r);
  const job: ExportJob = {
    id: nextId(state, "exp"),
    business_id: b.id,
    export_type: r.export_type,
    status: "completed",
    filename: file.filename,
    created_at: nowText(state),
    row_count: file.row_count,
    filters: file.filters,
    content_type: file.content_type,
    content: file.content,
  };
  state.exports.jobs.push(job);
  return job;
}

// The read-only weekly summary link; the one share-link route hands this
// scope over.
export function weeklySummaryLink(ctx: Context, b: Business, body: Record<string, unknown>): Reply {
  const hours = body.expires_in_hours;
  if (typeof hours !== "number" || !SHARE_HOURS.includes(hours)) throw invalid([["body", "expires_in_hours"], "Input should be 1, 24, 48 or 168"]);
  const token = randomBytes(12).toString("hex");
  const expires = new Date(ctx.state.now().getTime() + hours * 3_600_000).toISOString();
  ctx.state.exports.share_links.push({ token, business_id: b.id, scope: "weekly_summary", expires_at: expires });
  return ok({ url: `https://share.demo.vek.test/w/${token}`, expires_at: expires, scope: "weekly_summary" }, 201);
}
