// The staff sheet's rules: the records, the cell readers, tabs, search and
// sort, the heading and empty texts, the bodies sent for edits and pasted
// rows, and the CSV.
import { readAmount, readDate, readOptionalText, readRequiredText, type Parsed, type SheetChange, type SheetSort } from "@ui/shared/sheet-grid";
import { csvText } from "@web/lib/csv";
import { formatMoneyMinor, localDay, plainAmount } from "@web/lib/page-helpers";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import { textSortKey } from "@web/lib/page-kit/text-sort-key";
import type { WriteOutcome } from "@web/lib/page-kit/write";
import { CELL, EMPTY, PASTE, TABS } from "./staff-texts";
import { calendarDay } from "@web/lib/page-kit/days";

export type Cadence = "monthly" | "biweekly" | "weekly";
export type Standing = "probation" | "confirmed" | "extended" | "terminated";
export const STANDINGS: readonly Standing[] = ["probation", "confirmed", "extended", "terminated"];
const CADENCES: readonly Cadence[] = ["monthly", "biweekly", "weekly"];

export interface StaffRow {
  employee_id: string;
  employee_name: string;
  employee_code?: string | null;
  role_title?: string | null;
  department_id?: string | null;
  department_name?: string | null;
  manager_employee_id?: string | null;
  manager_employee_name?: string | null;
  phone?: string | null;
  email?: string | null;
  national_id?: string | null;
  nssf_number?: string | null;
  tin?: string | null;
  mobile_money_number?: string | null;
  hire_date?: string | null;
  default_amount_minor?: number | null;
  currency?: string | null;
  payment_cadence?: string | null;
  confirmation_status?: string | null;
  is_active?: boolean;
  employment_status?: string | null;
  branch_id?: string | null;
  last_paid_at?: string | null;
}

export interface Named {
  id: string;
  name: string;
  is_active?: boolean;
}

export interface RoleItem {
  id: string;
  title: string;
  is_active?: boolean;
}

export interface Directory {
  summary: { active_count: number; leaving_count: number; on_probation_count: number; monthly_cost_minor: Array<{ currency: string; amount_minor: number }> };
  departments: Named[];
  job_roles: RoleItem[];
  branches: Array<{ id: string; name: string }>;
  employees: StaffRow[];
}

function list<T>(v: unknown): T[] {
  return Array.isArray(v) ? (v as T[]) : [];
}

// The answer as the page reads it; anything missing reads as empty.
export function readDirectory(data: unknown): Directory {
  const d = (data ?? {}) as Partial<Directory>;
  const s = (d.summary ?? {}) as Partial<Directory["summary"]>;
  return {
    summary: {
      active_count: s.active_count ?? 0,
      leaving_count: s.leaving_count ?? 0,
      on_probation_count: s.on_probation_count ?? 0,
      monthly_cost_minor: list(s.monthly_cost_minor),
    },
    departments: list(d.departments),
    job_roles: list(d.job_roles),
    branches: list(d.branches),
    employees: list<StaffRow & { full_name?: string }>(d.employees)
      .filter((e) => typeof e?.employee_id === "string")
      // a person added on this computer carries the name as it was sent
      .map((e) => (typeof e.employee_name === "string" ? e : { ...e, employee_name: String(e.full_name ?? "") })),
  };
}

// The answer read once per kept answer, so its people keep their identity
// between visits (and what is worked out on them can be kept).
const directoryOnce = perAnswer((data: object, _: null) => readDirectory(data), () => "");
export const directoryOf = (data: unknown): Directory => (typeof data === "object" && data !== null ? directoryOnce(data, null) : readDirectory(data));

// ---- cells ---------------------------------------------------------------------

export const readName = (text: string): Parsed<string> => readRequiredText(text, 160, 2);

export const optionalReader = (max: number) => (text: string): Parsed<string | null> => readOptionalText(text, max);

// Lower-cased without spaces, then exactly or by the first four letters typed.
export function readCadence(text: string): Parsed<Cadence> {
  const t = text.toLowerCase().replace(/\s+/g, "");
  const hit = CADENCES.find((c) => c === t) ?? (t.length >= 4 ? CADENCES.find((c) => c.startsWith(t.slice(0, 4))) : undefined);
  return hit ? { ok: true, value: hit } : { ok: false, error: CELL.cadence };
}

