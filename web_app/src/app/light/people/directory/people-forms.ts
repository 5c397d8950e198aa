// The drawer's quick edit and the "Add somebody" dialog: their starting values
// and the bodies they send.
import { AMOUNT_NOT_READ, readMoney } from "@web/lib/page-kit/money";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { DRAWER } from "./staff-texts";
import type { Directory, StaffRow } from "./staff-sheet";
import { calendarDay, utcToday } from "@web/lib/page-kit/days";

export interface DepartmentPick {
  // typed: a new name in `text`; else the chosen id ("" for none)
  typed: boolean;
  id: string;
  text: string;
}

function departmentKeys(d: DepartmentPick): Record<string, string | null> {
  if (d.typed && d.text.trim() !== "") return { department_name: d.text.trim() };
  return { department_id: d.typed || d.id === "" ? null : d.id };
}

export interface QuickEdit {
  name: string;
  role: string;
  department: DepartmentPick;
  manager: string;
  phone: string;
  momo: string;
  pay: string;
  standing: string;
}

export function quickEditStart(r: StaffRow, activeDepartments: number): QuickEdit {
  return {
    name: r.employee_name,
    role: r.role_title ?? "",
    department: { typed: activeDepartments === 0, id: r.department_id ?? "", text: "" },
    manager: r.manager_employee_id ?? "",
    phone: r.phone ?? "",
    momo: r.mobile_money_number ?? "",
    pay: "",
    standing: r.confirmation_status ?? "confirmed",
  };
}

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());

// The quick edit's body, or the refusal when the name is too short. The pay
// goes only when something was typed in it.
export function quickEditBody(v: QuickEdit, currency: string): { body: Record<string, unknown> } | { error: string } {
  const name = v.name.trim();
  if (Array.from(name).length < 2) return { error: DRAWER.nameNeeded };
  const pay = readMoney(v.pay, currency);
  if (v.pay.trim() !== "" && !pay.valid) return { error: AMOUNT_NOT_READ };
  return {
    body: {
      full_name: name,
      role_title: orNull(v.role),
      manager_employee_id: v.manager || null,
      phone: orNull(v.phone),
      mobile_money_number: v.momo.trim(),
      confirmation_status: v.standing,
      ...departmentKeys(v.department),
      ...(pay.valid && pay.minor !== null ? { default_amount_minor: pay.minor } : {}),
    },
  };
}

export interface AddValues {
  name: string;
  role: string;
  department: DepartmentPick;
  manager: string;
  phone: string;
  pay: string;
  started: string;
}

// "Today" in a form is the current UTC date.
export const todayUtc = (now: Date) => utcToday(now);

export function addStart(now: Date, activeDepartments: number): AddValues {
  return { name: "", role: "", department: { typed: activeDepartments === 0, id: "", text: "" }, manager: "", phone: "", pay: "", started: todayUtc(now) };
}

// The new person's body, or null until there is a name and a pay.
export function addBody(v: AddValues, currency: string): Record<string, unknown> | null {
  const name = v.name.trim();
  const pay = readMoney(v.pay, currency);
  if (Array.from(name).length < 2 || !pay.valid || pay.minor === null) return null;
  const dept = departmentKeys(v.department);
  return {
    full_name: name,
    role_title: orNull(v.role),
    phone: orNull(v.phone),
    department_id: dept.department_id ?? null,
    department_name: dept.department_name ?? null,
    manager_employee_id: v.manager || null,
    default_amount_minor: pay.minor,
    currency,
    payment_cadence: "monthly",
    hire_date: /^\d{4}-\d{2}-\d{2}$/.test(v.started) ? `${v.started}T12:00:00` : null,
  };
}

// ---- the drawer's facts ---------------------------------------------------------

const day = (t: string | null | undefined) => calendarDay(t) || null;

export function roleLine(r: StaffRow): string {
  return `${r.role_title || DRAWER.noRole}${r.department_name ? ` · ${r.department_name}` : ""}`;
}

// The four standings in words.
export const STANDING_WORDS: Record<string, string> = { probation: "Probation", confirmed: "Confirmed", extended: "Extended probation", terminated: "Terminated" };
export const standingWord = (s: string | null | undefined) => (s ? (STANDING_WORDS[s] ?? s) : null);

export function drawerFacts(r: StaffRow, d: Directory): Array<[string, string]> {
  const branch = d.branches.find((b) => b.id === r.branch_id)?.name;
  const pay = typeof r.default_amount_minor === "number" ? `${formatMoneyMinor(r.default_amount_minor, r.currency)} ${(r.payment_cadence ?? "monthly").toLowerCase()}` : null;
  const facts: Array<[string, string | null | undefined]> = [
    ["Code", r.employee_code],
    ["Role", r.role_title],
    ["Department", r.department_name],
    ["Reports to", r.manager_employee_name],
    ["Works at", branch],
    ["Phone", r.phone],
    ["Mobile money", r.mobile_money_number],
    ["Email", r.email],
    ["NIN", r.national_id],
    ["NSSF", r.nssf_number],
    ["TIN", r.tin],
    ["Started", day(r.hire_date)],
    ["Standing", standingWord(r.confirmation_status)],
    ["Pay", pay],
    ["Last paid", day(r.last_paid_at) ?? DRAWER.never],
  ];
  return facts.map(([k, v]) => [k, v ? v : "—"]);
}

// Active colleagues as "name (role)", for the "Reports to" choices.
export function colleagueChoices(people: readonly StaffRow[], self: string | null): Array<{ id: string; label: string }> {
  return people
    .filter((p) => p.employee_id !== self && p.is_active !== false)
    .map((p) => ({ id: p.employee_id, label: p.role_title ? `${p.employee_name} (${p.role_title})` : p.employee_name }));
}
