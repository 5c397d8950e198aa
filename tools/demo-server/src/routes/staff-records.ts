// The people pages that keep one kind of record across all staff: every
// licence with its expiry summary, and the conduct records.
import { invalid, ok, type Route } from "../http.js";
import { activeBusiness } from "./common.js";
import { CASE_KINDS, credentialRecord, LICENCE_TYPES } from "./employee-file.js";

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
          employee_name: files.people.find((p) => p.id === c.employee_id)?.employee_name ?? null,
          site_name: ctx.state.staffRecords.sites.find((s) => s.id === c.site_id)?.name ?? null,
        }));
      return ok({
        open_count: mine.filter((c) => c.status === "open").length,
        kinds: Object.entries(CASE_KINDS).map(([value, label]) => ({ value, label })),
        cases,
      });
    },
  },
  {
    method: "GET",
    pattern: "/hr/sites",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      return ok({ sites: ctx.state.staffRecords.sites.filter((s) => s.business_id === business.id).map(({ id, name }) => ({ id, name })) });
    },
  },
];
