// Hiring's messages, sharing and insights: the message templates (each business
// may reword them), a message to one candidate or several, the share links and
// QR image of the careers page and of each role, and the funnel figures.
import { ApiFail, bodyObject, notFound, ok, type Context, type Route } from "../http.js";
import { STAGES, type Opening } from "../seed-hiring.js";
import { books, candidateOf, careersUrl, messageOne, type MessageTemplate, readMessage } from "../state/hiring-messages.js";

export const PLACEHOLDERS = ["{first_name}", "{role}", "{business}", "{interview_time}", "{link}"];

export const TEMPLATES: MessageTemplate[] = [
  { key: "received", label: "Application received", subject: "We received your application — {business}", body: "Hello {first_name}, thank you for applying for {role} at {business}. We read every application and will be in touch." },
  { key: "shortlisted", label: "Shortlisted", subject: "Next steps for {role}", body: "Hello {first_name}, good news — you are on our shortlist for {role}. We will call you soon to arrange an interview." },
  { key: "interview", label: "Interview invitation", subject: "Interview for {role} at {business}", body: "Hello {first_name}, we would like to meet you for {role} on {interview_time}. Reply to confirm, please." },
  { key: "rejected", label: "Not this time", subject: "Your application for {role}", body: "Hello {first_name}, thank you for your interest in {role}. We will not take your application further this time, and we wish you well." },
];

function templatesOf(ctx: Context) {
  const { business } = books(ctx);
  const own = ctx.state.hiringMessages.own[business.id] ?? {};
  return TEMPLATES.map((t) => ({ ...t, ...(own[t.key] ?? {}), edited: t.key in own }));
}

function templatesAnswer(ctx: Context) {
  const { business, h } = books(ctx);
  return { templates: templatesOf(ctx), placeholders: PLACEHOLDERS, auto_ack: h.careers[business.id]?.auto_ack ?? false };
}

function saveTemplates(ctx: Context) {
  const { business, h } = books(ctx);
  const body = bodyObject(ctx);
  if (!Array.isArray(body.templates)) throw new ApiFail(422, "Send the templates as a list.");
  const own = (ctx.state.hiringMessages.own[business.id] ??= {});
  for (const raw of body.templates) {
    const t = (typeof raw === "object" && raw !== null ? raw : {}) as Record<string, unknown>;
    const key = typeof t.key === "string" ? t.key : "";
    if (!TEMPLATES.some((x) => x.key === key)) throw new ApiFail(422, "Unknown template.");
    if (t.reset === true) {
      delete own[key];
      continue;
    }
    const subject = typeof t.subject === "string" ? t.subject.trim() : "";
    const text = typeof t.body === "string" ? t.body.trim() : "";
    if (Array.from(text).length < 2) throw new ApiFail(422, "A message needs some words.");
    own[key] = { subject, body: text };
  }
  if (typeof body.auto_ack === "boolean") {
    const now = h.careers[business.id] ?? { enabled: false, intro: null, auto_ack: false };
    h.careers[business.id] = { ...now, auto_ack: body.auto_ack };
  }
  return ok(templatesAnswer(ctx));
}

function messageCandidate(ctx: Context) {
  const c = candidateOf(ctx, ctx.params.id);
  const out = messageOne(ctx, c, readMessage(bodyObject(ctx)));
  return ok({ sent: out.whatsapp_url === null, whatsapp_url: out.whatsapp_url });
}

// ---- sharing ---------------------------------------------------------------------

function shareOf(url: string, title: string, text: string) {
  const e = encodeURIComponent;
  return {
    url,
    title,
    text,
    whatsapp: `https://wa.me/?text=${e(text)}`,
    facebook: `https://www.facebook.com/sharer/sharer.php?u=${e(url)}`,
    linkedin: `https://www.linkedin.com/sharing/share-offsite/?url=${e(url)}`,
    x: `https://x.com/intent/post?text=${e(text)}`,
    email: `mailto:?subject=${e(title)}&body=${e(text)}`,
  };
}

