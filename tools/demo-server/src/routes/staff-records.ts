// The people pages that keep one kind of record across all staff: every
// licence with its expiry summary, the conduct records (naming the sites of
// the sites module) and the business's own letter templates.
import { ApiFail, bodyObject, invalid, noContent, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextId } from "../state.js";
import { BUILT_IN_TEMPLATES, type TemplateRecord } from "../seed-employee-file.js";
import { activeBusiness } from "./common.js";
import { CASE_KINDS, credentialRecord, LICENCE_TYPES, nameOf } from "../state/people-files.js";
import { LETTER_KINDS } from "../state/letters.js";

// A template's words as sent: a known kind, a title and the words.
function templateFields(ctx: Context) {
  const body = bodyObject(ctx);
  const kind = textField(body, "kind") ?? "";
  if (!(kind in LETTER_KINDS)) throw invalid([["body", "kind"], "Unknown kind of letter."]);
  const title = (textField(body, "title") ?? "").trim();
  if (!title) throw invalid([["body", "title"], "Give the template a title."]);
  const words = textField(body, "body") ?? "";
  if (!words.trim()) throw invalid([["body", "body"], "Write the letter's words."]);
  return { kind, title, body: words, requires_signature: body.requires_signature !== false, raw: body };
}

function ownTemplate(ctx: Context): TemplateRecord {
  const business = activeBusiness(ctx);
  const t = ctx.state.employeeFiles.templates.find((r) => r.business_id === business.id && r.ref === ctx.params.ref);
  if (!t) throw notFound("Template");
  return t;
}

export const staffRecordRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/credentials",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const credentials = ctx.state.employeeFiles.credentials
        .filter((c) => c.business_id === business.id)
        .map((c) => credentialRecord(ctx.state, c))
        .sort((a, b) => (a.days_left ?? 1e9) - (b.days_left ?? 1e9));
      const within = (n: number) => credentials.filter((c) => c.days_left !== null && c.days_left >= 0 && c.days_left <= n).length;
      return ok({
        credentials,
        summary: { expired: credentials.filter((c) => c.state === "expired").length, within_7: within(7), within_30: within(30), within_60: within(60) },
        types: Object.entries(LICENCE_TYPES).map(([value, label]) => ({ value, label })),
      });
    },
  },
  {
    method: "GET",
    pattern: "/hr/cases",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const status = ctx.query.get("status");
      if (status !== null && status !== "open" && status !== "closed") throw invalid([["query", "status"], "Input should be 'open' or 'closed'"]);
      const files = ctx.state.employeeFiles;
      const mine = files.cases.filter((c) => c.business_id === business.id);
      const cases = mine
        .filter((c) => status === null || c.status === status)
        .sort((a, b) => b.occurred_on.localeCompare(a.occurred_on))
        .map((c) => ({
          ...c,
          kind_label: CASE_KINDS[c.kind] ?? c.kind,
          employee_name: nameOf(ctx.state, c.employee_id),
          site_name: ctx.state.sites.sites.find((s) => s.id === c.site_id)?.name ?? null,
        }));
      return ok({
        open_count: mine.filter((c) => c.status === "open").length,
        kinds: Object.entries(CASE_KINDS).map(([value, label]) => ({ value, label })),
        cases,
      });
    },
  },
  {
    method: "POST",
    pattern: "/hr/letter-templates",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const { raw, ...fields } = templateFields(ctx);
      const key = textField(raw, "builtin_key", { optional: true }) || null;
      if (key !== null && !BUILT_IN_TEMPLATES.some((t) => t.builtin_key === key)) throw invalid([["body", "builtin_key"], "There is no such built-in letter."]);
      const own = ctx.state.employeeFiles.templates;
      if (key !== null && own.some((t) => t.business_id === business.id && t.builtin_key === key)) throw new ApiFail(409, "You already have your own version of that letter.");
      const rec: TemplateRecord = { ref: nextId(ctx.state, "tpl"), business_id: business.id, builtin_key: key, ...fields };
      own.push(rec);
      return ok({ ...rec, source: "yours" }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/letter-templates/:ref",
    handler: (ctx) => {
      const t = ownTemplate(ctx);
      const { raw: _raw, ...fields } = templateFields(ctx);
      Object.assign(t, fields);
      return ok({ ...t, source: "yours" });
    },
  },
  {
    method: "DELETE",
    pattern: "/hr/letter-templates/:ref",
    handler: (ctx) => {
      const t = ownTemplate(ctx);
      const list = ctx.state.employeeFiles.templates;
      list.splice(list.indexOf(t), 1);
      return noContent();
    },
  },
];
