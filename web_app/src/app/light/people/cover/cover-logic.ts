// The cover board's rules: reading the board, its headline, each slot's and
// person's lines, the gaps filter, who may be put on a slot and in what order,
// and the texts of putting people on and copying cover forward.
import { addDays } from "@web/lib/page-helpers";
import { licenceWord } from "@web/lib/page-kit/staff-records";
import { dateFormat } from "@ui/shared/intl-format";

export const COVERAGE_PATH = "/hr/coverage";
export const ASSIGN_PATH = "/hr/coverage/assign";
export const COPY_PATH = "/hr/coverage/copy";
export const SITES_HREF = "/light/people/sites";
export const scheduleOffPath = (id: string) => `${COVERAGE_PATH}/${encodeURIComponent(id)}`;
export const personHref = (id: string) => `/light/people/${encodeURIComponent(id)}`;

export type SlotState = "covered" | "short" | "uncovered";
export type CheckInPlace = "on_site" | "away" | "no_location";

export interface SlotPerson {
  schedule_id: string;
  employee_id: string;
  employee_name: string;
  employee_code: string | null;
  attendance: string | null;
  check_in_place: CheckInPlace | null;
  check_in_distance_m: number | null;
  problems: string[];
}

export interface Slot {
  post_shift_id: string;
  label: string;
  start_time: string;
  end_time: string;
  state: SlotState;
  filled: number;
  people_required: number;
  people: SlotPerson[];
}

export interface CoverPost {
  post_id: string;
  name: string;
  required_credential_type: string | null;
  slots: Slot[];
}

export interface CoverSite {
  site_id: string;
  name: string;
  customer_name: string | null;
  posts: CoverPost[];
}

export interface CoverDay {
  date: string;
  sites: CoverSite[];
}

export interface CoverPerson {
  employee_id: string;
  employee_name: string;
  employee_code: string | null;
  role_title: string | null;
  away: string[];
  credentials: string[];
  booked: string[];
}

export interface Totals {
  required: number;
  filled: number;
  uncovered_slots: number;
  short_slots: number;
}

export interface Coverage {
  totals: Totals;
  days: CoverDay[];
  employees: CoverPerson[];
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const list = (v: unknown): Record<string, unknown>[] => (Array.isArray(v) ? v.map(obj) : []);
const texts = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : []);
const STATES: readonly SlotState[] = ["covered", "short", "uncovered"];
const PLACES: readonly CheckInPlace[] = ["on_site", "away", "no_location"];

export function readCoverage(data: unknown): Coverage {
  const d = obj(data);
  const t = obj(d.totals);
  return {
    totals: { required: num(t.required) ?? 0, filled: num(t.filled) ?? 0, uncovered_slots: num(t.uncovered_slots) ?? 0, short_slots: num(t.short_slots) ?? 0 },
    days: list(d.days).map((day) => ({
      date: String(day.date ?? ""),
      sites: list(day.sites).map((s) => ({
        site_id: String(s.site_id ?? ""),
        name: String(s.name ?? ""),
        customer_name: str(s.customer_name),
        posts: list(s.posts).map((p) => ({
          post_id: String(p.post_id ?? ""),
          name: String(p.name ?? ""),
          required_credential_type: str(p.required_credential_type),
          slots: list(p.slots).map((x) => ({
            post_shift_id: String(x.post_shift_id ?? ""),
            label: String(x.label ?? ""),
            start_time: String(x.start_time ?? ""),
            end_time: String(x.end_time ?? ""),
            state: STATES.includes(x.state as SlotState) ? (x.state as SlotState) : "uncovered",
            filled: num(x.filled) ?? 0,
            people_required: num(x.people_required) ?? 0,
            people: list(x.people).map((m) => ({
              schedule_id: String(m.schedule_id ?? ""),
              employee_id: String(m.employee_id ?? ""),
              employee_name: String(m.employee_name ?? ""),
              employee_code: str(m.employee_code),
              attendance: str(m.attendance),
              check_in_place: PLACES.includes(m.check_in_place as CheckInPlace) ? (m.check_in_place as CheckInPlace) : null,
              check_in_distance_m: num(m.check_in_distance_m),
              problems: texts(m.problems),
            })),
          })),
        })),
      })),
    })),
    employees: list(d.employees).map((e) => ({
      employee_id: String(e.employee_id ?? ""),
      employee_name: String(e.employee_name ?? ""),
      employee_code: str(e.employee_code),
      role_title: str(e.role_title),
      away: texts(e.away),
      credentials: texts(e.credentials),
      booked: texts(e.booked),
    })),
  };
}