function careersShare(ctx: Context) {
  const { business, h } = books(ctx);
  if (!h.careers[business.id]?.enabled) throw new ApiFail(409, "Switch on your careers page first.");
  const url = careersUrl(business.id);
  return shareOf(url, `Jobs at ${business.name}`, `We are hiring at ${business.name}. See our open roles and apply here: ${url}`);
}

function roleOf(ctx: Context): Opening {
  const o = books(ctx).openings.find((x) => x.id === ctx.params.id);
  if (!o) throw notFound("Role");
  return o;
}

function roleShare(ctx: Context) {
  const { business, h } = books(ctx);
  const o = roleOf(ctx);
  if (!h.careers[business.id]?.enabled) throw new ApiFail(409, "Switch on your careers page first.");
  if (!o.is_public) throw new ApiFail(409, "Tick “On the careers page” to get its link.");
  const url = `${careersUrl(business.id)}/${o.id}`;
  return shareOf(url, `${o.title} — ${business.name}`, `We are hiring: ${o.title}. Apply here: ${url}`);
}

const escapeXml = (t: string) => t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

// The demo has no QR encoder: its image is a framed card with the link written in it.
function qrImage(url: string) {
  const text = `<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240"><rect width="240" height="240" fill="#fff" stroke="#111" stroke-width="8"/><rect x="24" y="24" width="48" height="48" fill="#111"/><rect x="168" y="24" width="48" height="48" fill="#111"/><rect x="24" y="168" width="48" height="48" fill="#111"/><text x="120" y="128" font-size="9" text-anchor="middle" font-family="sans-serif">${escapeXml(url)}</text></svg>`;
  return { status: 200, raw: { contentType: "image/svg+xml", text } };
}

// ---- insights ----------------------------------------------------------------------

function isoWeek(t: number): string {
  const d = new Date(t);
  const day = (d.getUTCDay() + 6) % 7;
  const thursday = new Date(Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate() - day + 3));
  const firstThursday = new Date(Date.UTC(thursday.getUTCFullYear(), 0, 4));
  const week = 1 + Math.round((thursday.getTime() - firstThursday.getTime()) / 86_400_000 / 7 - ((firstThursday.getUTCDay() + 6) % 7) / 7 + 3 / 7);
  return `${thursday.getUTCFullYear()}-W${String(week).padStart(2, "0")}`;
}

const REACHED: Record<string, number> = { applied: 0, screening: 1, interview: 2, offer: 3, hired: 4, rejected: 0 };

function insights(ctx: Context) {
  const { candidates, h, openings } = books(ctx);
  const roleId = ctx.query.get("role_id");
  if (roleId && !openings.some((o) => o.id === roleId)) throw notFound("Role");
  const mine = candidates.filter((c) => !roleId || c.job_opening_id === roleId);
  const pipeline = STAGES.filter((s) => s !== "rejected");
  // everybody counts at each stage they reached; a rejected candidate at the stage they had reached is not known, so only as applied
  const funnel = pipeline.map((stage, i) => ({ stage, count: mine.filter((c) => (REACHED[c.stage] ?? 0) >= i).length }));
  const flagged = mine.filter((c) => {
    const o = openings.find((x) => x.id === c.job_opening_id);
    return o?.questions.some((q) => q.knockout !== null && c.answers.some((a) => a.question === q.text && a.answer.trim().toLowerCase() === q.knockout!.toLowerCase()));
  }).length;
  const sources = [...new Set(mine.map((c) => c.source))].map((source) => {
    const rows = mine.filter((c) => c.source === source);
    return { source, applied: rows.length, interviewed: rows.filter((c) => (REACHED[c.stage] ?? 0) >= 2).length, hired: rows.filter((c) => c.stage === "hired").length };
  });
  // days between a candidate's moves, by the stage they left
  const spent = new Map<string, number[]>();
  for (const c of mine) {
    const moves = h.events.filter((e) => e.candidate_id === c.id && e.event_type === "moved").sort((a, b) => a.at.localeCompare(b.at));
    let from = "applied";
    let since = Date.parse(c.applied_at);
    for (const m of moves) {
      const at = Date.parse(m.at);
      spent.set(from, [...(spent.get(from) ?? []), (at - since) / 86_400_000]);
      from = STAGES.find((s) => m.title === { applied: "Applied", screening: "Shortlisted", interview: "Interview", offer: "Offer", hired: "Hired", rejected: "Not this time" }[s]) ?? from;
      since = at;
    }
  }
  const stage_days = pipeline.filter((s) => spent.has(s)).map((stage) => {
    const list = spent.get(stage)!;
    return { stage, days: Math.round((list.reduce((n, d) => n + d, 0) / list.length) * 10) / 10 };
  });
  const now = ctx.state.now().getTime();
  const weeks = Array.from({ length: 12 }, (_, i) => isoWeek(now - (11 - i) * 7 * 86_400_000)).map((week) => ({
    week,
    count: mine.filter((c) => isoWeek(Date.parse(c.applied_at)) === week).length,
  }));
  return { funnel, rejected: mine.filter((c) => c.stage === "rejected").length, flagged, sources, stage_days, weeks };
}