export function readStanding(text: string): Parsed<Standing> {
  const t = text.trim();
  return (STANDINGS as readonly string[]).includes(t) ? { ok: true, value: t as Standing } : { ok: false, error: CELL.standing };
}

// A department cell: none, a known department (any case), or a new name.
export type DepartmentValue = { id: string | null; name: null } | { id: null; name: string };

export function findDepartment(departments: readonly Named[], name: string): Named | undefined {
  const key = name.trim().toLowerCase();
  return departments.find((d) => d.name.toLowerCase() === key);
}

export function readDepartment(text: string, departments: readonly Named[]): Parsed<DepartmentValue> {
  const t = text.trim();
  if (t === "") return { ok: true, value: { id: null, name: null } };
  const n = Array.from(t).length;
  if (n < 2 || n > 120) return { ok: false, error: CELL.departmentLength };
  const known = findDepartment(departments, t);
  return { ok: true, value: known ? { id: known.id, name: null } : { id: null, name: t } };
}

export function readManager(text: string, row: StaffRow, people: readonly StaffRow[]): Parsed<string | null> {
  const t = text.trim();
  if (t === "") return { ok: true, value: null };
  const key = t.toLowerCase();
  const hit = people.find((p) => p.employee_name.toLowerCase() === key);
  if (!hit) return { ok: false, error: `Nobody here is called "${t}".` };
  if (hit.employee_id === row.employee_id) return { ok: false, error: CELL.selfManager };
  return { ok: true, value: hit.employee_id };
}

export function readHireDate(text: string): Parsed<string | null> {
  if (text.trim() === "") return { ok: true, value: null };
  return readDate(text);
}

export const payText = (r: StaffRow) => (typeof r.default_amount_minor === "number" ? formatMoneyMinor(r.default_amount_minor, r.currency) : "—");

// ---- tabs, filters, search and sort --------------------------------------------

export type TabKey = (typeof TABS)[number]["key"];
export const NO_DEPARTMENT = "-none-";

const leaving = (r: StaffRow) => r.employment_status === "offboarding" || r.is_active === false;

export function inTab(r: StaffRow, tab: TabKey): boolean {
  if (tab === "working") return r.is_active !== false && r.employment_status !== "offboarding";
  if (tab === "probation") return r.is_active !== false && r.confirmation_status === "probation";
  if (tab === "leaving") return leaving(r);
  return true;
}

// The row's background: leavers dimmed, people on probation tinted.
export const TONES = { leaving: "#eeece7", probation: "#fff6df" } as const;
export function rowTone(r: StaffRow): string | null {
  if (leaving(r)) return TONES.leaving;
  if (r.confirmation_status === "probation") return TONES.probation;
  return null;
}

export function searchText(r: StaffRow): string {
  return [r.employee_name, r.employee_code, r.role_title, r.department_name, r.phone, r.email]
    .map((t) => (typeof t === "string" ? t.toLowerCase() : ""))
    .join("\n");
}

export interface Indexed {
  row: StaffRow;
  text: string;
}

export const indexRows = (rows: readonly StaffRow[]): Indexed[] => rows.map((row) => ({ row, text: searchText(row) }));

export interface Filter {
  tab: TabKey;
  department: string;
  search: string;
}

export function filterRows(rows: readonly Indexed[], f: Filter): StaffRow[] {
  const q = f.search.trim().toLowerCase();
  const out: StaffRow[] = [];
  for (const { row, text } of rows) {
    if (!inTab(row, f.tab)) continue;
    if (f.department === NO_DEPARTMENT ? row.department_id : f.department !== "" && row.department_id !== f.department) continue;
    if (q !== "" && !text.includes(q)) continue;
    out.push(row);
  }
  return out;
}

export const DEFAULT_SORT: SheetSort = { key: "employee_name", dir: "asc" };
export const SORTABLE = new Set(["employee_name", "employee_code", "role_title", "department_id", "hire_date", "default_amount_minor", "confirmation_status"]);

