// The sites page's rules: reading the sites answer, each site's and post's
// lines, and the site and post forms with what they send.
import { weekdaysText } from "@web/lib/page-kit/people-tabs";
import { licenceWord } from "@web/lib/page-kit/staff-records";

export const SITES_PATH = "/hr/sites";
export const DIRECTORY_PATH = "/hr/directory";
export const sitePath = (id: string) => `${SITES_PATH}/${encodeURIComponent(id)}`;
export const postsPath = (siteId: string) => `${sitePath(siteId)}/posts`;
export const postPath = (id: string) => `/hr/posts/${encodeURIComponent(id)}`;
export const coverHref = (siteId: string) => `/light/people/cover?site=${encodeURIComponent(siteId)}`;

export type GpsMode = "record" | "require" | "off";

export interface PostShift {
  id: string;
  label: string;
  start_time: string;
  end_time: string;
  people_required: number;
  weekdays: string;
}

export interface Post {
  id: string;
  name: string;
  required_credential_type: string | null;
  instructions: string | null;
  shifts: PostShift[];
}

export interface Site {
  id: string;
  name: string;
  is_active: boolean;
  customer_id: string | null;
  customer_name: string | null;
  address: string | null;
  contact_name: string | null;
  contact_phone: string | null;
  supervisor_employee_id: string | null;
  supervisor_name: string | null;
  notes: string | null;
  latitude: number | null;
  longitude: number | null;
  radius_m: number;
  gps_mode: GpsMode;
  people_per_day: number;
  posts: Post[];
}