const EXIT_WORDS: Record<string, string> = {
  resignation: "Resignation", contract_end: "End of contract", termination: "Termination", redundancy: "Redundancy", dismissal: "Dismissal", retirement: "Retirement", death: "Death",
};

// The last twelve months of hiring: applications by source, the hired and how
// long they took, offers, and who left and why.
function hiringNumbers(ctx: Context) {
  const { business, candidates, h } = books(ctx);
  const since = ctx.state.now().getTime() - 365 * 86_400_000;
  const recent = candidates.filter((c) => Date.parse(c.applied_at) >= since);
  const by = new Map<string, number>();
  for (const c of recent) by.set(c.source, (by.get(c.source) ?? 0) + 1);
  const hired = recent.filter((c) => c.stage === "hired");
  const days = hired
    .map((c) => h.events.find((e) => e.candidate_id === c.id && e.event_type === "hired"))
    .filter((e): e is NonNullable<typeof e> => Boolean(e))
    .map((e, i) => (Date.parse(e.at) - Date.parse(hired[i]!.applied_at)) / 86_400_000);
  const left = ctx.state.employeeFiles.separations.filter((x) => x.business_id === business.id && x.status === "completed" && Date.parse(x.last_day) >= since);
  const reasons = new Map<string, number>();
  for (const x of left) for (const r of x.exit_interview?.reasons.length ? x.exit_interview.reasons : [EXIT_WORDS[x.kind] ?? x.kind]) reasons.set(r, (reasons.get(r) ?? 0) + 1);
  return {
    applied: { count: recent.length, by_source: [...by].map(([source, count]) => ({ source, count })).sort((a, b) => b.count - a.count) },
    hired: { count: hired.length, average_days: days.length ? Math.round(days.reduce((n, d) => n + d, 0) / days.length) : null },
    // the demo keeps no offer letters
    offers: { sent: 0, accepted: 0 },
    left: { count: left.length, reasons: [...reasons].map(([reason, count]) => ({ reason, count })).sort((a, b) => b.count - a.count).slice(0, 3) },
  };
}

export const hiringMessageRoutes: Route[] = [
  { method: "GET", pattern: "/hr/hiring-numbers", handler: (ctx) => ok(hiringNumbers(ctx)) },
  { method: "GET", pattern: "/hr/hiring/templates", handler: (ctx) => ok(templatesAnswer(ctx)) },
  { method: "PUT", pattern: "/hr/hiring/templates", handler: saveTemplates },
  { method: "POST", pattern: "/hr/hiring/candidates/:id/message", handler: messageCandidate },
  { method: "GET", pattern: "/hr/hiring/insights", handler: (ctx) => ok(insights(ctx)) },
  { method: "GET", pattern: "/hr/careers/share", handler: (ctx) => ok(careersShare(ctx)) },
  { method: "GET", pattern: "/hr/careers/qr.svg", handler: (ctx) => qrImage(careersShare(ctx).url) },
  { method: "GET", pattern: "/hr/roles/:id/share", handler: (ctx) => ok(roleShare(ctx)) },
  { method: "GET", pattern: "/hr/roles/:id/qr.svg", handler: (ctx) => qrImage(roleShare(ctx).url) },
];
