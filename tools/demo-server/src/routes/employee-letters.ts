// Letters to staff: the templates (built in, or the business's own copy),
// filling one from a person's record, issuing, withdrawing and the PDF.
import { ApiFail, bodyObject, invalid, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextId, nowText, type Business, type DemoState } from "../state.js";
import { BUILT_IN_TEMPLATES, type FilePerson, type LetterRecord, type TemplateRecord } from "../seed-employee-file.js";
import { activeBusiness, formatMinor, signedIn } from "./common.js";
import { nameOf, today } from "../state/people-files.js";
import { personOf } from "../state/employee-file.js";
import { LETTER_KINDS } from "../state/letters.js";

export const RECORD_FIELDS: Array<{ name: string; label: string }> = [
  { name: "first_name", label: "First name" }, { name: "full_name", label: "Full name" }, { name: "employee_code", label: "Employee number" },
  { name: "role_title", label: "Job title" }, { name: "department_name", label: "Department" }, { name: "hire_date", label: "Date joined" },
  { name: "pay", label: "Pay" }, { name: "business_name", label: "Business name" }, { name: "today", label: "Today's date" }, { name: "last_day", label: "Last day" },
];
export const BLANKS_LEFT_TEXT = "Fill in every blank before the letter goes.";

const PLACEHOLDER = /\{\{\s*([a-z][a-z0-9_]*)\s*\}\}/g;

// The templates a business sees: its own, and each built-in it has not replaced.
export function templatesOf(state: DemoState, business: Business): Array<TemplateRecord & { source: "yours" | "built_in" }> {
  const own = state.employeeFiles.templates.filter((t) => t.business_id === business.id);
  const replaced = new Set(own.map((t) => t.builtin_key).filter((k): k is string => k !== null));
  return [
    ...own.map((t) => ({ ...t, source: "yours" as const })),
    ...BUILT_IN_TEMPLATES.filter((t) => !replaced.has(t.builtin_key ?? "")).map((t) => ({ ...t, source: "built_in" as const })),
  ];
}

const dayText = (iso: string | null) =>
  iso ? new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "long", year: "numeric", timeZone: "UTC" }).format(new Date(iso)) : null;

function recordValues(state: DemoState, business: Business, p: FilePerson): Record<string, string | null> {
  const exit = state.employeeFiles.separations.find((s) => s.employee_id === p.id && s.status !== "cancelled");
  return {
    first_name: p.employee_name.split(/\s+/)[0] ?? p.employee_name,
    full_name: p.employee_name,
    employee_code: p.employee_code,
    role_title: p.role_title,
    department_name: p.department_name,
    hire_date: dayText(p.hire_date),
    pay: p.default_amount_minor > 0 ? formatMinor(p.default_amount_minor, p.currency) : null,
    business_name: business.name,
    today: dayText(`${today(state)}T00:00:00Z`),
    last_day: dayText(exit?.last_day ?? null),
  };
}

const labelOf = (name: string) => {
  const known = RECORD_FIELDS.find((f) => f.name === name);
  if (known) return known.label;
  const words = name.replace(/_/g, " ");
  return words.charAt(0).toUpperCase() + words.slice(1);
};

// The template's words with what is known put in; anything not known stays in
// double braces and is listed as missing.
export function fillTemplate(body: string, known: Record<string, string | null>, given: Record<string, string>) {
  const missing: Array<{ name: string; label: string }> = [];
  const filled = body.replace(PLACEHOLDER, (whole, name: string) => {
    const value = given[name]?.trim() || known[name];
    if (value) return value;
    if (!missing.some((m) => m.name === name)) missing.push({ name, label: labelOf(name) });
    return whole;
  });
  return { body: filled, missing };
}

function letterRecord(state: DemoState, l: LetterRecord) {
  const { body: _body, ...rest } = l;
  return { ...rest, employee_name: nameOf(state, l.employee_id) };
}

function letterOf(ctx: Context): LetterRecord {
  const business = activeBusiness(ctx);
  const l = ctx.state.employeeFiles.letters.find((r) => r.business_id === business.id && r.id === ctx.params.id);
  if (!l) throw notFound("Letter");
  return l;
}

