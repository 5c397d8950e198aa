// One candidate's hiring: the CV read against the role, interviews, scorecards,
// the pre-hire checks and offer letters.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import type { Candidate } from "../seed-hiring.js";
import { nextId, nowText } from "../state.js";
import { type Interview, type Offer } from "../state/candidate-hiring.js";
import { staffOf } from "../state/staff.js";

const CHECKS = [["references", "References"], ["id", "ID seen"], ["certificates", "Certificates"]] as const;
const CHECK_STATUSES = ["to_do", "passed", "concern", "not_needed"];
const MODES = ["in_person", "phone", "video"];
const RECOMMENDATIONS = ["strong_yes", "yes", "no", "strong_no"];
const CRITERIA = ["skills", "experience", "communication", "attitude"];
const fail = (m: string) => new ApiFail(422, m);

function candidateOf(ctx: Context): Candidate {
  const { business } = staffOf(ctx);
  const c = ctx.state.hiring.candidates.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!c) throw notFound("Candidate");
  return c;
}

const words = (t: string) => new Set(t.toLowerCase().split(/[^a-z]+/).filter((w) => w.length > 3));

function hiringAnswer(ctx: Context, c: Candidate) {
  const b = ctx.state.candidateHiring;
  const opening = ctx.state.hiring.openings.find((o) => o.id === c.job_opening_id);
  const cards = b.scorecards.filter((s) => s.candidate_id === c.id);
  const averages = Object.fromEntries(
    CRITERIA.filter((k) => cards.some((s) => k in s.ratings)).map((k) => {
      const list = cards.filter((s) => k in s.ratings).map((s) => s.ratings[k]!);
      return [k, Math.round((list.reduce((n, v) => n + v, 0) / list.length) * 10) / 10];
    }),
  );
  const tally = new Map<string, number>();
  for (const s of cards) tally.set(s.recommendation, (tally.get(s.recommendation) ?? 0) + 1);
  const lean = [...tally].sort((x, y) => y[1] - x[1])[0]?.[0]?.replace("_", " ") ?? null;
  return {
    candidate: {
      cover_note: c.cover_note, answers: c.answers, has_cv: c.cv !== null, cv_file_name: c.cv?.name ?? null, opening_title: opening?.title ?? null,
      currency: opening?.currency ?? "UGX", employee_id: c.employee_id,
    },
    screen: b.screens[c.id] ?? null,
    interviews: b.interviews.filter((i) => i.candidate_id === c.id).map(({ candidate_id: _c, ...i }) => i),
    decision: { cards: cards.length, lean, averages },
    scorecards: cards.map(({ id, author_name, recommendation, notes }) => ({ id, author_name, recommendation, notes })),
    checks: b.checks[c.id] ?? CHECKS.map(([key, label]) => ({ key, label, status: "to_do" })),
    offers: b.offers.filter((o) => o.candidate_id === c.id).map(({ candidate_id: _c, ...o }) => o),
  };
}

function screen(ctx: Context) {
  const c = candidateOf(ctx);
  if (!c.cv) throw new ApiFail(409, "There is no CV to read.");
  const opening = ctx.state.hiring.openings.find((o) => o.id === c.job_opening_id);
  const need = words(opening?.requirements ?? opening?.title ?? "");
  const cv = words(Buffer.from(c.cv.data, "base64").toString("utf8"));
  const has = [...need].filter((w) => cv.has(w));
  const gaps = [...need].filter((w) => !cv.has(w));
  const score = need.size ? Math.round((has.length / need.size) * 100) : 0;
  ctx.state.candidateHiring.screens[c.id] = {
    score, method: "words", summary: `${has.length} of ${need.size} things the role asks for appear in the CV.`, strengths: has.slice(0, 5), gaps: gaps.slice(0, 5),
    questions: gaps.slice(0, 3).map((g) => `Tell me about your ${g}.`),
  };
  c.score = score;
  return ok(hiringAnswer(ctx, c));
}

