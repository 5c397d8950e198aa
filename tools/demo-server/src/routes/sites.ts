// Sites, their posts and the cover board: who stands which post shift on
// which day, with the gaps, leave and licences that decide who may.
import { ApiFail, bodyObject, invalid, isObject, noContent, notFound, ok, type Context, type Route } from "../http.js";
import type { GpsMode, PostRec, PostShiftRec, SiteRec } from "../seed-sites.js";
import { nextId, type Business, type DemoState } from "../state.js";
import { activeBusiness } from "./common.js";
import { LICENCE_TYPES } from "../state/people-files.js";
import { addDays, awayOn, coverBoard, heldOn, nameOf, peopleOf, postsOf, shiftsOf, typeWord, weekdayOf } from "../state/cover.js";

const DAY = 86_400_000;
const DATE = /^\d{4}-\d{2}-\d{2}$/;
const TIME = /^([01]\d|2[0-3]):[0-5]\d$/;
const MODES: readonly GpsMode[] = ["record", "require", "off"];
const refuse = (loc: string, msg: string) => invalid([["body", loc], msg]);

function siteOut(state: DemoState, s: SiteRec) {
  const posts = postsOf(state, s.id).map((p) => ({
    id: p.id, name: p.name, required_credential_type: p.required_credential_type, instructions: p.instructions,
    shifts: shiftsOf(state, p.id).map(({ id, label, start_time, end_time, people_required, weekdays }) => ({ id, label, start_time, end_time, people_required, weekdays })),
  }));
  return {
    id: s.id, name: s.name, is_active: s.is_active, customer_id: s.customer_id,
    customer_name: state.customers.find((c) => c.id === s.customer_id)?.name ?? null,
    address: s.address, contact_name: s.contact_name, contact_phone: s.contact_phone, supervisor_employee_id: s.supervisor_employee_id,
    supervisor_name: s.supervisor_employee_id ? nameOf(state, s.supervisor_employee_id) : null,
    notes: s.notes, latitude: s.latitude, longitude: s.longitude, radius_m: s.radius_m, gps_mode: s.gps_mode,
    people_per_day: posts.reduce((n, p) => n + p.shifts.reduce((m, x) => m + x.people_required, 0), 0),
    posts,
  };
}

function sitesAnswer(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  return {
    sites: state.sites.sites.filter((s) => s.business_id === business.id).map((s) => siteOut(state, s)),
    customers: state.customers.filter((c) => c.business_id === business.id && c.is_active).map(({ id, name }) => ({ id, name })),
    credential_types: Object.entries(LICENCE_TYPES).map(([value, label]) => ({ value, label })),
  };
}

function ownSite(ctx: Context, id: string | undefined): SiteRec {
  const business = activeBusiness(ctx);
  const s = ctx.state.sites.sites.find((x) => x.business_id === business.id && x.id === id);
  if (!s) throw notFound("Site");
  return s;
}

function ownPost(ctx: Context): PostRec {
  const business = activeBusiness(ctx);
  const p = ctx.state.sites.posts.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!p) throw notFound("Post");
  return p;
}

const textOrNull = (v: unknown, key: string): string | null => {
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw refuse(key, "Input should be a valid string");
  return v.trim() === "" ? null : v.trim();
};

