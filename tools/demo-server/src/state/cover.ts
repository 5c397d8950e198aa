// The cover board of the sites: each post's shifts on each day, who stands
// them and what is wrong with that (leave, a missing licence, absence), and
// the totals of places filled and short that People Today shows too.
import type { CoverRec, PostRec } from "../seed-sites.js";
import type { Business, DemoState } from "../state.js";
import { LICENCE_TYPES } from "./people-files.js";

const DAY = 86_400_000;
export const addDays = (d: string, n: number) => new Date(Date.parse(`${d}T00:00:00Z`) + n * DAY).toISOString().slice(0, 10);
// ISO weekday digit of a date: "1" Monday to "7" Sunday.
export const weekdayOf = (d: string) => String(((new Date(`${d}T00:00:00Z`).getUTCDay() + 6) % 7) + 1);
export const typeWord = (t: string) => (LICENCE_TYPES[t] ?? t).toLowerCase();

export function peopleOf(state: DemoState, business: Business) {
  return state.staff.employees.filter((e) => e.business_id === business.id);
}
export const nameOf = (state: DemoState, id: string) => state.staff.employees.find((e) => e.id === id)?.full_name ?? "Somebody";

export function postsOf(state: DemoState, siteId: string) {
  return state.sites.posts.filter((p) => p.site_id === siteId && p.is_active);
}
export const shiftsOf = (state: DemoState, postId: string) => state.sites.shifts.filter((s) => s.post_id === postId);


export function awayOn(state: DemoState, businessId: string, employeeId: string, d: string) {
  return state.leave.requests.some((l) => l.business_id === businessId && l.employee_id === employeeId && l.status === "approved" && l.start_on <= d && l.end_on >= d);
}

// Licence types the person holds that are still valid on the day.
export function heldOn(state: DemoState, employeeId: string, d: string): string[] {
  return [...new Set(state.employeeFiles.credentials.filter((c) => c.employee_id === employeeId && (c.expires_on === null || c.expires_on.slice(0, 10) >= d)).map((c) => c.credential_type))];
}

const ATTENDANCE_WORDS: Record<string, string> = { present: "Present", late: "Late", absent: "Absent", half_day: "Half day", leave: "On leave" };

export function personOnSlot(state: DemoState, business: Business, post: PostRec, c: CoverRec, today: string) {
  const e = state.staff.employees.find((x) => x.id === c.employee_id);
  const mark = state.rota.attendance.find((r) => r.business_id === business.id && r.employee_id === c.employee_id && r.date === c.day);
  const problems: string[] = [];
  if (awayOn(state, business.id, c.employee_id, c.day)) problems.push("on leave");
  if (post.required_credential_type && !heldOn(state, c.employee_id, c.day).includes(post.required_credential_type)) problems.push(`no valid ${typeWord(post.required_credential_type)}`);
  if (mark?.status === "absent") problems.push("absent");
  return {
    schedule_id: c.id, employee_id: c.employee_id, employee_name: e?.full_name ?? "Somebody", employee_code: e?.employee_code ?? null,
    attendance: mark ? (ATTENDANCE_WORDS[mark.status] ?? mark.status) : c.day < today ? "No record" : c.day === today ? "Not in yet" : null,
    check_in_place: mark?.check_in_place ?? null, check_in_distance_m: mark?.check_in_distance_m ?? null, problems,
  };
}

// Who stands each post's shifts over `count` days from `start`, and the totals of places filled and short.
export function coverBoard(state: DemoState, business: Business, start: string, count: number, only: string | null) {
  const today = state.now().toISOString().slice(0, 10);
  const sites = state.sites.sites.filter((s) => s.business_id === business.id && s.is_active && (only === null || s.id === only));
  const totals = { required: 0, filled: 0, uncovered_slots: 0, short_slots: 0 };
  const dates = Array.from({ length: count }, (_, i) => addDays(start, i));
  const days = dates.map((date) => ({
    date,
    sites: sites
      .map((s) => ({
        site_id: s.id, name: s.name, customer_name: state.customers.find((c) => c.id === s.customer_id)?.name ?? null,
        posts: postsOf(state, s.id)
          .map((p) => ({
            post_id: p.id, name: p.name, required_credential_type: p.required_credential_type,
            slots: shiftsOf(state, p.id)
              .filter((x) => x.weekdays.includes(weekdayOf(date)))
              .map((x) => {
                const people = state.sites.cover.filter((c) => c.post_shift_id === x.id && c.day === date).map((c) => personOnSlot(state, business, p, c, today));
                const filled = people.length;
                const slotState = filled >= x.people_required ? "covered" : filled === 0 ? "uncovered" : "short";
                totals.required += x.people_required;
                totals.filled += Math.min(filled, x.people_required);
                if (slotState === "uncovered") totals.uncovered_slots++;
                if (slotState === "short") totals.short_slots++;
                return { post_shift_id: x.id, label: x.label, start_time: x.start_time, end_time: x.end_time, state: slotState, filled, people_required: x.people_required, people };
              }),
          }))
          .filter((p) => p.slots.length > 0),
      }))
      .filter((s) => s.posts.length > 0),
  }));
  const employees = peopleOf(state, business)
    .filter((e) => e.is_active)
    .map((e) => ({
      employee_id: e.id, employee_name: e.full_name, employee_code: e.employee_code, role_title: e.role_title,
      away: dates.filter((d) => awayOn(state, business.id, e.id, d)),
      credentials: heldOn(state, e.id, dates[0]!),
      booked: dates.filter((d) => state.sites.cover.some((c) => c.business_id === business.id && c.employee_id === e.id && c.day === d)),
    }));
  return { totals, days, employees };
}

