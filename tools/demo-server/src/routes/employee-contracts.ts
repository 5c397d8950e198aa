// Employment contracts on a person's file: the one in force, renewals and
// replacements (the old one kept), and ending one.
import { ApiFail, bodyObject, intField, invalid, notFound, ok, textField, type Route } from "../http.js";
import { nextId } from "../state.js";
import type { ContractRecord } from "../seed-employee-file.js";
import { activeBusiness } from "./common.js";
import { contractRecord, CONTRACT_TYPES } from "../state/people-files.js";
import { dayField, personOf, trimmedOrNull } from "../state/employee-file.js";

export const employeeContractRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/employees/:id/contracts",
    handler: (ctx) => {
      const { person } = personOf(ctx, ctx.params.id);
      const contracts = ctx.state.employeeFiles.contracts
        .filter((c) => c.employee_id === person.id)
        .sort((a, b) => b.start_on.localeCompare(a.start_on))
        .map((c) => contractRecord(ctx.state, c));
      return ok({ contracts, contract_types: Object.entries(CONTRACT_TYPES).map(([value, label]) => ({ value, label })) });
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/contracts",
    handler: (ctx) => {
      const { business, person } = personOf(ctx, ctx.params.id);
      const body = bodyObject(ctx);
      const type = textField(body, "contract_type") ?? "";
      if (!(type in CONTRACT_TYPES)) throw invalid([["body", "contract_type"], "Unknown kind of contract."]);
      const start_on = dayField(body, "start_on") as string;
      const end_on = dayField(body, "end_on", true);
      if (type === "fixed_term" && !end_on) throw invalid([["body", "end_on"], "A fixed-term contract needs its end date."]);
      if (end_on && end_on <= start_on) throw invalid([["body", "end_on"], "The contract ends before it starts."]);
      const list = ctx.state.employeeFiles.contracts;
      const renewFrom = textField(body, "renew_from", { optional: true });
      for (const c of list) {
        if (c.employee_id === person.id && c.status === "active") c.status = renewFrom && c.id === renewFrom ? "renewed" : "replaced";
      }
      const rec: ContractRecord = {
        id: nextId(ctx.state, "ctr"), business_id: business.id, employee_id: person.id, status: "active", contract_type: type, start_on, end_on,
        notice_days: intField(body, "notice_days", { optional: true, min: 0 }), hours_per_week: intField(body, "hours_per_week", { optional: true, min: 0 }),
        note: trimmedOrNull(body, "note"),
      };
      list.push(rec);
      return ok(contractRecord(ctx.state, rec), 201);
    },
  },
  {
    method: "POST",
    pattern: "/hr/contracts/:id/end",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const c = ctx.state.employeeFiles.contracts.find((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (!c) throw notFound("Contract");
      if (c.status !== "active") throw new ApiFail(409, "That contract is not in force.");
      c.status = "ended";
      return ok(contractRecord(ctx.state, c));
    },
  },
];