// The site's fields as sent, laid over what it holds; the whole is then checked.
function siteFields(ctx: Context, business: Business, had: SiteRec | null): Omit<SiteRec, "id" | "business_id" | "is_active"> {
  const body = bodyObject(ctx);
  const base = had ?? { name: "", customer_id: null, address: null, contact_name: null, contact_phone: null, supervisor_employee_id: null, notes: null, latitude: null, longitude: null, radius_m: 150, gps_mode: "record" as GpsMode };
  const pick = <K extends keyof typeof base>(k: K, read: (v: unknown) => (typeof base)[K]) => (k in body ? read(body[k]) : base[k]);
  const name = pick("name", (v) => (typeof v === "string" ? v.trim() : ""));
  if (Array.from(name).length < 2) throw refuse("name", "Give the site a name of at least 2 characters.");
  const coord = (k: "latitude" | "longitude", limit: number) =>
    pick(k, (v) => {
      if (v === null) return null;
      if (typeof v !== "number" || !Number.isFinite(v) || Math.abs(v) > limit) throw refuse(k, `The ${k} should be a number within ±${limit}.`);
      return v;
    });
  const latitude = coord("latitude", 90);
  const longitude = coord("longitude", 180);
  if ((latitude === null) !== (longitude === null)) throw refuse("latitude", "Give both the latitude and the longitude, or neither.");
  const radius_m = pick("radius_m", (v) => (typeof v === "number" && Number.isInteger(v) ? v : Number.NaN));
  if (!(radius_m >= 25 && radius_m <= 5000)) throw refuse("radius_m", "The radius should be between 25 and 5,000 m.");
  const gps_mode = pick("gps_mode", (v) => v as GpsMode);
  if (!MODES.includes(gps_mode)) throw refuse("gps_mode", "Clock-ins should be record, require or off.");
  if (gps_mode === "require" && latitude === null) throw refuse("gps_mode", "Set the site's location before requiring people to be there.");
  const customer_id = pick("customer_id", (v) => textOrNull(v, "customer_id"));
  if (customer_id !== null && !ctx.state.customers.some((c) => c.business_id === business.id && c.id === customer_id)) throw refuse("customer_id", "There is no such customer.");
  const supervisor_employee_id = pick("supervisor_employee_id", (v) => textOrNull(v, "supervisor_employee_id"));
  if (supervisor_employee_id !== null && !peopleOf(ctx.state, business).some((e) => e.id === supervisor_employee_id && e.is_active)) {
    throw refuse("supervisor_employee_id", "The supervisor should be somebody on the staff.");
  }
  return {
    name, customer_id, supervisor_employee_id, latitude, longitude, radius_m, gps_mode,
    address: pick("address", (v) => textOrNull(v, "address")),
    contact_name: pick("contact_name", (v) => textOrNull(v, "contact_name")),
    contact_phone: pick("contact_phone", (v) => textOrNull(v, "contact_phone")),
    notes: pick("notes", (v) => textOrNull(v, "notes")),
  };
}

interface SentShift {
  id: string | null;
  label: string;
  start_time: string;
  end_time: string;
  people_required: number;
  weekdays: string;
}

function postFields(body: Record<string, unknown>) {
  const name = typeof body.name === "string" ? body.name.trim() : "";
  if (Array.from(name).length < 2) throw refuse("name", "Give the post a name of at least 2 characters.");
  const type = textOrNull(body.required_credential_type, "required_credential_type");
  if (type !== null && !(type in LICENCE_TYPES)) throw refuse("required_credential_type", "Unknown licence type.");
  if (!Array.isArray(body.shifts)) throw refuse("shifts", "Send the post's shifts as a list.");
  const shifts = body.shifts.map((raw, i): SentShift => {
    const s = isObject(raw) ? raw : {};
    const label = typeof s.label === "string" ? s.label.trim() : "";
    if (!label) throw invalid([["body", "shifts", i, "label"], "Give each shift a name."]);
    for (const k of ["start_time", "end_time"]) if (typeof s[k] !== "string" || !TIME.test(s[k] as string)) throw invalid([["body", "shifts", i, k], "Give times as HH:MM."]);
    const people = s.people_required;
    if (typeof people !== "number" || !Number.isInteger(people) || people < 1 || people > 999) throw invalid([["body", "shifts", i, "people_required"], "Each shift needs at least 1 person."]);
    const days = typeof s.weekdays === "string" ? s.weekdays : "";
    if (!/^[1-7]{1,7}$/.test(days) || new Set(days).size !== days.length) throw invalid([["body", "shifts", i, "weekdays"], "Each shift needs at least one weekday."]);
    return {
      id: typeof s.id === "string" ? s.id : null, label, start_time: s.start_time as string, end_time: s.end_time as string, people_required: people,
      weekdays: [...days].sort().join(""),
    };
  });
  return { name, required_credential_type: type, instructions: textOrNull(body.instructions, "instructions"), shifts };
}

// The post's shifts become the ones sent: kept by id, new ones added, the rest dropped.
function placeShifts(state: DemoState, post: PostRec, sent: SentShift[]) {
  const had = shiftsOf(state, post.id);
  for (const s of sent) if (s.id !== null && !had.some((h) => h.id === s.id)) throw notFound("Shift");
  const next: PostShiftRec[] = sent.map(({ id, ...rest }) => ({ id: id ?? nextId(state, "psh"), post_id: post.id, ...rest }));
  state.sites.shifts = [...state.sites.shifts.filter((s) => s.post_id !== post.id), ...next];
}

