// One person's file: the record and everything kept about them, probation,
// staff-app access, checklist, kit, licences and conduct records.
import { ApiFail, bodyObject, intField, invalid, noContent, notFound, ok, textField, type Route } from "../http.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import { type CredentialRecord, type FilePerson } from "../seed-employee-file.js";
import { CASE_KINDS, credentialRecord, LICENCE_TYPES, today } from "../state/people-files.js";
import { activeBusiness } from "./common.js";
import { leaveDayField, leaveDaysOf, newRequestStatus, policyDays } from "../state/leave.js";
import { CHANGE_TYPES, fileJobParts } from "../state/employee-job.js";
import { dayField, personOf, trimmedOrNull } from "../state/employee-file.js";

export const KIT_TYPES = [
  "uniform", "radio", "baton", "torch", "boots", "raincoat", "id_badge", "vest", "firearm", "handcuffs", "whistle", "helmet", "key", "phone", "sim_card",
  "access_card", "laptop", "tablet", "vehicle", "other",
];
export const LEAVE_TYPES = ["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"];

const DAY_AT = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z$/;


function leaveOf(state: DemoState, p: FilePerson) {
  const year = today(state).slice(0, 4);
  const requests = state.leave.requests
    .filter((l) => l.business_id === p.business_id && l.employee_id === p.id)
    .sort((a, b) => b.start_on.localeCompare(a.start_on))
    .map((l) => ({ ...l, start_on: `${l.start_on}T00:00:00Z`, end_on: `${l.end_on}T00:00:00Z` }));
  const taken = (type: string) => requests.filter((r) => r.leave_type === type && r.status === "approved" && r.start_on.startsWith(year)).reduce((n, r) => n + r.days_requested, 0);
  return {
    year: Number(year),
    balances: policyDays(state, p.business_id).map(([leave_type, annual_days]) => ({ leave_type, annual_days, carryover_days: 0, available_days: annual_days - taken(leave_type) })),
    requests: requests.map(({ id, leave_type, start_on, end_on, days_requested, status }) => ({ id, leave_type, start_on, end_on, days_requested, status })),
  };
}

function fileOf(state: DemoState, business: Business, p: FilePerson) {
  const book = state.employeeFiles;
  const mine = <T extends { employee_id: string | null; business_id: string }>(list: T[]) => list.filter((r) => r.business_id === business.id && r.employee_id === p.id);
  const staff = state.staff.employees.filter((o) => o.business_id === business.id);
  const manager = staff.find((o) => o.id === p.manager_employee_id) ?? null;
  const { personal, loans_outstanding_minor: _loans, access, id, ...rest } = p;
  const job = fileJobParts(state, business, id);
  return {
    employee: { ...rest, ...personal, employee_id: id, manager_employee_name: manager?.full_name ?? null, ...job.ids, preboarding_done_at: null },
    departments: job.departments,
    job_roles: job.job_roles,
    managers: staff.filter((o) => o.is_active && o.id !== p.id).map((o) => ({ employee_id: o.id, employee_name: o.full_name, role_title: o.role_title })),
    branches: job.branches,
    direct_reports: staff.filter((o) => o.is_active && o.manager_employee_id === p.id).length,
    checklist: mine(state.peopleToday.checklist).map(({ id: itemId, title, status, checklist_type }) => ({ id: itemId, title, status, checklist_type })),
    custom_fields: job.custom_fields,
    custom_values: job.custom_values,
    access,
    leave: leaveOf(state, p),
    attendance: { summary: {}, records: [] },
    upcoming_shifts: [],
    documents: job.documents,
    assets: mine(book.assets),
    reviews: mine(book.reviews).sort((a, b) => b.period_end.localeCompare(a.period_end)),
    pay: [],
    credentials: mine(book.credentials).map((c) => credentialRecord(state, c)),
    cases: mine(book.cases).map((c) => ({ ...c, kind_label: CASE_KINDS[c.kind] ?? c.kind, employee_name: p.employee_name })),
  };
}

function accessWrite(to: "active" | "suspended" | "revoked"): Route["handler"] {
  return (ctx) => {
    const { extras } = personOf(ctx, ctx.params.id);
    if (!extras.access || extras.access.status === "revoked") throw new ApiFail(409, "They have no staff app access.");
    extras.access.status = to;
    return ok(extras.access);
  };
}

