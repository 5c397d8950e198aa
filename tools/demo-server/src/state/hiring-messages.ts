// The hiring messages each business has reworded, by template key, and a
// message to one candidate or several.
import { ApiFail, bodyObject, notFound, ok, type Context } from "../http.js";
import type { Candidate } from "../seed-hiring.js";
import { nextId, nowText } from "../state.js";
import { staffOf } from "./staff.js";
export interface MessageTemplate {
  key: string;
  label: string;
  subject: string;
  body: string;
}
export interface HiringMessagesBook {
  // business id → the templates it has reworded, by key
  own: Record<string, Record<string, { subject: string; body: string }>>;
}

export const seedHiringMessages = (): HiringMessagesBook => ({ own: {} });

export function books(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const h = ctx.state.hiring;
  const mine = <R extends { business_id: string }>(rows: R[]) => rows.filter((r) => r.business_id === business.id);
  return { business, people, openings: mine(h.openings), candidates: mine(h.candidates), h };
}

export const firstName = (name: string) => name.trim().split(/\s+/)[0] ?? "";

export const digits = (phone: string | null) => (phone ?? "").replace(/[^\d]/g, "");

export function fill(ctx: Context, text: string, c: Candidate) {
  const { business, openings } = books(ctx);
  const role = openings.find((o) => o.id === c.job_opening_id)?.title ?? "the role";
  const link = careersUrl(business.id);
  return text
    .replaceAll("{first_name}", firstName(c.full_name))
    .replaceAll("{role}", role)
    .replaceAll("{business}", business.name)
    .replaceAll("{interview_time}", "the time we agree")
    .replaceAll("{link}", link);
}

export function readMessage(body: Record<string, unknown>) {
  const channel = body.channel;
  if (channel !== "whatsapp" && channel !== "email") throw new ApiFail(422, "Send by WhatsApp or email.");
  const text = typeof body.body === "string" ? body.body.trim() : "";
  if (Array.from(text).length < 2) throw new ApiFail(422, "Write the message first.");
  const subject = typeof body.subject === "string" ? body.subject.trim() : "";
  if (channel === "email" && !subject) throw new ApiFail(422, "An email needs a subject.");
  return { channel, text, subject, template: typeof body.template === "string" ? body.template : null };
}

// One message to one candidate: a WhatsApp link to open, or an e-mail sent.
export function messageOne(ctx: Context, c: Candidate, m: ReturnType<typeof readMessage>): { whatsapp_url: string | null } {
  const text = fill(ctx, m.text, c);
  if (m.channel === "whatsapp") {
    if (!digits(c.phone)) throw new ApiFail(422, `${c.full_name} gave no phone number.`);
    ctx.state.hiring.events.push({ id: nextId(ctx.state, "cev"), business_id: c.business_id, candidate_id: c.id, event_type: "message", title: "WhatsApp message", detail: text, at: nowText(ctx.state) });
    return { whatsapp_url: `https://wa.me/${digits(c.phone)}?text=${encodeURIComponent(text)}` };
  }
  if (!c.email) throw new ApiFail(422, `${c.full_name} gave no email.`);
  ctx.state.hiring.events.push({ id: nextId(ctx.state, "cev"), business_id: c.business_id, candidate_id: c.id, event_type: "message", title: `Emailed: ${fill(ctx, m.subject, c)}`, detail: text, at: nowText(ctx.state) });
  return { whatsapp_url: null };
}

// The message sent with a rejection, to those it can reach: an e-mail needs
// an address, WhatsApp a phone; nobody is refused for lacking one.
export function rejectionMessage(ctx: Context, c: Candidate, raw: unknown): { whatsapp_url: string | null } | null {
  if (typeof raw !== "object" || raw === null) return null;
  const m = readMessage(raw as Record<string, unknown>);
  if (m.channel === "email" ? !c.email : !digits(c.phone)) return null;
  return messageOne(ctx, c, m);
}

export function candidateOf(ctx: Context, id: string | undefined): Candidate {
  const c = books(ctx).candidates.find((x) => x.id === id);
  if (!c) throw notFound("Candidate");
  return c;
}

// The bulk message: WhatsApp links to tap one by one, or e-mails sent.
export function bulkMessage(ctx: Context, ids: string[]) {
  const m = readMessage(bodyObject(ctx));
  const failed: Array<{ id: string; reason: string }> = [];
  const whatsapp: Array<{ id: string; name: string; url: string }> = [];
  let done = 0;
  for (const id of ids) {
    try {
      const c = candidateOf(ctx, id);
      const out = messageOne(ctx, c, m);
      if (out.whatsapp_url) whatsapp.push({ id, name: c.full_name, url: out.whatsapp_url });
      done += 1;
    } catch (e) {
      failed.push({ id, reason: e instanceof ApiFail && typeof e.detail === "string" ? e.detail : "Not found." });
    }
  }
  return ok({ done, failed, ...(m.channel === "whatsapp" ? { whatsapp } : {}) });
}

export const careersUrl = (businessId: string) => `https://jobs.vek.africa/${businessId}`;