export interface SitesAnswer {
  sites: Site[];
  customers: Array<{ id: string; name: string }>;
  credentialTypes: Array<{ value: string; label: string }>;
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const list = (v: unknown): Record<string, unknown>[] => (Array.isArray(v) ? v.map(obj) : []);
const MODES: readonly GpsMode[] = ["record", "require", "off"];

export function readSites(data: unknown): SitesAnswer {
  const d = obj(data);
  const sites = list(d.sites).map(
    (s): Site => ({
      id: String(s.id ?? ""),
      name: String(s.name ?? ""),
      is_active: s.is_active !== false,
      customer_id: str(s.customer_id),
      customer_name: str(s.customer_name),
      address: str(s.address),
      contact_name: str(s.contact_name),
      contact_phone: str(s.contact_phone),
      supervisor_employee_id: str(s.supervisor_employee_id),
      supervisor_name: str(s.supervisor_name),
      notes: str(s.notes),
      latitude: num(s.latitude),
      longitude: num(s.longitude),
      radius_m: num(s.radius_m) ?? 150,
      gps_mode: MODES.includes(s.gps_mode as GpsMode) ? (s.gps_mode as GpsMode) : "record",
      people_per_day: num(s.people_per_day) ?? 0,
      posts: list(s.posts).map((p) => ({
        id: String(p.id ?? ""),
        name: String(p.name ?? ""),
        required_credential_type: str(p.required_credential_type),
        instructions: str(p.instructions),
        shifts: list(p.shifts).map((x) => ({
          id: String(x.id ?? ""),
          label: String(x.label ?? ""),
          start_time: String(x.start_time ?? ""),
          end_time: String(x.end_time ?? ""),
          people_required: num(x.people_required) ?? 1,
          weekdays: String(x.weekdays ?? "1234567"),
        })),
      })),
    }),
  );
  return {
    sites,
    customers: list(d.customers).map((c) => ({ id: String(c.id ?? ""), name: String(c.name ?? "") })),
    credentialTypes: list(d.credential_types).map((t) => ({ value: String(t.value ?? ""), label: String(t.label ?? t.value ?? "") })),
  };
}

export const TEXT = {
  title: "Sites and posts",
  detailNone: "The places your people work, and how many each post needs.",
  newSite: "New site",
  emptyTitle: "No sites yet",
  emptyDetail: "Add each client site you put people on, then its posts and how many people each needs per shift. The coverage board then shows every gap.",
  emptyAdd: "Add a site",
  showClosed: "Show closed sites",
  hideClosed: "Hide closed sites",
  noDetails: "No details yet",
  cover: "Cover",
  edit: "Edit",
  addPost: "Add post",
  noPosts: "No posts yet.",
  noShifts: "No shifts — nobody is needed here yet",
  noLocation: "No location yet — clock-ins here are not checked",
  notChecked: "Location set · not checked",
  mustBe: "must be at the site",
  awayFlagged: "away is flagged",
  loadWhat: "the sites",
  // the site form
  name: "Name",
  namePlaceholder: "Nakawa warehouse",
  client: "Client (customer)",
  noClient: "Not tied to a customer",
  address: "Address",
  contact: "Client contact",
  phone: "Contact phone",
  supervisor: "Supervisor",
  location: "Location, for clock-in",
  notes: "Notes",
  notesPlaceholder: "Access codes are with the supervisor, not here.",
  saveSite: "Save site",
  closeSite: "Close this site",
  reopenSite: "Reopen this site",
  siteSaved: "Site saved.",
  cancel: "Cancel",
  // the post form
  post: "Post",
  postPlaceholder: "Main gate",
  onlyHolding: "Only people holding",
  anybody: "Anybody may stand it",
  orders: "Post orders",
  ordersPlaceholder: "Log every vehicle in and out. Patrol the fence hourly.",
  ordersHint: "Shown on each shift, so the person standing it sees them in the employee app.",
  shiftsHead: "Shifts and people needed",
  shift: "Shift",
  from: "From",
  to: "To",
  people: "People",
  remove: "Remove",
  addShift: "Add a shift",
  savePost: "Save post",
  closePost: "Close this post",
  postClosed: "Post closed. Past cover keeps its record.",
} as const;

export function headline(sites: readonly Site[]): string {
  const active = sites.filter((s) => s.is_active);
  if (active.length === 0) return TEXT.detailNone;
  const people = active.reduce((n, s) => n + s.people_per_day, 0);
  return `${active.length} sites · ${people} people needed across a day's shifts`;
}

// "{customer} · {address} · Supervisor {name} · {phone}", or "No details yet".
export function siteLine(s: Site): string {
  const parts = [s.customer_name, s.address, s.supervisor_name ? `Supervisor ${s.supervisor_name}` : null, s.contact_phone].filter((p): p is string => !!p);
  return parts.length > 0 ? parts.join(" · ") : TEXT.noDetails;
}

export function locationRule(s: Pick<Site, "latitude" | "longitude" | "radius_m" | "gps_mode">): string {
  if (s.latitude === null || s.longitude === null) return TEXT.noLocation;
  if (s.gps_mode === "off") return TEXT.notChecked;
  return `Location set · within ${s.radius_m} m · ${s.gps_mode === "require" ? TEXT.mustBe : TEXT.awayFlagged}`;
}

const EVERY_DAY = "1234567";

export function shiftText(x: Pick<PostShift, "label" | "start_time" | "end_time" | "people_required" | "weekdays">): string {
  const days = x.weekdays === EVERY_DAY ? "" : ` (${weekdaysText(x.weekdays)})`;
  return `${x.label} ${x.start_time}–${x.end_time} × ${x.people_required}${days}`;
}

export const shiftsLine = (p: Post) => (p.shifts.length > 0 ? p.shifts.map(shiftText).join(" · ") : TEXT.noShifts);

export function typeLabel(types: SitesAnswer["credentialTypes"], value: string): string {
  return types.find((t) => t.value === value)?.label ?? licenceWord(value);
}
export const needsText = (types: SitesAnswer["credentialTypes"], value: string) => `Needs ${typeLabel(types, value).toLowerCase()}`;

// ----- the site form -----

export interface SiteForm {
  id: string | null;
  name: string;
  customerId: string;
  address: string;
  contactName: string;
  contactPhone: string;
  supervisorId: string;
  notes: string;
  latitude: number | null;
  longitude: number | null;
  radiusText: string;
  mode: GpsMode;
  isActive: boolean;
}

export function siteForm(s: Site | null): SiteForm {
  return {
    id: s?.id ?? null,
    name: s?.name ?? "",
    customerId: s?.customer_id ?? "",
    address: s?.address ?? "",
    contactName: s?.contact_name ?? "",
    contactPhone: s?.contact_phone ?? "",
    supervisorId: s?.supervisor_employee_id ?? "",
    notes: s?.notes ?? "",
    latitude: s?.latitude ?? null,
    longitude: s?.longitude ?? null,
    radiusText: String(s?.radius_m ?? 150),
    mode: s?.gps_mode ?? "record",
    isActive: s?.is_active ?? true,
  };
}

export const siteFormTitle = (f: SiteForm, original: string) => (f.id ? `Edit ${original}` : TEXT.newSite);
export const radiusOf = (f: SiteForm) => (/^\d+$/.test(f.radiusText) ? Number(f.radiusText) : Number.NaN);

export function siteReady(f: SiteForm): boolean {
  const radius = radiusOf(f);
  if (Array.from(f.name.trim()).length < 2) return false;
  if (!(radius >= 25 && radius <= 5000)) return false;
  return !(f.mode === "require" && (f.latitude === null || f.longitude === null));
}

export function siteBody(f: SiteForm) {
  return {
    latitude: f.latitude,
    longitude: f.longitude,
    radius_m: radiusOf(f),
    gps_mode: f.mode,
    name: f.name.trim(),
    customer_id: f.customerId || null,
    address: f.address.trim(),
    contact_name: f.contactName.trim(),
    contact_phone: f.contactPhone.trim() || null,
    supervisor_employee_id: f.supervisorId || null,
    notes: f.notes.trim() || null,
  };
}

export const siteAdded = (name: string) => `${name} added. Now add its posts.`;

// ----- the post form -----

export interface ShiftRow {
  key: string;
  id: string | null;
  label: string;
  start: string;
  end: string;
  peopleText: string;
  weekdays: string;
}

export interface PostForm {
  siteId: string;
  id: string | null;
  name: string;
  credentialType: string;
  instructions: string;
  shifts: ShiftRow[];
}

let rowKeys = 0;
const row = (label: string, start: string, end: string, id: string | null = null, people = 1, weekdays = EVERY_DAY): ShiftRow => ({
  key: `r${++rowKeys}`, id, label, start, end, peopleText: String(people), weekdays,
});

export const newShiftRow = () => row("Shift", "08:00", "17:00");

export function postForm(siteId: string, p: Post | null): PostForm {
  return {
    siteId,
    id: p?.id ?? null,
    name: p?.name ?? "",
    credentialType: p?.required_credential_type ?? "",
    instructions: p?.instructions ?? "",
    shifts: p ? p.shifts.map((x) => row(x.label, x.start_time, x.end_time, x.id, x.people_required, x.weekdays)) : [row("Day", "06:00", "18:00"), row("Night", "18:00", "06:00")],
  };
}

const TIME = /^(\d{1,2}):(\d{2})$/;
export function timeReady(t: string): boolean {
  const m = TIME.exec(t.trim());
  return !!m && Number(m[1]) < 24 && Number(m[2]) < 60;
}
export const padTime = (t: string) => t.trim().padStart(5, "0");
export const peopleOf = (r: ShiftRow) => (/^\d{1,3}$/.test(r.peopleText) ? Number(r.peopleText) : 0);

export function shiftReady(r: ShiftRow): boolean {
  return r.label.trim() !== "" && timeReady(r.start) && timeReady(r.end) && peopleOf(r) >= 1 && r.weekdays.length > 0;
}

export function postReady(f: PostForm): boolean {
  return Array.from(f.name.trim()).length >= 2 && f.shifts.every(shiftReady);
}

export function toggleDay(weekdays: string, digit: string): string {
  const set = new Set(weekdays);
  if (set.has(digit)) set.delete(digit);
  else set.add(digit);
  return [...set].sort().join("");
}

export function postBody(f: PostForm) {
  return {
    name: f.name.trim(),
    required_credential_type: f.credentialType || null,
    instructions: f.instructions.trim() || null,
    shifts: f.shifts.map((r) => ({
      ...(r.id ? { id: r.id } : {}),
      label: r.label.trim(),
      start_time: padTime(r.start),
      end_time: padTime(r.end),
      people_required: peopleOf(r),
      weekdays: r.weekdays,
    })),
  };
}

export const postSaved = (name: string) => `${name} saved.`;

// Active people for the supervisor picker; the hint is their code, else their role.
export function directoryPeople(directory: unknown): Array<{ id: string; name: string; hint: string | null }> {
  return list(obj(directory).employees)
    .filter((e) => e.is_active !== false)
    .map((e) => ({ id: String(e.employee_id ?? e.id ?? ""), name: String(e.employee_name ?? e.full_name ?? ""), hint: str(e.employee_code) || str(e.role_title) }));
}
