// The payroll page's per-person extras: the month's overtime and extras, one-off
// adjustments waiting for the next run, and advances staff asked for — their
// texts, what is read from the fields and the bodies sent.
import { amountInputText, amountText, formatMoneyMinor, readTypedAmount } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";
import { periodOf, perPayMinor, typedMinor, type PayrollPerson } from "./payroll-logic";
import { plural } from "@web/lib/page-kit/count-text";

const months = (n: number) => plural(n, "month", "months");

// The panels a person on the payroll opens, one at a time.
export type PanelKind = "extras" | "recovery" | "oneoff";
export const PANEL_BUTTONS: ReadonlyArray<readonly [PanelKind, string]> = [
  ["extras", "Overtime & extras"],
  ["recovery", "Advance or loan"],
  ["oneoff", "One-off"],
];

// ---- overtime & extras ----

// What a non-salary basis counts this month; a salary asks for days not paid.
const WORKED: Record<string, { label: string; key: "days_worked" | "hours_worked" | "units"; placeholder: string }> = {
  daily: { label: "Days worked", key: "days_worked", placeholder: "From the clock" },
  hourly: { label: "Hours worked", key: "hours_worked", placeholder: "From the clock" },
  piece: { label: "Pieces done", key: "units", placeholder: "" },
};

export function workedField(basis: string): { label: string; placeholder: string } {
  const w = WORKED[basis];
  return w ? { label: w.label, placeholder: w.placeholder } : { label: EXTRAS.daysNotPaid, placeholder: "" };
}

// A count typed as digits with an optional fraction ("2.5"); spaces and commas
// dropped; anything else is empty.
export function countFromText(typed: string): number | null {
  const t = typed.replace(/[\s,]/g, "");
  return /^(\d+(\.\d*)?|\.\d+)$/.test(t) ? Number(t) : null;
}

export interface ExtrasForm {
  month: string;
  overtime: string;
  bonus: string;
  worked: string;
  deduction: string;
  note: string;
}

// Overtime, bonus or deduction text that is not an amount: nothing is saved.
export const extrasUnread = (f: ExtrasForm, currency: string) => [f.overtime, f.bonus, f.deduction].some((t) => amountUnread(t, currency));

export function extrasBody(p: Pick<PayrollPerson, "id" | "pay_basis">, f: ExtrasForm, currency: string) {
  const w = WORKED[p.pay_basis];
  const count = countFromText(f.worked);
  return {
    employee_id: p.id,
    ...periodOf(f.month),
    overtime_amount_minor: typedMinor(f.overtime, currency),
    bonus_amount_minor: typedMinor(f.bonus, currency),
    deduction_amount_minor: typedMinor(f.deduction, currency),
    unpaid_leave_days: w ? 0 : (count ?? 0),
    days_worked: w?.key === "days_worked" ? count : null,
    hours_worked: w?.key === "hours_worked" ? count : null,
    units: w?.key === "units" ? count : null,
    note: f.note.trim() || null,
  };
}

export const EXTRAS = {
  month: "Month",
  overtime: (code: string) => `Overtime (${code})`,
  bonus: (code: string) => `Bonus (${code})`,
  daysNotPaid: "Days not paid",
  deduction: (code: string) => `Other deduction (${code})`,
  deductionPlaceholder: "Lost radio",
  note: "Note",
  hint: "Overtime and absences from attendance are added on their own; enter only what the clock does not know.",
  save: "Save extras",
  saved: (name: string) => `Saved ${name}'s extras. The next run for that month includes them.`,
  failed: "Could not save.",
};

// ---- one-off adjustments ----

export interface Adjustment {
  id: string;
  employee_id: string;
  employee_name: string;
  kind: "addition" | "deduction";
  label: string;
  amount_minor: number;
}

export function readAdjustments(raw: unknown): Adjustment[] {
  const list = Array.isArray(raw) ? raw : Array.isArray((raw as { items?: unknown } | null)?.items) ? (raw as { items: unknown[] }).items : [];
  return (list as Adjustment[]).filter((a) => a && typeof a.id === "string");
}