export function nextSort(sort: SheetSort, key: string): SheetSort {
  if (sort.key === key) return { key, dir: sort.dir === "asc" ? "desc" : "asc" };
  return { key, dir: "asc" };
}

// A text's sort key, worked out once per row (case and accents folded, numbers by value).
export const textKey = textSortKey;

function sortValue(r: StaffRow, key: string): string | number | null {
  if (key === "default_amount_minor") return r.default_amount_minor ?? null;
  const v = key === "department_id" ? r.department_name : (r as unknown as Record<string, unknown>)[key];
  return typeof v === "string" && v !== "" ? textKey(v) : null;
}

// Numbers by value, texts by their folded keys; empty cells last either way.
export function sortRows(rows: readonly StaffRow[], sort: SheetSort): StaffRow[] {
  const sign = sort.dir === "asc" ? 1 : -1;
  const keyed = rows.map((row, i) => ({ row, i, v: sortValue(row, sort.key) }));
  keyed.sort((a, b) => {
    if (a.v === null || b.v === null) return a.v === b.v ? a.i - b.i : a.v === null ? 1 : -1;
    const c = a.v < b.v ? -1 : a.v > b.v ? 1 : 0;
    return c === 0 ? a.i - b.i : sign * c;
  });
  return keyed.map((k) => k.row);
}

// The people sorted and indexed for search, once per kept answer and sort.
export const sortedIndexed = perAnswer(
  (rows: readonly StaffRow[], sort: SheetSort) => indexRows(sortRows(rows, sort)),
  (sort) => `${sort.key} ${sort.dir}`,
);

// ---- heading and empty texts ---------------------------------------------------

export function headingLine(d: Directory): string {
  const s = d.summary;
  const counts: string[] = [];
  const working = s.active_count - s.leaving_count;
  if (working !== 0) counts.push(`${working} working`);
  if (s.on_probation_count !== 0) counts.push(`${s.on_probation_count} on probation`);
  if (s.leaving_count !== 0) counts.push(`${s.leaving_count} leaving`);
  const costs = s.monthly_cost_minor.filter((c) => c.amount_minor !== 0).map((c) => formatMoneyMinor(c.amount_minor, c.currency));
  const head = counts.join(", ");
  if (costs.length === 0) return head;
  return `${head}${head ? " · " : ""}${costs.join(" + ")} a month`;
}

export function emptyText(total: number, f: Filter): string {
  if (total === 0) return EMPTY.nobody;
  const tab = TABS.find((t) => t.key === f.tab);
  if (f.tab !== "all" && tab && f.search.trim() === "" && f.department === "") {
    return `Nobody ${tab.words} here. ${total} ${total === 1 ? "person is" : "people are"} under All.`;
  }
  return EMPTY.noMatch;
}

// ---- bodies --------------------------------------------------------------------

// One row's edit: each changed key with its value; a name goes as both name
// keys, a department typed by a new name as its name.
export function editBody(changes: readonly SheetChange[]): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  for (const c of changes) {
    if (c.key === "employee_name") {
      body.full_name = c.value;
      body.employee_name = c.value;
    } else if (c.key === "department_id") {
      const v = c.value as DepartmentValue;
      if (v.name !== null) body.department_name = v.name;
      else body.department_id = v.id;
    } else body[c.key] = c.value ?? null;
  }
  return body;
}

const YMD = /^\d{4}-\d{2}-\d{2}$/;

export interface PasteContext {
  people: readonly StaffRow[];
  departments: readonly Named[];
  currency: string;
}

const norm = (t: string | null | undefined) => (t ?? "").trim().toLowerCase();

// What makes two people the same: the code, the national ID, or name and phone together.
function identities(name: string, code: string, nin: string, phone: string): string[] {
  const out: string[] = [];
  if (norm(code)) out.push(`code:${norm(code)}`);
  if (norm(nin)) out.push(`nin:${norm(nin)}`);
  if (norm(phone)) out.push(`np:${norm(name)}\n${norm(phone)}`);
  return out;
}

export type PastePlan = { body: Record<string, unknown>; name: string } | { problem: string };