interface TimelineEvent {
  kind: string;
  at: string;
  future: boolean;
  title: string;
  detail: string | null;
  ref: string | null;
}

// Their working life from the records kept about them, newest first.
export function timelineOf(state: DemoState, p: FilePerson): TimelineEvent[] {
  const book = state.employeeFiles;
  const now = nowText(state);
  const ev = (kind: string, at: string | null, title: string, detail: string | null = null, ref: string | null = null): TimelineEvent[] =>
    at ? [{ kind, at, future: at > now, title, detail, ref }] : [];
  const out: TimelineEvent[] = [...ev("joined", p.hire_date, "Joined", p.role_title)];
  for (const l of book.letters.filter((r) => r.employee_id === p.id)) {
    out.push(...ev("letter", l.issued_at, `Letter: ${l.title}`, l.issued_by_name, l.id), ...ev("signed", l.signed_at, `Signed: ${l.title}`, null, l.id));
  }
  for (const a of book.assets.filter((r) => r.employee_id === p.id)) {
    out.push(...ev("asset", a.issued_on, `${a.asset_label} issued`, a.serial_number, a.id), ...ev("asset", a.returned_on, `${a.asset_label} returned`, a.return_note, a.id));
  }
  for (const c of book.credentials.filter((r) => r.employee_id === p.id)) {
    out.push(...ev("credential", c.expires_on, `${LICENCE_TYPES[c.credential_type] ?? c.credential_type} runs out`, c.number, c.id));
  }
  for (const c of book.cases.filter((r) => r.employee_id === p.id)) out.push(...ev("case", c.occurred_on, `${CASE_KINDS[c.kind] ?? c.kind}: ${c.title}`, c.outcome, c.id));
  for (const c of state.employeeJob.changes.filter((r) => r.employee_id === p.id && r.status !== "cancelled")) {
    out.push(...ev("change", c.effective_on, CHANGE_TYPES.find((t) => t.value === c.change_type)?.label ?? c.change_type, c.reason, c.id));
  }
  for (const d of state.employeeJob.documents.filter((r) => r.employee_id === p.id)) out.push(...ev("document", d.created_at, d.title, null, d.id));
  for (const s of book.separations.filter((r) => r.employee_id === p.id && r.status !== "cancelled")) {
    out.push(...ev(s.status === "completed" ? "left" : "leaving", s.last_day, s.status === "completed" ? "Left" : "Last day", s.reason, s.id));
  }
  return out.sort((a, b) => b.at.localeCompare(a.at));
}