// A one-page PDF of the letter's lines (the text escaped for PDF strings).
export function letterPdf(l: LetterRecord): string {
  const esc = (s: string) => s.replace(/[\\()]/g, (c) => `\\${c}`).replace(/[^\x20-\x7e]/g, "?");
  const lines = [l.title, "", ...l.body.split("\n")];
  const text = lines.map((line, i) => `BT /F1 11 Tf 56 ${780 - i * 16} Td (${esc(line)}) Tj ET`).join("\n");
  return `%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>endobj\n4 0 obj<</Length ${text.length}>>stream\n${text}\nendstream endobj\n5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n`;
}

export const employeeLetterRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/hr/letters",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const who = ctx.query.get("employee_id");
      const letters = ctx.state.employeeFiles.letters
        .filter((l) => l.business_id === business.id && (!who || l.employee_id === who))
        .sort((a, b) => b.issued_at.localeCompare(a.issued_at))
        .map((l) => letterRecord(ctx.state, l));
      return ok({ letters });
    },
  },
  {
    method: "GET",
    pattern: "/hr/letters/:id/pdf",
    handler: (ctx) => {
      const l = letterOf(ctx);
      return { status: 200, raw: { contentType: "application/pdf", text: letterPdf(l), filename: `${l.id}.pdf` } };
    },
  },
  {
    method: "POST",
    pattern: "/hr/letters/:id/void",
    handler: (ctx) => {
      const l = letterOf(ctx);
      const reason = (textField(bodyObject(ctx), "reason") ?? "").trim();
      if (reason.length < 3) throw invalid([["body", "reason"], "Say why it is withdrawn."]);
      if (l.status === "void") throw new ApiFail(409, "That letter is already withdrawn.");
      l.status = "void";
      l.void_reason = reason;
      return ok(letterRecord(ctx.state, l));
    },
  },
  {
    method: "GET",
    pattern: "/hr/letter-templates",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const known = new Set(RECORD_FIELDS.map((f) => f.name));
      const templates = templatesOf(ctx.state, business).map((t) => {
        const names = [...new Set([...t.body.matchAll(PLACEHOLDER)].map((m) => m[1] as string))];
        return { ...t, fields: names.map((name) => ({ name, label: labelOf(name), from_record: known.has(name) })) };
      });
      return ok({ templates, kinds: Object.entries(LETTER_KINDS).map(([value, label]) => ({ value, label })), record_fields: RECORD_FIELDS });
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/letters/preview",
    handler: (ctx) => {
      const { business, person } = personOf(ctx, ctx.params.id);
      const body = bodyObject(ctx);
      const ref = textField(body, "template_ref") ?? "";
      const template = templatesOf(ctx.state, business).find((t) => t.ref === ref);
      if (!template) throw notFound("Letter template");
      const raw = body.values;
      const given: Record<string, string> = {};
      if (raw !== undefined && raw !== null) {
        if (typeof raw !== "object" || Array.isArray(raw)) throw invalid([["body", "values"], "Input should be a valid dictionary"]);
        for (const [k, v] of Object.entries(raw)) if (typeof v === "string") given[k] = v;
      }
      const filled = fillTemplate(template.body, recordValues(ctx.state, business, person), given);
      return ok({ title: template.title, body: filled.body, requires_signature: template.requires_signature, kind: template.kind, missing: filled.missing });
    },
  },
  {
    method: "POST",
    pattern: "/hr/employees/:id/letters",
    handler: (ctx) => {
      const { business, person } = personOf(ctx, ctx.params.id);
      const body = bodyObject(ctx);
      const title = (textField(body, "title") ?? "").trim();
      const words = textField(body, "body") ?? "";
      if (title.length < 2) throw invalid([["body", "title"], "Give the letter a title."]);
      if (words.trim() === "") throw invalid([["body", "body"], "The letter has no words."]);
      if (new RegExp(PLACEHOLDER.source).test(words)) throw invalid([["body", "body"], BLANKS_LEFT_TEXT]);
      const kind = textField(body, "kind", { optional: true }) ?? "custom";
      const rec: LetterRecord = {
        id: nextId(ctx.state, "let"), business_id: business.id, employee_id: person.id, title, body: words, kind: kind in LETTER_KINDS ? kind : "custom",
        status: "issued", requires_signature: body.requires_signature === true, signed_at: null, issued_at: nowText(ctx.state),
        issued_by_name: signedIn(ctx).display_name, void_reason: null, template_ref: textField(body, "template_ref", { optional: true }),
      };
      ctx.state.employeeFiles.letters.push(rec);
      return ok(letterRecord(ctx.state, rec), 201);
    },
  },
];