// Reads the pasted rows in order: the bodies to send and the problems, each
// problem at its row's place. A nameless row is skipped.
export function planPaste(rows: readonly Record<string, string>[], ctx: PasteContext): Array<PastePlan | null> {
  const seen = new Set<string>();
  for (const p of ctx.people) for (const k of identities(p.employee_name, p.employee_code ?? "", p.national_id ?? "", p.phone ?? "")) seen.add(k);
  return rows.map((row) => {
    const cell = (k: string) => (row[k] ?? "").trim();
    const name = cell("employee_name");
    if (name === "") return null;
    if (cell("default_amount_minor") === "") return { problem: `${name}: ${PASTE.noPay}` };
    const pay = readAmount(cell("default_amount_minor"), ctx.currency);
    if (!pay.ok) return { problem: `${name}: ${pay.error}` };
    const ids = identities(name, cell("employee_code"), cell("national_id"), cell("phone"));
    if (ids.some((k) => seen.has(k))) return { problem: `${name}: ${PASTE.already}` };
    for (const k of ids) seen.add(k);
    const opt = (k: string) => cell(k) || null;
    const deptText = cell("department_id");
    const known = deptText ? findDepartment(ctx.departments, deptText) : undefined;
    const hire = cell("hire_date");
    const body: Record<string, unknown> = {
      full_name: name,
      employee_code: opt("employee_code"),
      role_title: opt("role_title"),
      phone: opt("phone"),
      email: opt("email"),
      ...(deptText && !known ? { department_name: deptText } : { department_id: known?.id ?? null }),
      default_amount_minor: pay.value,
      currency: ctx.currency,
      payment_cadence: "monthly",
      hire_date: YMD.test(hire) ? `${hire}T00:00:00Z` : null,
      national_id: opt("national_id"),
      nssf_number: opt("nssf_number"),
      tin: opt("tin"),
      mobile_money_number: opt("mobile_money_number"),
    };
    return { body, name };
  });
}

export interface PasteResult {
  created: number;
  errors: string[];
}

export const PASTE_WORKERS = 4;

// Sends the planned rows four at a time; problems keep the rows' order.
export async function createPastedRows(
  rows: readonly Record<string, string>[],
  ctx: PasteContext,
  create: (body: Record<string, unknown>) => Promise<WriteOutcome<unknown>>,
): Promise<PasteResult> {
  const plan = planPaste(rows, ctx);
  const problems: Array<string | null> = plan.map((p) => (p && "problem" in p ? p.problem : null));
  const jobs = plan.flatMap((p, i) => (p && "body" in p ? [{ i, ...p }] : []));
  let created = 0;
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const job = jobs[next++]!;
      const outcome = await create(job.body);
      if (outcome.kind === "failed") problems[job.i] = `${job.name}: ${outcome.error || PASTE.notAdded}`;
      else created++;
    }
  };
  await Promise.all(Array.from({ length: Math.min(PASTE_WORKERS, jobs.length) }, worker));
  return { created, errors: problems.filter((p): p is string => p !== null) };
}

// ---- CSV -----------------------------------------------------------------------

export const CSV_HEADER = [
  "Name", "Code", "Role", "Department", "Reports to", "Phone", "Email", "NIN", "NSSF", "TIN",
  "Mobile money", "Pay", "Currency", "Cadence", "Standing", "Started",
] as const;
export const CSV_MIME = "text/csv;charset=utf-8;";

export function staffCsv(rows: readonly StaffRow[], baseCurrency: string): string {
  return csvText(
    CSV_HEADER,
    rows.map((r) => {
      const currency = r.currency || baseCurrency;
      return [
        r.employee_name, r.employee_code, r.role_title, r.department_name, r.manager_employee_name, r.phone, r.email,
        r.national_id, r.nssf_number, r.tin, r.mobile_money_number,
        typeof r.default_amount_minor === "number" ? plainAmount(r.default_amount_minor, currency) : "",
        currency, r.payment_cadence || "monthly", r.confirmation_status, calendarDay(r.hire_date),
      ];
    }),
  );
}

export const csvFileName = (now: Date) => `people-${localDay(now)}.csv`;