// The amount by the one amount reader; text that does not read counts 0, which is refused.
export const oneOffMinor = (typed: string, currency: string) => readTypedAmount(typed, currency) ?? 0;
export const canAddOneOff = (label: string, amountMinor: number) => label.trim().length >= 2 && amountMinor > 0;

export function oneOffBody(employeeId: string, kind: "addition" | "deduction", label: string, amountMinor: number) {
  return { employee_id: employeeId, kind, label: label.trim(), amount_minor: amountMinor };
}

export const adjustmentTitle = (a: Adjustment) => `${a.employee_name} · ${a.label}`;
export const adjustmentAmount = (a: Adjustment, currency: string) => `${a.kind === "deduction" ? "−" : "+"}${formatMoneyMinor(a.amount_minor, currency)}`;

export const ONE_OFF = {
  intro: "Once, on the next run: arrears, a refund, a one-off deduction. It prints on the payslip as you name it.",
  addition: "Adds to pay",
  deduction: "Takes from pay",
  what: "What it is — e.g. Arrears for October",
  add: "Add it",
  added: (name: string) => `On ${name}'s next run.`,
  failed: "That did not save.",
  waiting: "Waiting for the next run",
  takeOff: "Take off",
  takenOff: "Taken off.",
};

// ---- advances asked for ----

export interface AdvanceRequest {
  id: string;
  employee_id: string;
  employee_name: string;
  amount_minor: number;
  months: number;
  reason: string | null;
  status: string;
  created_at: string | null;
}

export function readAdvances(raw: unknown): AdvanceRequest[] {
  const list = Array.isArray(raw) ? raw : Array.isArray((raw as { items?: unknown } | null)?.items) ? (raw as { items: unknown[] }).items : [];
  return (list as AdvanceRequest[]).filter((a) => a && typeof a.id === "string" && a.status === "requested");
}

export const PAYBACK_MONTHS = [1, 2, 3, 4, 6, 9, 12] as const;

export function advanceLine(a: AdvanceRequest, currency: string, relative: (t: string) => string): string {
  let t = `${formatMoneyMinor(a.amount_minor, currency)}, paid back over ${months(a.months)}`;
  if (a.reason?.trim()) t += ` · “${a.reason.trim()}”`;
  if (a.created_at) t += ` · ${relative(a.created_at)}`;
  return t;
}

// The answer's starting values: the amount asked as plain text, and the
// months asked when they are one of the choices.
export function answerStart(a: AdvanceRequest, currency: string): { amount: string; months: number } {
  return { amount: amountInputText(a.amount_minor, currency), months: (PAYBACK_MONTHS as readonly number[]).includes(a.months) ? a.months : 1 };
}

// "About 33,334 comes off each pay. …" (rounded up).
export function perPayText(amountMinor: number, n: number, currency: string): string {
  return `About ${amountText(perPayMinor(amountMinor, n), currency)} comes off each pay. Approving records the money leaving the account you choose.`;
}

export const canApprove = (amountMinor: number, account: string) => amountMinor > 0 && account !== "";
export const canTurnDown = (note: string) => note.trim().length >= 3;

export function approveBody(amountMinor: number, n: number, account: string, note: string) {
  return { approve: true, amount_minor: amountMinor, months: n, money_location_id: account, note: note.trim() || null };
}
export const turnDownBody = (note: string) => ({ approve: false, note: note.trim() });

export const ADVANCES = {
  title: "Advances asked for",
  answer: "Answer",
  give: (code: string) => `Give them (${code})`,
  over: "Paid back over",
  monthsOption: months,
  from: "Paid from",
  note: "Note (a reason, if you turn it down)",
  approve: "Approve and pay",
  turnDown: "Turn it down",
  paid: (name: string, n: number) => `Advance paid to ${name}; it comes back out of the next ${n} ${n === 1 ? "run" : "runs"}.`,
  declined: "Turned down. They see your reason in their app.",
  failed: "That did not save.",
};