export function coveragePath(start: string, days: 1 | 7, siteId: string | null): string {
  return `${COVERAGE_PATH}?start=${start}&days=${days}${siteId ? `&site_id=${encodeURIComponent(siteId)}` : ""}`;
}

export const TEXT = {
  title: "Cover",
  detailNone: "Every post, every shift, and who is standing it.",
  oneSite: "One site only · ",
  everySite: "show every site",
  day: "Day",
  week: "7 days",
  gapsOnly: "Gaps only",
  back: "‹",
  forward: "›",
  today: "Today",
  date: "Date",
  emptyTitle: "No posts need anybody on this day",
  emptyDetail: "Add your sites and their posts, with how many people each needs per shift. This board then shows every gap.",
  emptyLink: "Set up sites",
  addPeople: "Add people",
  addSomebody: "Add somebody",
  copyDay: "Copy to tomorrow",
  copyWeek: "Copy week forward",
  copyWeekTitle: "Copy these 7 days forward",
  copyWhy: "The same people on the same posts. Anybody on leave, without a valid licence, or already booked is left out and named.",
  onto: "Onto",
  startingOn: "Starting on",
  copy: "Copy",
  cancel: "Cancel",
  freeFirst: " People who are free come first.",
  covered: "Already covered.",
  atSite: "at the site",
  noLocation: "no location",
  onLeave: "on leave",
  noLicence: "no licence",
  booked: "already on a shift",
  loadWhat: "the cover board",
} as const;

const STATE_WORDS: Record<SlotState, string> = { covered: "Covered", short: "Short", uncovered: "Nobody" };

export function headline(t: Totals): string {
  if (t.required <= 0) return TEXT.detailNone;
  const p = Math.round((t.filled / t.required) * 100);
  return `${t.filled} of ${t.required} places filled (${p}%) · ${t.uncovered_slots} with nobody · ${t.short_slots} short`;
}

export const nothingNeeded = (c: Coverage) => c.days.every((d) => d.sites.length === 0);
export const siteHeading = (s: CoverSite) => (s.customer_name ? `${s.name} · ${s.customer_name}` : s.name);
export const slotTitle = (p: CoverPost, s: Slot) => `${p.name} · ${s.label} ${s.start_time}–${s.end_time}`;
export const licenceLine = (type: string) => `Armed / licensed: ${licenceWord(type).toLowerCase()}`;
export const badgeText = (s: Slot) => `${STATE_WORDS[s.state]} ${s.filled}/${s.people_required}`;
export const missing = (s: Slot) => Math.max(0, s.people_required - s.filled);
export const addLabel = (s: Slot) => (missing(s) > 1 ? TEXT.addPeople : TEXT.addSomebody);
export const takeOffLabel = (m: SlotPerson) => `Take ${m.employee_name} off`;
export const takenOff = (m: SlotPerson, post: string) => `${m.employee_name} taken off ${post}.`;
export const codeSuffix = (m: SlotPerson) => (m.employee_code ? ` · ${m.employee_code}` : "");

// "1.3 km" from 1,000 m, else whole metres.
export function distanceText(m: number): string {
  return m >= 1000 ? `${(m / 1000).toFixed(1)} km` : `${Math.round(m)} m`;
}

export function placeText(m: Pick<SlotPerson, "check_in_place" | "check_in_distance_m">): string | null {
  if (m.check_in_place === "on_site") return TEXT.atSite;
  if (m.check_in_place === "no_location") return TEXT.noLocation;
  if (m.check_in_place === "away") return m.check_in_distance_m !== null ? `clocked in ${distanceText(m.check_in_distance_m)} away` : "clocked in away";
  return null;
}

// The person's line after their name: attendance, where they clocked in, and problems.
export function personLine(m: SlotPerson): string {
  return [m.attendance, placeText(m), m.problems.length > 0 ? m.problems.join(", ") : null].filter((x): x is string => !!x).join(" · ");
}