function bookInterview(ctx: Context) {
  const c = candidateOf(ctx);
  const body = bodyObject(ctx);
  const at = typeof body.scheduled_at === "string" ? body.scheduled_at : "";
  if (Number.isNaN(Date.parse(at))) throw fail("Choose when.");
  if (typeof body.mode !== "string" || !MODES.includes(body.mode)) throw fail("In person, by phone or by video.");
  const location = typeof body.location === "string" && body.location.trim() ? body.location.trim() : null;
  const i: Interview = { id: nextId(ctx.state, "int"), candidate_id: c.id, scheduled_at: new Date(at).toISOString(), mode: body.mode as Interview["mode"], location, status: "scheduled" };
  ctx.state.candidateHiring.interviews.push(i);
  if (c.stage === "applied" || c.stage === "screening") c.stage = "interview";
  const digits = (c.phone ?? "").replace(/[^\d]/g, "");
  const text = `Hello ${c.full_name.split(/\s+/)[0]}, we would like to meet you on ${i.scheduled_at.slice(0, 16).replace("T", " ")} UTC.`;
  return ok({ id: i.id, whatsapp_url: digits ? `https://wa.me/${digits}?text=${encodeURIComponent(text)}` : null }, 201);
}

function interviewDone(ctx: Context) {
  const i = ctx.state.candidateHiring.interviews.find((x) => x.id === ctx.params.id);
  if (!i) throw notFound("Interview");
  ctx.params.id = i.candidate_id;
  candidateOf(ctx);
  if (bodyObject(ctx).status !== "done") throw fail("Only done.");
  i.status = "done";
  return ok({ id: i.id, status: i.status });
}

function interviewIcs(ctx: Context) {
  const i = ctx.state.candidateHiring.interviews.find((x) => x.id === ctx.params.id);
  if (!i) throw notFound("Interview");
  const stamp = (t: string) => t.replace(/[-:]/g, "").slice(0, 15) + "Z";
  const end = new Date(Date.parse(i.scheduled_at) + 3_600_000).toISOString();
  const text = ["BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VEVENT", `UID:${i.id}@vek`, `DTSTART:${stamp(i.scheduled_at)}`, `DTEND:${stamp(end)}`, "SUMMARY:Interview", "END:VEVENT", "END:VCALENDAR"].join("\r\n");
  return { status: 200, raw: { contentType: "text/calendar", text } };
}

function addScorecard(ctx: Context) {
  const c = candidateOf(ctx);
  const body = bodyObject(ctx);
  if (typeof body.recommendation !== "string" || !RECOMMENDATIONS.includes(body.recommendation)) throw fail("Choose a recommendation.");
  const raw = (typeof body.ratings === "object" && body.ratings !== null ? body.ratings : {}) as Record<string, unknown>;
  const ratings: Record<string, number> = {};
  for (const [k, v] of Object.entries(raw)) {
    if (!CRITERIA.includes(k) || typeof v !== "number" || !Number.isInteger(v) || v < 1 || v > 5) throw fail("Ratings go from 1 to 5.");
    ratings[k] = v;
  }
  const notes = typeof body.notes === "string" && body.notes.trim() ? body.notes.trim() : null;
  ctx.state.candidateHiring.scorecards.push({ id: nextId(ctx.state, "scd"), candidate_id: c.id, author_name: "You", recommendation: body.recommendation, ratings, notes });
  return ok(hiringAnswer(ctx, c), 201);
}

function saveChecks(ctx: Context) {
  const c = candidateOf(ctx);
  const body = bodyObject(ctx);
  if (!Array.isArray(body.checks)) throw fail("Send the checks as a list.");
  const list = body.checks.map((raw) => {
    const r = (typeof raw === "object" && raw !== null ? raw : {}) as Record<string, unknown>;
    const known = CHECKS.find(([k]) => k === r.key);
    if (!known) throw fail("Unknown check.");
    if (typeof r.status !== "string" || !CHECK_STATUSES.includes(r.status)) throw fail("To do, passed, concern or not needed.");
    return { key: known[0], label: known[1], status: r.status };
  });
  ctx.state.candidateHiring.checks[c.id] = list;
  return ok(hiringAnswer(ctx, c));
}

