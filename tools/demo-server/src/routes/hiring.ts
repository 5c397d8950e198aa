// Hiring: the roles being filled, their applicants, moving an applicant along
// the pipeline, their CV and notes, and hiring them onto the staff.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { Employee } from "../seed-staff.js";
import { SOURCES, STAGES, type Candidate, type Opening, type Question, type Source, type Stage } from "../seed-hiring.js";
import { nextId, nowText } from "../state.js";
import { giveSteps } from "../state/onboarding.js";
import { bulkMessage, readMessage, rejectionMessage } from "../state/hiring-messages.js";
import { employeeAnswer, staffOf } from "../state/staff.js";

export const CV_MAX_BYTES = 5_000_000;
const CV_TYPES: Record<string, string> = { pdf: "application/pdf", doc: "application/msword", docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document", txt: "text/plain" };
const DAY = 86_400_000;
const refuse = (message: string) => new ApiFail(422, message);
const length = (t: string) => Array.from(t).length;

export const STAGE_WORDS: Record<Stage, string> = { applied: "Applied", screening: "Shortlisted", interview: "Interview", offer: "Offer", hired: "Hired", rejected: "Not this time" };


function hiringOf(ctx: Context) {
  const { business, book, people } = staffOf(ctx);
  const h = ctx.state.hiring;
  const mine = <R extends { business_id: string }>(rows: R[]) => rows.filter((r) => r.business_id === business.id);
  return { business, book, people, openings: mine(h.openings), candidates: mine(h.candidates), h };
}

function findCandidate(ctx: Context): Candidate {
  const c = hiringOf(ctx).candidates.find((x) => x.id === ctx.params.id);
  if (!c) throw notFound("Candidate");
  return c;
}

const daysOpen = (o: Opening, now: Date) => Math.max(0, Math.floor((now.getTime() - Date.parse(o.opened_at)) / DAY));

function roleRecord(ctx: Context, o: Opening) {
  const { candidates, h, business } = hiringOf(ctx);
  const mine = candidates.filter((c) => c.job_opening_id === o.id);
  const stage_counts = Object.fromEntries(STAGES.map((s) => [s, mine.filter((c) => c.stage === s).length]));
  const now = ctx.state.now();
  const careers = h.careers[business.id] ?? { enabled: false };
  return {
    ...o,
    business_id: undefined,
    stage_counts,
    applicants: mine.length,
    new_applicants: mine.filter((c) => c.stage === "applied" && now.getTime() - Date.parse(c.applied_at) <= 7 * DAY).length,
    days_open: daysOpen(o, now),
    url: o.is_public && careers.enabled ? `https://jobs.vek.africa/${business.id}/${o.id}` : null,
    careers_enabled: careers.enabled,
  };
}

// What flags an applicant: an answer that matches its question's knockout.
function knockouts(c: Candidate, o: Opening | undefined): string[] {
  if (!o) return [];
  return o.questions
    .filter((q) => q.knockout !== null && c.answers.some((a) => a.question === q.text && a.answer.trim().toLowerCase() === q.knockout!.toLowerCase()))
    .map((q) => q.text);
}

function candidateRow(ctx: Context, c: Candidate) {
  const { openings, candidates } = hiringOf(ctx);
  const o = openings.find((x) => x.id === c.job_opening_id);
  const key = (x: Candidate) => (x.email ?? x.phone ?? x.full_name).toLowerCase();
  return {
    id: c.id,
    full_name: c.full_name,
    phone: c.phone,
    email: c.email,
    knockout: knockouts(c, o),
    other_applications: candidates.filter((x) => x.id !== c.id && key(x) === key(c)).length,
    tags: c.tags,
    role_title: o?.title ?? null,
    job_opening_id: c.job_opening_id,
    stage: c.stage,
    score: c.score,
    has_cv: c.cv !== null,
    rating: c.rating,
    source: c.source,
    applied_at: c.applied_at,
  };
}

function listCandidates(ctx: Context, only?: (c: Candidate) => boolean) {
  const q = ctx.query;
  const text = (q.get("q") ?? "").trim().toLowerCase();
  const minScore = q.get("min_score") ? Number(q.get("min_score")) : null;
  const { candidates } = hiringOf(ctx);
  const rows = candidates
    .filter((c) => (only ? only(c) : true))
    .filter((c) => (q.get("pool") === "true" ? c.in_pool : true))
    .filter((c) => !q.get("role_id") || c.job_opening_id === q.get("role_id"))
    .filter((c) => !q.get("stage") || c.stage === q.get("stage"))
    .filter((c) => !q.get("source") || c.source === q.get("source"))
    .filter((c) => !q.get("tag") || c.tags.includes(q.get("tag")!))
    .filter((c) => minScore === null || (c.score ?? -1) >= minScore)
    .filter((c) => !text || [c.full_name, c.phone, c.email, c.note].some((v) => (v ?? "").toLowerCase().includes(text)))
    .sort((a, b) => b.applied_at.localeCompare(a.applied_at));
  return rows.map((c) => candidateRow(ctx, c));
}

function overview(ctx: Context) {
  const { business, openings, candidates, people, h } = hiringOf(ctx);
  const live = (o: Opening) => o.status !== "filled" && o.status !== "closed";
  return {
    roles: openings.filter(live).map((o) => roleRecord(ctx, o)),
    past_roles: openings.filter((o) => !live(o)).map((o) => roleRecord(ctx, o)),
    candidate_count: candidates.length,
    pool_count: candidates.filter((c) => c.in_pool).length,
    careers: h.careers[business.id] ?? { enabled: false, intro: null, auto_ack: false },
    options: { people: people.filter((e) => e.is_active).map((e) => ({ id: e.id, name: e.full_name })) },
  };
}

function optionalText(body: Record<string, unknown>, key: string, max: number): string | null {
  const v = body[key];
  if (v === null || v === undefined) return null;
  if (typeof v !== "string") throw refuse(`${key} should be a text.`);
  const t = v.trim();
  if (length(t) > max) throw refuse(`At most ${max} characters.`);
  return t === "" ? null : t;
}

function readName(v: unknown): string {
  const name = typeof v === "string" ? v.trim() : "";
  if (length(name) < 2) throw refuse("Give their name — at least 2 characters.");
  if (length(name) > 160) throw refuse("A name can be at most 160 characters.");
  return name;
}

function readPay(v: unknown): number | null {
  if (v === null || v === undefined) return null;
  if (typeof v !== "number" || !Number.isSafeInteger(v) || v < 0) throw refuse("Pay should be a whole amount, not below zero.");
  return v;
}

// A CV sent as a data URL: only the kinds the form offers, at most 5,000,000 bytes.
export function readCv(v: unknown): Candidate["cv"] {
  if (v === null || v === undefined) return null;
  const cv = v as { name?: unknown; data_url?: unknown };
  if (typeof cv.name !== "string" || typeof cv.data_url !== "string") throw refuse("That file could not be read");
  const ext = cv.name.toLowerCase().split(".").pop() ?? "";
  const type = CV_TYPES[ext];
  if (!type) throw refuse("A CV should be a PDF, a Word file or a text file.");
  const m = /^data:[^,]*;base64,(.*)$/s.exec(cv.data_url);
  if (!m) throw refuse("That file could not be read");
  const bytes = Buffer.from(m[1]!, "base64");
  if (bytes.length > CV_MAX_BYTES) throw refuse("That file is larger than 5 MB");
  return { name: cv.name.slice(0, 200), content_type: type, data: bytes.toString("base64") };
}

function readOpening(ctx: Context, v: unknown): string | null {
  if (v === null || v === undefined || v === "") return null;
  if (!hiringOf(ctx).openings.some((o) => o.id === v)) throw refuse("That role does not exist.");
  return v as string;
}

function event(ctx: Context, c: Candidate, event_type: string, title: string, detail: string | null = null) {
  ctx.state.hiring.events.push({ id: nextId(ctx.state, "cev"), business_id: c.business_id, candidate_id: c.id, event_type, title, detail, at: nowText(ctx.state) });
}

function addCandidate(ctx: Context) {
  const { business, people } = hiringOf(ctx);
  const body = bodyObject(ctx);
  const full_name = readName(body.full_name);
  const source = (body.source ?? "walk_in") as Source;
  if (!(SOURCES as readonly string[]).includes(source)) throw refuse("Unknown source.");
  const referred = body.referred_by_employee_id ?? null;
  if (referred !== null && !people.some((e) => e.id === referred)) throw refuse("That person is not on your staff.");
  const c: Candidate = {
    id: nextId(ctx.state, "cand"),
    business_id: business.id,
    job_opening_id: readOpening(ctx, body.job_opening_id),
    full_name,
    phone: optionalText(body, "phone", 32),
    email: optionalText(body, "email", 255)?.toLowerCase() ?? null,
    source,
    referred_by_employee_id: source === "referral" ? (referred as string | null) : null,
    expected_pay_minor: readPay(body.expected_pay_minor),
    note: optionalText(body, "note", 4000),
    stage: "applied",
    score: null,
    rating: null,
    tags: [],
    in_pool: false,
    rejected_reason: null,
    answers: [],
    cover_note: null,
    cv: readCv(body.cv),
    applied_at: nowText(ctx.state),
    employee_id: null,
  };
  ctx.state.hiring.candidates.push(c);
  event(ctx, c, "applied", "Added by the team");
  return ok(candidateRow(ctx, c), 201);
}

function candidateDetail(ctx: Context) {
  const c = findCandidate(ctx);
  const { business, openings, people, candidates, h } = hiringOf(ctx);
  const o = openings.find((x) => x.id === c.job_opening_id);
  const key = (x: Candidate) => (x.email ?? x.phone ?? x.full_name).toLowerCase();
  const phoneDigits = (c.phone ?? "").replace(/[^\d]/g, "");
  return {
    candidate: {
      ...candidateRow(ctx, c),
      opening_title: o?.title ?? null,
      source_label: c.source,
      referred_by: people.find((e) => e.id === c.referred_by_employee_id)?.full_name ?? null,
      expected_pay_minor: c.expected_pay_minor,
      currency: o?.currency ?? business.base_currency,
      in_pool: c.in_pool,
      rejected_reason: c.rejected_reason,
      answers: c.answers,
      cover_note: c.cover_note,
      cv_file_name: c.cv?.name ?? null,
      whatsapp_url: phoneDigits ? `https://wa.me/${phoneDigits}` : null,
      employee_id: c.employee_id,
      note: c.note,
    },
    other_applications: candidates
      .filter((x) => x.id !== c.id && key(x) === key(c))
      .map((x) => ({ id: x.id, role_title: openings.find((r) => r.id === x.job_opening_id)?.title ?? null, stage: x.stage })),
    roles: openings.filter((r) => r.status !== "filled" && r.status !== "closed").map((r) => ({ id: r.id, title: r.title })),
    activity: h.events
      .filter((e) => e.candidate_id === c.id)
      .sort((a, b) => b.at.localeCompare(a.at))
      .map(({ id, title, detail, at }) => ({ id, title, detail, at })),
  };
}

function move(ctx: Context) {
  const c = findCandidate(ctx);
  const body = bodyObject(ctx);
  const stage = body.stage as Stage;
  if (!(STAGES as readonly string[]).includes(stage)) throw refuse("Unknown stage.");
  if (c.stage === "hired") throw new ApiFail(409, `${c.full_name} is already on your staff.`);
  if (stage === "hired") throw new ApiFail(409, `Hire ${c.full_name} from their page — an offer they sign, or Hire, puts them on the payroll.`);
  // a message is read before anything changes, so a bad one changes nothing
  if (stage === "rejected" && typeof body.message === "object" && body.message !== null) readMessage(body.message as Record<string, unknown>);
  if (stage === "rejected") {
    const reason = typeof body.reason === "string" ? body.reason.trim() : "";
    if (length(reason) < 3) throw refuse("Give a reason — at least 3 characters.");
    c.rejected_reason = reason;
  } else {
    c.rejected_reason = null;
  }
  if (c.stage !== stage) {
    c.stage = stage;
    event(ctx, c, "moved", STAGE_WORDS[stage], stage === "rejected" ? c.rejected_reason : null);
  }
  const message = stage === "rejected" ? rejectionMessage(ctx, c, body.message) : null;
  return ok({ ...candidateRow(ctx, c), message });
}

// One action over several candidates; each is tried on its own and the
// refusals are reported with their reasons.
function bulk(ctx: Context) {
  const body = bodyObject(ctx);
  const ids = Array.isArray(body.ids) ? body.ids.filter((v): v is string => typeof v === "string") : [];
  if (ids.length === 0) throw refuse("Choose at least one candidate.");
  const action = body.action;
  if (action === "message") return bulkMessage(ctx, ids);
  if (action !== "move" && action !== "pool" && action !== "tag") throw refuse("Move, pool or tag.");
  const failed: Array<{ id: string; reason: string }> = [];
  let done = 0;
  for (const id of ids) {
    try {
      const one = { ...ctx, params: { id } };
      if (action === "move") move({ ...one, json: { stage: body.stage, reason: body.reason, message: body.message } });
      else if (action === "pool") patchCandidate({ ...one, json: { in_pool: body.in_pool } });
      else {
        const tag = typeof body.tag === "string" ? body.tag.trim().toLowerCase() : "";
        if (!tag) throw refuse("Write the tag.");
        patchCandidate({ ...one, json: { tags: [...findCandidate(one).tags, tag] } });
      }
      done += 1;
    } catch (e) {
      failed.push({ id, reason: e instanceof ApiFail && typeof e.detail === "string" ? e.detail : "Not found." });
    }
  }
  return ok({ done, failed });
}

function patchCandidate(ctx: Context) {
  const c = findCandidate(ctx);
  const body = bodyObject(ctx);
  const next: Partial<Candidate> = {};
  if ("rating" in body) {
    const r = body.rating;
    if (r !== null && (typeof r !== "number" || !Number.isInteger(r) || r < 1 || r > 5)) throw refuse("Stars go from 1 to 5.");
    next.rating = r as number | null;
  }
  if ("tags" in body) {
    if (!Array.isArray(body.tags) || body.tags.some((t) => typeof t !== "string")) throw refuse("Tags should be a list of texts.");
    next.tags = [...new Set((body.tags as string[]).map((t) => t.trim().toLowerCase()).filter(Boolean))];
  }
  if ("in_pool" in body) {
    if (typeof body.in_pool !== "boolean") throw refuse("in_pool should be true or false.");
    next.in_pool = body.in_pool;
  }
  if ("full_name" in body) next.full_name = readName(body.full_name);
  if ("phone" in body) next.phone = optionalText(body, "phone", 32);
  if ("email" in body) next.email = optionalText(body, "email", 255)?.toLowerCase() ?? null;
  if ("note" in body) next.note = optionalText(body, "note", 4000);
  if ("job_opening_id" in body) next.job_opening_id = readOpening(ctx, body.job_opening_id);
  if ("expected_pay_minor" in body) next.expected_pay_minor = readPay(body.expected_pay_minor);
  Object.assign(c, next);
  return ok(candidateRow(ctx, c));
}

function addNote(ctx: Context) {
  const c = findCandidate(ctx);
  const body = bodyObject(ctx);
  const title = typeof body.title === "string" ? body.title.trim() : "";
  if (length(title) < 2) throw refuse("Write a note of at least 2 characters.");
  if (length(title) > 160) throw refuse("A title can be at most 160 characters.");
  const detail = optionalText(body, "detail", 8000);
  const type = typeof body.event_type === "string" ? body.event_type : "note";
  event(ctx, c, type, title, detail);
  return ok({ activity: candidateDetail(ctx).activity }, 201);
}

function cvFile(ctx: Context) {
  const c = findCandidate(ctx);
  if (!c.cv) throw notFound("CV");
  return { status: 200, raw: { contentType: c.cv.content_type, text: Buffer.from(c.cv.data, "base64"), filename: c.cv.name } };
}

// Hiring puts the applicant on the staff with the joining checklist.
function hire(ctx: Context) {
  const c = findCandidate(ctx);
  const { business, book, openings } = hiringOf(ctx);
  if (c.employee_id) throw new ApiFail(409, `${c.full_name} is already on your staff.`);
  const body = bodyObject(ctx);
  const pay = body.default_amount_minor;
  if (typeof pay !== "number" || !Number.isSafeInteger(pay) || pay <= 0) throw refuse("Set their monthly pay.");
  const hireText = typeof body.hire_date === "string" ? body.hire_date : "";
  if (!/^\d{4}-\d{2}-\d{2}/.test(hireText) || Number.isNaN(Date.parse(hireText.slice(0, 10)))) throw refuse("Starts should be a date.");
  const currency = typeof body.currency === "string" && /^[A-Z]{3}$/.test(body.currency) ? body.currency : business.base_currency;
  const o = openings.find((x) => x.id === c.job_opening_id);
  const role = o ? book.jobRoles.find((r) => r.business_id === business.id && r.title.toLowerCase() === o.title.toLowerCase()) : undefined;
  const start = hireText.slice(0, 10);
  const e: Employee = {
    id: nextId(ctx.state, "emp"),
    business_id: business.id,
    full_name: c.full_name,
    employee_code: null,
    job_role_id: role?.id ?? null,
    role_title: o?.title ?? null,
    department_id: o?.department_id ?? null,
    manager_employee_id: o?.hiring_manager_employee_id ?? null,
    phone: c.phone,
    email: c.email,
    national_id: null,
    nssf_number: null,
    tin: null,
    mobile_money_number: c.phone,
    hire_date: `${start}T00:00:00Z`,
    date_of_birth: null,
    default_amount_minor: pay,
    currency,
    payment_cadence: "monthly",
    confirmation_status: "probation",
    probation_end_date: new Date(Date.parse(`${start}T00:00:00Z`) + 90 * DAY).toISOString().slice(0, 10) + "T00:00:00Z",
    is_active: true,
    employment_status: "active",
    branch_id: o?.branch_id ?? book.branches.find((b) => b.business_id === business.id)?.id ?? null,
    last_paid_at: null,
  };
  book.employees.push(e);
  if (body.apply_template !== false) giveSteps(ctx, e, "onboarding", start);
  c.stage = "hired";
  c.employee_id = e.id;
  event(ctx, c, "hired", "Hired", `Starts ${start}`);
  return ok({ employee_id: e.id, employee: employeeAnswer(book, e), candidate: candidateRow(ctx, c) }, 201);
}

function roleDetail(ctx: Context) {
  const { openings, people, book, business } = hiringOf(ctx);
  const o = openings.find((x) => x.id === ctx.params.id);
  if (!o) throw notFound("Role");
  return {
    ...roleRecord(ctx, o),
    options: {
      people: people.filter((e) => e.is_active).map((e) => ({ id: e.id, name: e.full_name })),
      departments: book.departments.filter((d) => d.business_id === business.id && d.is_active).map((d) => ({ id: d.id, name: d.name })),
      branches: book.branches.filter((b) => b.business_id === business.id).map((b) => ({ id: b.id, name: b.name })),
    },
    candidates: listCandidates(ctx, (c) => c.job_opening_id === o.id),
  };
}

const ROLE_STATUSES = ["draft", "open", "on_hold", "filled", "closed"] as const;
const EMPLOYMENT = ["full_time", "part_time", "contract", "casual", "internship"] as const;
const MAX_QUESTIONS = 10;

function readQuestions(v: unknown): Question[] {
  if (!Array.isArray(v)) throw refuse("Questions should be a list.");
  if (v.length > MAX_QUESTIONS) throw refuse(`At most ${MAX_QUESTIONS} questions.`);
  return v.map((raw) => {
    const q = (raw ?? {}) as Record<string, unknown>;
    const text = typeof q.text === "string" ? q.text.trim() : "";
    if (!text) throw refuse("Every question needs its text.");
    const kind = q.kind === "text" || q.kind === "yes_no" || q.kind === "choice" ? q.kind : null;
    if (!kind) throw refuse("A question is a written answer, yes / no, or pick one.");
    const options = kind === "choice" && Array.isArray(q.options) ? q.options.filter((o): o is string => typeof o === "string" && o.trim() !== "").map((o) => o.trim()) : [];
    const knockout = typeof q.knockout === "string" && q.knockout !== "" ? q.knockout : null;
    return { text, kind, options, knockout, required: q.required !== false };
  });
}

// The job ad's fields; every key is read first, so a refusal changes nothing.
function readAd(ctx: Context, body: Record<string, unknown>, isNew: boolean): Partial<Opening> {
  const out: Partial<Opening> = {};
  if (isNew || "title" in body) {
    const title = typeof body.title === "string" ? body.title.trim() : "";
    if (length(title) < 2) throw refuse("Give the role a title — at least 2 characters.");
    out.title = title.slice(0, 160);
  }
  if ("status" in body) {
    if (!(ROLE_STATUSES as readonly unknown[]).includes(body.status)) throw refuse("Unknown status.");
    out.status = body.status as Opening["status"];
  }
  if ("employment_type" in body) {
    if (!(EMPLOYMENT as readonly unknown[]).includes(body.employment_type)) throw refuse("Unknown type of work.");
    out.employment_type = body.employment_type as Opening["employment_type"];
  }
  for (const k of ["location", "description", "responsibilities", "requirements", "benefits"] as const) if (k in body) out[k] = optionalText(body, k, 4000);
  if ("openings_count" in body) {
    const n = body.openings_count;
    if (typeof n !== "number" || !Number.isInteger(n) || n < 1 || n > 500) throw refuse("People needed should be a whole number from 1.");
    out.openings_count = n;
  }
  if ("salary_min_minor" in body) out.salary_min_minor = readPay(body.salary_min_minor);
  if ("salary_max_minor" in body) out.salary_max_minor = readPay(body.salary_max_minor);
  if (out.salary_min_minor != null && out.salary_max_minor != null && out.salary_max_minor < out.salary_min_minor) throw refuse("The pay to is below the pay from.");
  for (const k of ["show_salary", "is_public"] as const) {
    if (!(k in body)) continue;
    if (typeof body[k] !== "boolean") throw refuse(`${k} should be true or false.`);
    out[k] = body[k] as boolean;
  }
  if ("department_id" in body) {
    const id = body.department_id;
    if (id !== null && !ctx.state.staff.departments.some((d) => d.business_id === activeBusinessId(ctx) && d.id === id)) throw refuse("That department does not exist.");
    out.department_id = id as string | null;
  }
  if ("branch_id" in body) {
    const id = body.branch_id;
    if (id !== null && !hiringOf(ctx).book.branches.some((b) => b.business_id === activeBusinessId(ctx) && b.id === id)) throw refuse("That branch does not exist.");
    out.branch_id = id as string | null;
  }
  if ("hiring_manager_employee_id" in body) {
    const id = body.hiring_manager_employee_id;
    if (id !== null && !hiringOf(ctx).people.some((e) => e.id === id)) throw refuse("That person is not on your staff.");
    out.hiring_manager_employee_id = id as string | null;
  }
  if ("closes_on" in body) {
    const v = body.closes_on;
    if (v !== null && (typeof v !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(v))) throw refuse("Applications close should be a date.");
    out.closes_on = v as string | null;
  }
  if ("questions" in body) out.questions = readQuestions(body.questions);
  return out;
}

const activeBusinessId = (ctx: Context) => hiringOf(ctx).business.id;

function createRole(ctx: Context) {
  const { business } = hiringOf(ctx);
  const ad = readAd(ctx, bodyObject(ctx), true);
  const o: Opening = {
    id: nextId(ctx.state, "job"), business_id: business.id, title: ad.title!, status: "open", location: null, employment_type: "full_time", openings_count: 1, views: 0,
    opened_at: nowText(ctx.state), currency: business.base_currency, salary_min_minor: null, salary_max_minor: null, show_salary: false, is_public: true,
    department_id: null, branch_id: null, hiring_manager_employee_id: null, description: null, responsibilities: null, requirements: null, benefits: null, closes_on: null,
    questions: [], ...ad,
  };
  ctx.state.hiring.openings.push(o);
  return ok(roleRecord(ctx, o), 201);
}

function patchRole(ctx: Context) {
  const o = hiringOf(ctx).openings.find((x) => x.id === ctx.params.id);
  if (!o) throw notFound("Role");
  Object.assign(o, readAd(ctx, bodyObject(ctx), false));
  return ok(roleRecord(ctx, o));
}

// A plain first draft from the title and the notes; the demo has no writer behind it.
function draftAd(ctx: Context) {
  const body = bodyObject(ctx);
  const title = typeof body.title === "string" ? body.title.trim() : "";
  if (length(title) < 2) throw refuse("Give the role a title — at least 2 characters.");
  const notes = typeof body.notes === "string" ? body.notes.trim() : "";
  const { business } = hiringOf(ctx);
  return ok({
    description: `${business.name} is looking for a ${title}.${notes ? ` ${notes}` : ""}`,
    responsibilities: [`Do the day-to-day work of a ${title}`, "Serve customers well", "Keep records up to date"].join("\n"),
    requirements: [`Experience as a ${title} or similar`, "Honest and reliable", "Good with people"].join("\n"),
    benefits: ["Monthly pay on time", "Training on the job"].join("\n"),
    questions: [{ text: `Have you worked as a ${title} before?`, kind: "yes_no", options: [], knockout: null, required: true }],
  });
}

function careers(ctx: Context) {
  const { business, h } = hiringOf(ctx);
  const body = bodyObject(ctx);
  if (typeof body.enabled !== "boolean") throw refuse("enabled should be true or false.");
  const now = h.careers[business.id] ?? { enabled: false, intro: null, auto_ack: false };
  const intro = "intro" in body ? optionalText(body, "intro", 500) : now.intro;
  h.careers[business.id] = { ...now, enabled: body.enabled, intro };
  return ok(h.careers[business.id]);
}

export const hiringRoutes: Route[] = [
  { method: "PUT", pattern: "/hr/careers", handler: careers },
  { method: "GET", pattern: "/hr/hiring", handler: (ctx) => ok(overview(ctx)) },
  {
    method: "GET",
    pattern: "/hr/hiring/candidates",
    handler: (ctx) => {
      const items = listCandidates(ctx);
      return ok({ items, tags: [...new Set(hiringOf(ctx).candidates.flatMap((c) => c.tags))].sort() });
    },
  },
  { method: "POST", pattern: "/hr/hiring/candidates", handler: addCandidate },
  { method: "GET", pattern: "/hr/hiring/candidates/:id", handler: (ctx) => ok(candidateDetail(ctx)) },
  { method: "PATCH", pattern: "/hr/hiring/candidates/:id", handler: patchCandidate },
  { method: "POST", pattern: "/hr/hiring/candidates/:id/move", handler: move },
  { method: "POST", pattern: "/hr/hiring/bulk", handler: bulk },
  { method: "GET", pattern: "/hr/roles/:id", handler: (ctx) => ok(roleDetail(ctx)) },
  { method: "POST", pattern: "/hr/roles", handler: createRole },
  { method: "POST", pattern: "/hr/roles/draft", handler: draftAd },
  { method: "PATCH", pattern: "/hr/roles/:id", handler: patchRole },
  { method: "GET", pattern: "/hr/candidates/:id/cv", handler: cvFile },
  { method: "POST", pattern: "/hr/candidates/:id/events", handler: addNote },
  { method: "POST", pattern: "/hr/candidates/:id/hire", handler: hire },
];