export const employeeFileRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/employees/:id/timeline",
    handler: (ctx) => ok({ events: timelineOf(ctx.state, personOf(ctx, ctx.params.id).person) }),
  },
  {
    method: "GET",
    pattern: "/hr/employees/:id/file",
    handler: (ctx) => {
      const { business, person } = personOf(ctx, ctx.params.id);
      return ok(fileOf(ctx.state, business, person));
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/confirm-probation",
    handler: (ctx) => {
      const { employee } = personOf(ctx, ctx.params.id);
      if (!employee.is_active) throw new ApiFail(409, "They have left.");
      if (employee.confirmation_status !== "probation" && employee.confirmation_status !== "extended") throw new ApiFail(409, "They are not on probation.");
      employee.confirmation_status = "confirmed";
      employee.probation_end_date = `${today(ctx.state)}T00:00:00Z`;
      return ok({ employee_id: employee.id, confirmation_status: employee.confirmation_status });
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/preboarding",
    handler: (ctx) => {
      const { business, person, extras } = personOf(ctx, ctx.params.id);
      extras.preboarding_sent_at = nowText(ctx.state);
      const digits = (person.phone ?? "").replace(/\D/g, "").replace(/^0/, business.country_code === "KE" ? "254" : "256");
      const text = `Hello ${person.employee_name}, please fill in your details for ${business.name} before your first day.`;
      return ok({ whatsapp_url: `https://wa.me/${digits}?text=${encodeURIComponent(text)}`, preboarding_sent_at: extras.preboarding_sent_at });
    },
  },
  { method: "POST", pattern: "/hr/employees/:id/access/reactivate", handler: accessWrite("active") },
  { method: "POST", pattern: "/hr/employees/:id/access/suspend", handler: accessWrite("suspended") },
  { method: "POST", pattern: "/hr/employees/:id/access/revoke", handler: accessWrite("revoked") },
  {
    method: "POST",
    pattern: "/hr/asset-assignments",
    handler: (ctx) => {
      const body = bodyObject(ctx);
      const { business, person } = personOf(ctx, textField(body, "employee_id") ?? undefined);
      const label = (textField(body, "asset_label") ?? "").trim();
      if (label.length < 2) throw invalid([["body", "asset_label"], "Say what it is."]);
      const type = (textField(body, "asset_type", { optional: true }) ?? "").trim();
      if (type === "" || type.length > 60) throw invalid([["body", "asset_type"], "Say what kind of asset it is."]);
      const rec = {
        id: nextId(ctx.state, "ast"), business_id: business.id, employee_id: person.id, asset_label: label, asset_type: type,
        serial_number: trimmedOrNull(body, "serial_number"), issued_on: dayField(body, "issued_on", true) ?? `${today(ctx.state)}T00:00:00Z`, returned_on: null,
        due_back_on: dayField(body, "due_back_on", true), status: "issued" as const, return_note: null, issue_note: trimmedOrNull(body, "note"),
      };
      ctx.state.employeeFiles.assets.push(rec);
      return ok(rec, 201);
    },
  },
  {
    method: "POST",
    pattern: "/hr/asset-assignments/:id/return",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const a = ctx.state.employeeFiles.assets.find((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (!a) throw notFound("Kit item");
      if (a.status === "returned") throw new ApiFail(409, "That is already back in.");
      a.status = "returned";
      a.returned_on = `${today(ctx.state)}T00:00:00Z`;
      a.return_note = trimmedOrNull(bodyObject(ctx), "return_note");
      return ok(a);
    },
  },
  {
    method: "POST",
    pattern: "/hr/credentials",
    handler: (ctx) => {
      const body = bodyObject(ctx);
      const { business, person } = personOf(ctx, textField(body, "employee_id") ?? undefined);
      const type = textField(body, "credential_type") ?? "";
      if (!(type in LICENCE_TYPES)) throw invalid([["body", "credential_type"], "Unknown kind of licence."]);
      const rec: CredentialRecord = {
        id: nextId(ctx.state, "cred"), business_id: business.id, employee_id: person.id, credential_type: type, title: trimmedOrNull(body, "title"),
        number: trimmedOrNull(body, "number"), issuer: trimmedOrNull(body, "issuer"), issued_on: dayField(body, "issued_on", true), expires_on: dayField(body, "expires_on", true),
      };
      ctx.state.employeeFiles.credentials.push(rec);
      return ok(credentialRecord(ctx.state, rec), 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/credentials/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const c = ctx.state.employeeFiles.credentials.find((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (!c) throw notFound("Licence");
      const body = bodyObject(ctx);
      c.expires_on = dayField(body, "expires_on");
      if (body.issued_on !== undefined) c.issued_on = dayField(body, "issued_on", true);
      if (body.number !== undefined) c.number = trimmedOrNull(body, "number");
      return ok(credentialRecord(ctx.state, c));
    },
  },
  {
    method: "POST",
    pattern: "/hr/leave-requests",
    handler: (ctx) => {
      const body = bodyObject(ctx);
      const { business, person } = personOf(ctx, textField(body, "employee_id") ?? undefined);
      const type = textField(body, "leave_type") ?? "";
      if (!LEAVE_TYPES.includes(type)) throw invalid([["body", "leave_type"], "Unknown kind of leave."]);
      const start_on = leaveDayField(body, "start_on");
      const end_on = leaveDayField(body, "end_on");
      if (end_on < start_on) throw invalid([["body", "end_on"], "The leave ends before it starts."]);
      const given = intField(body, "days_requested", { optional: true, min: 1 });
      const rec = {
        id: `lv-new-${nextId(ctx.state, "lv")}`, business_id: business.id, employee_id: person.id, leave_type: type, start_on: start_on.slice(0, 10), end_on: end_on.slice(0, 10),
        days_requested: given ?? leaveDaysOf(ctx.state, business, start_on.slice(0, 10), end_on.slice(0, 10), type).days, status: newRequestStatus(ctx.state, business, type), reason: trimmedOrNull(body, "reason"), response_note: null, created_at: nowText(ctx.state), decided_at: null,
      };
      ctx.state.leave.requests.push(rec);
      const { response_note: _note, created_at: _made, decided_at: _decided, ...answer } = rec;
      return ok({ ...answer, start_on, end_on }, 201);
    },
  },
  {
    method: "POST",
    pattern: "/hr/performance-reviews",
    handler: (ctx) => {
      const body = bodyObject(ctx);
      const { business, person } = personOf(ctx, textField(body, "employee_id") ?? undefined);
      const rating = intField(body, "overall_rating", { optional: true, min: 1 });
      if (rating !== null && rating > 5) throw invalid([["body", "overall_rating"], "Input should be less than or equal to 5"]);
      const strengths = trimmedOrNull(body, "strengths");
      const status = textField(body, "status", { optional: true }) ?? "completed";
      if (!["draft", "shared", "completed"].includes(status)) throw invalid([["body", "status"], "Input should be 'draft', 'shared' or 'completed'"]);
      // a draft may start empty; a finished review says something
      if (status === "completed" && rating === null && !strengths) throw invalid([["body", "overall_rating"], "Give a rating or say what they do well."]);
      const reviewer = textField(body, "reviewer_employee_id", { optional: true });
      if (reviewer) personOf(ctx, reviewer);
      const at = nowText(ctx.state);
      const rec = {
        id: nextId(ctx.state, "rev"), business_id: business.id, employee_id: person.id, status, overall_rating: rating, strengths,
        improvement_areas: trimmedOrNull(body, "improvement_areas"), period_end: textField(body, "period_end", { optional: true }) ?? at, created_at: at,
        reviewer_employee_id: reviewer ?? null, period_start: textField(body, "period_start", { optional: true }) ?? null, note: trimmedOrNull(body, "note"),
      };
      ctx.state.employeeFiles.reviews.push(rec);
      return ok(rec, 201);
    },
  },
  {
    method: "DELETE",
    pattern: "/hr/credentials/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const list = ctx.state.employeeFiles.credentials;
      const at = list.findIndex((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (at < 0) throw notFound("Licence");
      list.splice(at, 1);
      return noContent();
    },
  },
  {
    method: "POST",
    pattern: "/hr/cases",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const body = bodyObject(ctx);
      const kind = textField(body, "kind") ?? "";
      if (!(kind in CASE_KINDS)) throw invalid([["body", "kind"], "Unknown kind of record."]);
      const title = (textField(body, "title") ?? "").trim();
      if (title.length < 2) throw invalid([["body", "title"], "Say briefly what happened."]);
      const employeeId = textField(body, "employee_id", { optional: true });
      if (!employeeId && kind !== "incident") throw invalid([["body", "employee_id"], "Say who it is about."]);
      if (employeeId) personOf(ctx, employeeId);
      const occurred = textField(body, "occurred_on") ?? "";
      if (!DAY_AT.test(occurred)) throw invalid([["body", "occurred_on"], "Input should be a valid datetime"]);
      const rec = {
        id: nextId(ctx.state, "case"), business_id: business.id, employee_id: employeeId || null, kind, title, occurred_on: occurred,
        site_id: textField(body, "site_id", { optional: true }), details: trimmedOrNull(body, "details"), outcome: null, status: "open" as const,
      };
      ctx.state.employeeFiles.cases.push(rec);
      return ok({ ...rec, kind_label: CASE_KINDS[kind] }, 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/cases/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const c = ctx.state.employeeFiles.cases.find((r) => r.business_id === business.id && r.id === ctx.params.id);
      if (!c) throw notFound("Record");
      const body = bodyObject(ctx);
      const status = textField(body, "status");
      if (status === "closed") {
        const outcome = (textField(body, "outcome") ?? "").trim();
        if (outcome.length < 2) throw invalid([["body", "outcome"], "Say what came of it."]);
        c.outcome = outcome;
        c.status = "closed";
      } else if (status === "open") c.status = "open";
      else throw invalid([["body", "status"], "Input should be 'open' or 'closed'"]);
      return ok({ ...c, kind_label: CASE_KINDS[c.kind] });
    },
  },
];