function makeOffer(ctx: Context) {
  const c = candidateOf(ctx);
  const b = ctx.state.candidateHiring;
  if (c.employee_id) throw new ApiFail(409, `${c.full_name} is already on your staff.`);
  if (b.offers.some((o) => o.candidate_id === c.id && (o.status === "draft" || o.status === "sent"))) throw new ApiFail(409, "There is already an offer out.");
  const body = bodyObject(ctx);
  const title = typeof body.title === "string" ? body.title.trim() : "";
  const pay = body.pay_minor;
  const start = typeof body.start_on === "string" ? body.start_on : "";
  if (title.length < 2) throw fail("Give the job title.");
  if (typeof pay !== "number" || !Number.isInteger(pay) || pay <= 0) throw fail("Give the pay.");
  if (!/^\d{4}-\d{2}-\d{2}$/.test(start)) throw fail("Give the start date.");
  const currency = typeof body.currency === "string" ? body.currency : "UGX";
  const { business } = staffOf(ctx);
  const id = nextId(ctx.state, "off");
  const letter = `${business.name} offers ${c.full_name} the job of ${title} from ${start}, at ${currency} ${pay} a month.${typeof body.extra === "string" && body.extra.trim() ? `\n\n${body.extra.trim()}` : ""}`;
  const o: Offer = { id, candidate_id: c.id, title, currency, pay_minor: pay, start_on: start, status: "draft", signature_name: null, responded_at: null, decline_reason: null, body: letter, url: `https://jobs.vek.africa/offer/${id}` };
  b.offers.push(o);
  if (c.stage !== "offer" && c.stage !== "hired") c.stage = "offer";
  return ok(hiringAnswer(ctx, c), 201);
}

function offerOf(ctx: Context): Offer {
  const o = ctx.state.candidateHiring.offers.find((x) => x.id === ctx.params.id);
  if (!o) throw notFound("Offer");
  ctx.params.id = o.candidate_id;
  candidateOf(ctx);
  return o;
}

function sendOffer(ctx: Context) {
  const o = offerOf(ctx);
  if (o.status !== "draft" && o.status !== "sent") throw new ApiFail(409, "This offer is closed.");
  o.status = "sent";
  const c = candidateOf(ctx);
  const digits = (c.phone ?? "").replace(/[^\d]/g, "");
  if (!digits) throw fail(`${c.full_name} gave no phone number.`);
  return ok({ id: o.id, status: o.status, whatsapp_url: `https://wa.me/${digits}?text=${encodeURIComponent(`Your offer from us: ${o.url}`)}`, sent_at: nowText(ctx.state) });
}

function withdrawOffer(ctx: Context) {
  const o = offerOf(ctx);
  if (o.status !== "draft" && o.status !== "sent") throw new ApiFail(409, "This offer is closed.");
  o.status = "withdrawn";
  return ok({ id: o.id, status: o.status });
}

export const candidateHiringRoutes: Route[] = [
  { method: "GET", pattern: "/hr/candidates/:id/hiring", handler: (ctx) => ok(hiringAnswer(ctx, candidateOf(ctx))) },
  { method: "POST", pattern: "/hr/candidates/:id/screen", handler: screen },
  { method: "POST", pattern: "/hr/candidates/:id/interviews", handler: bookInterview },
  { method: "PATCH", pattern: "/hr/interviews/:id", handler: interviewDone },
  { method: "GET", pattern: "/hr/interviews/:id/ics", handler: interviewIcs },
  { method: "POST", pattern: "/hr/candidates/:id/scorecards", handler: addScorecard },
  { method: "PUT", pattern: "/hr/candidates/:id/checks", handler: saveChecks },
  { method: "POST", pattern: "/hr/candidates/:id/offers", handler: makeOffer },
  { method: "POST", pattern: "/hr/offers/:id/send", handler: sendOffer },
  { method: "POST", pattern: "/hr/offers/:id/withdraw", handler: withdrawOffer },
];