// ----- the cover board -----

function coverage(ctx: Context) {
  const start = ctx.query.get("start") ?? "";
  if (!DATE.test(start) || Number.isNaN(Date.parse(start))) throw invalid([["query", "start"], "Give start as YYYY-MM-DD."]);
  const count = Number(ctx.query.get("days") ?? "1");
  if (count !== 1 && count !== 7) throw invalid([["query", "days"], "Days should be 1 or 7."]);
  return coverBoard(ctx.state, activeBusiness(ctx), start, count, ctx.query.get("site_id"));
}

function shiftAndPost(state: DemoState, business: Business, shiftId: unknown) {
  const shift = state.sites.shifts.find((s) => s.id === shiftId);
  const post = shift ? state.sites.posts.find((p) => p.id === shift.post_id && p.business_id === business.id && p.is_active) : undefined;
  if (!shift || !post) throw notFound("Shift");
  return { shift, post };
}

// Why a person may not stand a post shift on a day, or null when they may.
function refusal(state: DemoState, business: Business, post: PostRec, shift: PostShiftRec, employeeId: string, d: string): string | null {
  const e = peopleOf(state, business).find((x) => x.id === employeeId && x.is_active);
  if (!e) return "Somebody who is not on the staff was left out";
  if (state.sites.cover.some((c) => c.post_shift_id === shift.id && c.employee_id === employeeId && c.day === d)) return `${e.full_name} is already on it`;
  if (awayOn(state, business.id, employeeId, d)) return `${e.full_name} is on leave on ${d}`;
  if (post.required_credential_type && !heldOn(state, employeeId, d).includes(post.required_credential_type)) {
    return `${e.full_name} has no valid ${typeWord(post.required_credential_type)}`;
  }
  return null;
}

function assign(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const body = bodyObject(ctx);
  const { shift, post } = shiftAndPost(state, business, body.post_shift_id);
  const d = typeof body.day === "string" ? body.day.slice(0, 10) : "";
  if (!DATE.test(d) || Number.isNaN(Date.parse(d))) throw refuse("day", "Give the day as YYYY-MM-DD.");
  if (!shift.weekdays.includes(weekdayOf(d))) throw refuse("day", "That shift is not worked on that day.");
  const ids = body.employee_ids;
  if (!Array.isArray(ids) || ids.length === 0 || !ids.every((x) => typeof x === "string")) throw refuse("employee_ids", "Choose at least one person.");
  let created = 0;
  const refused: Array<{ employee_id: string; reason: string }> = [];
  for (const id of new Set(ids as string[])) {
    const why = refusal(state, business, post, shift, id, d);
    if (why) {
      refused.push({ employee_id: id, reason: why });
      continue;
    }
    state.sites.cover.push({ id: nextId(state, "cov"), business_id: business.id, post_shift_id: shift.id, employee_id: id, day: d });
    created++;
  }
  return ok({ created, refused }, created > 0 ? 201 : 200);
}