// Gaps only: slots not covered or with somebody who has a problem; posts and
// sites left with nothing are dropped.
export function gapsOnly(days: readonly CoverDay[]): CoverDay[] {
  return days.map((d) => ({
    ...d,
    sites: d.sites
      .map((s) => ({
        ...s,
        posts: s.posts.map((p) => ({ ...p, slots: p.slots.filter((x) => x.state !== "covered" || x.people.some((m) => m.problems.length > 0)) })).filter((p) => p.slots.length > 0),
      }))
      .filter((s) => s.posts.length > 0),
  }));
}

// ----- days -----

export const SHIFT_DAYS = { day: 1, week: 7 } as const;

export function dayLong(iso: string): string {
  const d = new Date(`${iso}T00:00:00Z`);
  if (Number.isNaN(d.getTime())) return iso;
  return dateFormat("en-GB", { weekday: "short", day: "numeric", month: "short", timeZone: "UTC" }).format(d);
}

// ----- putting people on -----

export interface Candidate {
  id: string;
  name: string;
  hint: string | null;
  flag: string | null;
  disabled: boolean;
  rank: number;
}

export function candidates(people: readonly CoverPerson[], post: CoverPost, slot: Slot, day: string): Candidate[] {
  const on = new Set(slot.people.map((m) => m.employee_id));
  return people
    .filter((p) => !on.has(p.employee_id))
    .map((p): Candidate => {
      const hint = [p.employee_code, p.role_title].filter((x): x is string => !!x).join(" · ") || null;
      const base = { id: p.employee_id, name: p.employee_name, hint };
      if (p.away.includes(day)) return { ...base, flag: TEXT.onLeave, disabled: true, rank: 2 };
      if (post.required_credential_type && !p.credentials.includes(post.required_credential_type)) return { ...base, flag: TEXT.noLicence, disabled: true, rank: 2 };
      if (p.booked.includes(day)) return { ...base, flag: TEXT.booked, disabled: false, rank: 1 };
      return { ...base, flag: null, disabled: false, rank: 0 };
    })
    .sort((a, b) => a.rank - b.rank || a.name.localeCompare(b.name));
}

export const assignTitle = (post: CoverPost, slot: Slot) => `${post.name} · ${slot.label}`;
export function assignLine(slot: Slot, day: string): string {
  const need = missing(slot);
  return `${dayLong(day)}, ${slot.start_time}–${slot.end_time}. ${need > 0 ? `Needs ${need} more.` : TEXT.covered}${TEXT.freeFirst}`;
}
export const addCount = (n: number) => `Add ${n}`;

export interface AssignAnswer {
  created: number;
  refused: string[];
}

export function readAssign(data: unknown): AssignAnswer {
  const d = obj(data);
  return { created: num(d.created) ?? 0, refused: list(d.refused).map((r) => String(r.reason ?? "")).filter((r) => r !== "") };
}

// What putting people on came to: a notice, or an error when nobody was put on.
export function assignOutcome(a: AssignAnswer, post: string): { notice: string } | { error: string } {
  if (a.created === 0 && a.refused.length > 0) return { error: a.refused.join("; ") };
  return { notice: `Put ${a.created} on ${post}.${a.refused.length > 0 ? ` Not added: ${a.refused.join("; ")}` : ""}` };
}

// ----- copying forward -----

export const copyTitle = (days: 1 | 7, day: string) => (days === 7 ? TEXT.copyWeekTitle : `Copy ${dayLong(day)}'s cover`);
export const copyDefault = (days: 1 | 7, day: string) => addDays(day, days);
export const copyReady = (day: string, onto: string) => /^\d{4}-\d{2}-\d{2}$/.test(onto) && onto > day;

export function copyBody(day: string, onto: string, days: 1 | 7, siteId: string | null) {
  return { from_date: day, to_date: onto, days, site_id: siteId };
}

export function copiedText(data: unknown): string {
  const d = obj(data);
  const n = num(d.count) ?? 0;
  const refused = list(d.refused).map((r) => String(r.reason ?? ""));
  const head = `Copied ${n} ${n === 1 ? "shift" : "shifts"}.`;
  if (refused.length === 0) return head;
  return `${head} ${refused.length} could not be copied: ${refused.slice(0, 4).join("; ")}${refused.length > 4 ? "…" : ""}`;
}
