// The licences page's rules: reading the answer, the tiles, the filters, each
// row's line and the texts the page shows.
import { licenceWord, type Tone } from "@web/lib/page-kit/staff-records";
import { dateFormat } from "@ui/shared/intl-format";
import { utcToday } from "@web/lib/page-kit/days";

export const CREDENTIALS_PATH = "/hr/credentials";
export const DIRECTORY_PATH = "/hr/directory";

export interface Licence {
  id: string;
  employee_id: string;
  employee_name: string | null;
  credential_type: string;
  type_label: string | null;
  title: string | null;
  number: string | null;
  issuer: string | null;
  state: string | null;
  days_left: number | null;
  expires_on: string | null;
}

export interface LicenceSummary {
  expired: number;
  within_7: number;
  within_30: number;
  within_60: number;
}

export interface LicencesAnswer {
  credentials: Licence[];
  summary: LicenceSummary;
  types: Array<readonly [string, string]>;
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const count = (v: unknown) => num(v) ?? 0;

export function readLicences(data: unknown): LicencesAnswer {
  const d = obj(data);
  const s = obj(d.summary);
  const credentials = (Array.isArray(d.credentials) ? d.credentials : []).map((x): Licence => {
    const c = obj(x);
    return {
      id: String(c.id ?? ""),
      employee_id: String(c.employee_id ?? ""),
      employee_name: str(c.employee_name),
      credential_type: String(c.credential_type ?? "other"),
      type_label: str(c.type_label),
      title: str(c.title),
      number: str(c.number),
      issuer: str(c.issuer),
      state: str(c.state),
      days_left: num(c.days_left),
      expires_on: str(c.expires_on),
    };
  });
  const types = (Array.isArray(d.types) ? d.types : []).map((x) => {
    const t = obj(x);
    return [String(t.value ?? ""), String(t.label ?? t.value ?? "")] as const;
  });
  return { credentials, summary: { expired: count(s.expired), within_7: count(s.within_7), within_30: count(s.within_30), within_60: count(s.within_60) }, types };
}

export interface Tile {
  label: string;
  value: number;
  tone: Tone;
}

export function tiles(s: LicenceSummary): Tile[] {
  const loud = (n: number, tone: Tone): Tone => (n > 0 ? tone : "quiet");
  return [
    { label: "Expired", value: s.expired, tone: loud(s.expired, "danger") },
    { label: "Within 7 days", value: s.within_7, tone: loud(s.within_7, "danger") },
    { label: "Within 30 days", value: s.within_30, tone: loud(s.within_30, "warning") },
    { label: "Within 60 days", value: s.within_60, tone: loud(s.within_60, "warning") },
  ];
}

export type LicenceFilter = "attention" | "expired" | "all";
export const FILTERS: ReadonlyArray<{ key: LicenceFilter; label: string }> = [
  { key: "attention", label: "Needs attention" },
  { key: "expired", label: "Expired" },
  { key: "all", label: "All" },
];

// A missing day count sorts as far away.
const daysOf = (l: Licence) => l.days_left ?? 999;

export function needsAttention(l: Licence): boolean {
  return l.state === "expired" || (l.state === "expiring" && daysOf(l) <= 60);
}

export const typeWord = (l: Licence) => l.type_label || licenceWord(l.credential_type);

export function shownLicences(list: readonly Licence[], filter: LicenceFilter, kind: string, search: string): Licence[] {
  const q = search.trim().toLowerCase();
  return list.filter((l) => {
    if (filter === "attention" && !needsAttention(l)) return false;
    if (filter === "expired" && l.state !== "expired") return false;
    if (kind && l.credential_type !== kind) return false;
    if (!q) return true;
    return [l.employee_name, l.number, typeWord(l)].some((t) => (t ?? "").toLowerCase().includes(q));
  });
}

// "{title, else type word} · {number} · {issuer}"
export const rowLine = (l: Licence) => [l.title || typeWord(l), l.number, l.issuer].filter((p): p is string => !!p).join(" · ");

const who = (l: Licence) => l.employee_name || "Somebody";
export const renewedNotice = (l: Licence) => `${who(l)}'s ${typeWord(l).toLowerCase()} renewed.`;
export const renewTitle = (l: Licence) => `Renew ${who(l)}'s ${typeWord(l).toLowerCase()}`;
export const removeQuestion = (l: Licence) => `Remove ${who(l)}'s ${typeWord(l).toLowerCase()}?`;

export const TEXT = {
  title: "Licences and certificates",
  detail: "Guard and firearm licences, first aid, driving permits — and when each runs out.",
  add: "Add licence",
  everyKind: "Every kind",
  search: "Name or number",
  renew: "Renew",
  remove: "Remove",
  removeWhy: "Only for a record entered by mistake. A licence that ran out should stay, so its history is kept.",
  removed: "Removed.",
  saved: "Saved.",
  emptyTitle: "No licences recorded yet",
  emptyDetail:
    "Record each guard's licence and expiry date. Armed posts then only take people with a valid firearm licence, and this page warns you before anything runs out.",
  emptyAdd: "Add a licence",
  nothingSoon: "Nothing runs out in the next 60 days.",
  nothingMatches: "Nothing matches.",
  loadWhat: "the licences",
} as const;

export const nothingShown = (filter: LicenceFilter) => (filter === "attention" ? TEXT.nothingSoon : TEXT.nothingMatches);

export interface PickPerson {
  id: string;
  name: string;
  hint: string | null;
}

// Active people for the picker; the hint is their code, else their role.
export function pickPeople(directory: unknown): PickPerson[] {
  const list = obj(directory).employees;
  return (Array.isArray(list) ? list : [])
    .map(obj)
    .filter((e) => e.is_active !== false)
    .map((e) => ({ id: String(e.employee_id ?? e.id ?? ""), name: String(e.employee_name ?? e.full_name ?? ""), hint: str(e.employee_code) || str(e.role_title) }));
}

export const todayUtc = (now: Date = new Date()) => utcToday(now);

export function dayText(iso: string | null | undefined): string {
  if (!iso) return "—";
  const d = new Date(/T/.test(iso) ? iso : `${iso}T00:00:00Z`);
  if (Number.isNaN(d.getTime())) return "—";
  return dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric", timeZone: "UTC" }).format(d);
}