// The same people on the same posts, `days` days from `from_date` laid onto
// `to_date` on; whoever may not stand it there is left out and named.
function copy(ctx: Context) {
  const business = activeBusiness(ctx);
  const state = ctx.state;
  const body = bodyObject(ctx);
  const day = (k: string) => {
    const v = typeof body[k] === "string" ? (body[k] as string).slice(0, 10) : "";
    if (!DATE.test(v) || Number.isNaN(Date.parse(v))) throw refuse(k, "Give the day as YYYY-MM-DD.");
    return v;
  };
  const from = day("from_date");
  const to = day("to_date");
  if (body.days !== 1 && body.days !== 7) throw refuse("days", "Days should be 1 or 7.");
  if (to <= from) throw refuse("to_date", "Copy onto a day after the one copied.");
  const siteId = body.site_id === undefined || body.site_id === null ? null : String(body.site_id);
  if (siteId !== null) ownSite(ctx, siteId);
  const shift = Math.round((Date.parse(to) - Date.parse(from)) / DAY);
  const last = addDays(from, (body.days as number) - 1);
  const source = state.sites.cover.filter((c) => c.business_id === business.id && c.day >= from && c.day <= last);
  let count = 0;
  const refused: Array<{ reason: string }> = [];
  for (const c of source) {
    const { shift: ps, post } = (() => {
      try {
        return shiftAndPost(state, business, c.post_shift_id);
      } catch {
        return { shift: null, post: null };
      }
    })();
    if (!ps || !post) continue;
    if (siteId !== null && post.site_id !== siteId) continue;
    if (!state.sites.sites.some((s) => s.id === post.site_id && s.is_active)) continue;
    const onto = addDays(c.day, shift);
    if (!ps.weekdays.includes(weekdayOf(onto))) continue;
    if (state.sites.cover.some((x) => x.post_shift_id === ps.id && x.employee_id === c.employee_id && x.day === onto)) continue;
    const booked = state.sites.cover.some((x) => x.business_id === business.id && x.employee_id === c.employee_id && x.day === onto);
    const why = booked ? `${nameOf(state, c.employee_id)} is already booked on ${onto}` : refusal(state, business, post, ps, c.employee_id, onto);
    if (why) {
      refused.push({ reason: why });
      continue;
    }
    state.sites.cover.push({ id: nextId(state, "cov"), business_id: business.id, post_shift_id: ps.id, employee_id: c.employee_id, day: onto });
    count++;
  }
  return ok({ count, refused });
}

export const siteRoutes: Route[] = [
  { method: "GET", pattern: "/hr/sites", handler: (ctx) => ok(sitesAnswer(ctx)) },
  {
    method: "POST",
    pattern: "/hr/sites",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const rec: SiteRec = { id: nextId(ctx.state, "site"), business_id: business.id, is_active: true, ...siteFields(ctx, business, null) };
      ctx.state.sites.sites.push(rec);
      return ok(siteOut(ctx.state, rec), 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/sites/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const s = ownSite(ctx, ctx.params.id);
      const body = bodyObject(ctx);
      if ("is_active" in body) {
        if (typeof body.is_active !== "boolean") throw refuse("is_active", "Input should be a valid boolean");
        s.is_active = body.is_active;
      }
      if (Object.keys(body).some((k) => k !== "is_active")) Object.assign(s, siteFields(ctx, business, s));
      return ok(siteOut(ctx.state, s));
    },
  },
  {
    method: "POST",
    pattern: "/hr/sites/:id/posts",
    handler: (ctx) => {
      const s = ownSite(ctx, ctx.params.id);
      if (!s.is_active) throw new ApiFail(409, "This site is closed. Reopen it to add posts.");
      const { shifts, ...fields } = postFields(bodyObject(ctx));
      const post: PostRec = { id: nextId(ctx.state, "post"), business_id: s.business_id, site_id: s.id, is_active: true, ...fields };
      ctx.state.sites.posts.push(post);
      placeShifts(ctx.state, post, shifts.map((x) => ({ ...x, id: null })));
      return ok(siteOut(ctx.state, s).posts.find((p) => p.id === post.id), 201);
    },
  },
  {
    method: "PATCH",
    pattern: "/hr/posts/:id",
    handler: (ctx) => {
      const post = ownPost(ctx);
      const body = bodyObject(ctx);
      if (Object.keys(body).length === 1 && "is_active" in body) {
        if (typeof body.is_active !== "boolean") throw refuse("is_active", "Input should be a valid boolean");
        post.is_active = body.is_active;
        return ok({ id: post.id, is_active: post.is_active });
      }
      const { shifts, ...fields } = postFields(body);
      placeShifts(ctx.state, post, shifts);
      Object.assign(post, fields);
      const site = ctx.state.sites.sites.find((s) => s.id === post.site_id)!;
      return ok(siteOut(ctx.state, site).posts.find((p) => p.id === post.id) ?? { id: post.id });
    },
  },
  { method: "GET", pattern: "/hr/coverage", handler: (ctx) => ok(coverage(ctx)) },
  { method: "POST", pattern: "/hr/coverage/assign", handler: assign },
  { method: "POST", pattern: "/hr/coverage/copy", handler: copy },
  {
    method: "DELETE",
    pattern: "/hr/coverage/:id",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const list = ctx.state.sites.cover;
      const i = list.findIndex((c) => c.business_id === business.id && c.id === ctx.params.id);
      if (i < 0) throw notFound("Shift booking");
      list.splice(i, 1);
      return noContent();
    },
  },
];
