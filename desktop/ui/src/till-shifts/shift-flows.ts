// The till's shift panel as plain functions: its texts, the checks on what
// the cashier types, and the requests it sends (to the server for open and
// close, to the native outbox for drawer movements, to the printer for
// reports). Amounts are integer minor units.
import { formatAmount, formatDateTime, formatMoney, parseAmount } from "../shared/formats";
import type { ShiftReportArg } from "../start/bridge";
import type { Paper, PrintTargetArg } from "../start/native-types";

export interface CashMovement {
  kind: string;
  reason: string | null;
  amount_minor: number;
  transaction_id?: string | null;
}

export interface ActiveShift {
  id: string;
  currency: string;
  location_label: string;
  opened_at: string;
  opening_float_minor: number;
  running_expected_cash_minor: number;
  sales_count: number;
  sales_total_minor: number;
  payouts_total_minor: number;
  drops_total_minor: number;
  cash_movements: CashMovement[];
}

export interface ClosedShift {
  id: string;
  closed_at: string;
  location_label: string;
  variance_minor: number;
}

export interface Workspace {
  currency: string;
  active_shift: ActiveShift | null;
  recent_closed_shifts: ClosedShift[];
}

export interface MoneyLocation {
  id: string;
  type: string;
  label: string;
}

export interface PrinterSetting {
  target?: PrintTargetArg | null;
  paper?: Paper | null;
}

export type MovementKind = "payout" | "drop" | "cash_in";

export interface MovementWords {
  kind: MovementKind;
  button: string;
  placeholder: string;
  recorded: string;
  list: string;
  sign: "−" | "+";
}

export const MOVEMENTS: readonly MovementWords[] = [
  { kind: "payout", button: "Pay out", placeholder: "Boda to the supplier", recorded: "Pay-out", list: "Paid out", sign: "−" },
  { kind: "drop", button: "Bank it", placeholder: "Lunchtime banking", recorded: "Banking", list: "Banked", sign: "−" },
  { kind: "cash_in", button: "Cash in", placeholder: "Change from the bank", recorded: "Cash in", list: "Cash in", sign: "+" },
];

// The words of a movement kind; a kind the server adds later counts as money in.
export function movementWords(kind: string): MovementWords {
  return MOVEMENTS.find((m) => m.kind === kind) ?? MOVEMENTS[2]!;
}

export const VARIANCE_REASONS: readonly { value: string; label: string }[] = [
  { value: "miscount", label: "Miscounted" },
  { value: "wrong_change", label: "Wrong change given" },
  { value: "unrecorded_payout", label: "A pay-out wasn't recorded" },
  { value: "unrecorded_drop", label: "Banking wasn't recorded" },
  { value: "till_error", label: "Till error" },
  { value: "unknown", label: "Don't know" },
];

export const SHIFT_TEXTS = {
  loading: "Loading the drawer…",
  tryAgain: "Try again",
  noShift: "No shift open",
  openTitle: "Open the drawer",
  openHelp: "Count the float in the drawer before the first sale. At close, the till tells you what should be there.",
  drawer: "Drawer",
  openButton: "Open shift",
  opening: "Opening…",
  opened: "Shift open. Sell away.",
  openChip: "Open",
  expected: "Cash that should be in the drawer",
  sales: "Sales",
  paidOut: "Paid out",
  banked: "Banked",
  printX: "Print X report",
  printing: "Printing…",
  movementsTitle: "Drawer movements",
  moneyTitle: "Money in or out of the drawer",
  record: "Record",
  sayHowMuch: "Say how much.",
  sayWhatFor: "Say what it was for.",
  closeTitle: "Close the shift",
  closeHelp: "Count the drawer without looking at the expected figure, then type what you counted.",
  whyNoMatch: "Why didn't it match?",
  closeButton: "Close and print Z",
  closing: "Closing…",
  reprintZ: "Reprint Z",
  balanced: "Balanced",
} as const;

export function loadFailedText(error: string): string {
  return `The server can't be reached (${error}). Shifts open and close online; pay-outs can still be recorded once a shift is open.`;
}

// The open shift's currency, else the workspace's.
export function shiftCurrency(ws: Pick<Workspace, "currency" | "active_shift">): string {
  return ws.active_shift?.currency || ws.currency;
}

export function floatLabel(currency: string): string {
  return `Opening float (${currency})`;
}

export function amountLabel(currency: string): string {
  return `Amount (${currency})`;
}

export function countedLabel(currency: string): string {
  return `Counted cash (${currency})`;
}

// The drawers to choose from: the cash accounts, or every account when
// there is none; the first is preselected.
export function drawerChoices<L extends MoneyLocation>(locations: readonly L[]): L[] {
  const cash = locations.filter((l) => l.type === "cash");
  return cash.length > 0 ? cash : [...locations];
}

// The opening float: blank is 0; null when the text does not read.
export function readFloat(text: string, currency: string): number | null {
  return text.trim() === "" ? 0 : parseAmount(text, currency);
}

export function canOpenShift(drawerId: string | null | undefined, floatText: string, currency: string): boolean {
  return Boolean(drawerId) && readFloat(floatText, currency) !== null;
}

export interface ServerRequest {
  method: "GET" | "POST";
  path: string;
  body?: Record<string, unknown>;
}

function shiftPath(id: string, tail: string): string {
  // The id comes from the server; encoded, it stays one path segment.
  return `/pos/shifts/${encodeURIComponent(id)}/${tail}`;
}

export const WORKSPACE_REQUEST: ServerRequest = { method: "GET", path: "/pos/workspace" };

export function openShiftRequest(moneyLocationId: string, openingFloatMinor: number): ServerRequest {
  return {
    method: "POST",
    path: "/pos/shifts/open",
    body: { money_location_id: moneyLocationId, opening_float_minor: openingFloatMinor },
  };
}

export type Checked<T> = { ok: true; value: T } | { ok: false; error: string };

// The arguments of `outbox_enqueue` for a drawer movement, after the checks
// in the order the cashier reads them.
export function movementEnqueue(
  shiftId: string,
  kind: MovementKind,
  amountText: string,
  reasonText: string,
  currency: string,
): Checked<{ kind: "cash_movement"; path: string; payload: { kind: MovementKind; amount_minor: number; reason: string } }> {
  const amount = amountText.trim() === "" ? null : parseAmount(amountText, currency);
  if (amount === null || amount <= 0) return { ok: false, error: SHIFT_TEXTS.sayHowMuch };
  const reason = reasonText.trim();
  if (reason === "") return { ok: false, error: SHIFT_TEXTS.sayWhatFor };
  return {
    ok: true,
    value: { kind: "cash_movement", path: shiftPath(shiftId, "cash-movements"), payload: { kind, amount_minor: amount, reason } },
  };
}

export function movementRecordedText(kind: string, amountMinor: number, currency: string): string {
  return `${movementWords(kind).recorded} of ${formatMoney(amountMinor, currency)} recorded. It goes up with the next sync.`;
}

// One row of the drawer movements list.
export function movementRow(m: CashMovement, currency: string): { text: string; amount: string } {
  const w = movementWords(m.kind);
  return { text: `${w.list} · ${m.reason ?? ""}`, amount: `${w.sign}${formatAmount(m.amount_minor, currency)}` };
}

export function activeShiftTitle(shift: Pick<ActiveShift, "location_label">): string {
  return `Shift open · ${shift.location_label}`;
}

export function activeShiftSince(shift: Pick<ActiveShift, "opened_at" | "opening_float_minor">, currency: string): string {
  return `Since ${formatDateTime(shift.opened_at)} · float ${formatMoney(shift.opening_float_minor, currency)}`;
}

// What the count says against the expected cash; null while it does not read.
export function countedDifference(countedText: string, expectedMinor: number, currency: string): number | null {
  if (countedText.trim() === "") return null;
  const counted = parseAmount(countedText, currency);
  return counted === null ? null : counted - expectedMinor;
}

export function varianceText(difference: number, currency: string): string {
  if (difference === 0) return "Balanced to the shilling.";
  return difference > 0 ? `Over by ${formatMoney(difference, currency)}` : `Short by ${formatMoney(-difference, currency)}`;
}

// The close request: no reason when the count matched, else the chosen one
// or "unknown".
export function closeShiftRequest(shiftId: string, countedMinor: number, expectedMinor: number, chosenReason: string | null | undefined): ServerRequest {
  const difference = countedMinor - expectedMinor;
  return {
    method: "POST",
    path: shiftPath(shiftId, "close"),
    body: { counted_cash_minor: countedMinor, variance_reason: difference === 0 ? null : chosenReason || "unknown" },
  };
}

export function reportRequest(shiftId: string): ServerRequest {
  return { method: "GET", path: shiftPath(shiftId, "report") };
}

const REPORT_TIMES = ["printed_at", "opened_at", "closed_at"] as const;

// The server's report with its times in display form (null when absent),
// as the printer writes them.
export function reportForPrinting(report: ShiftReportArg): ShiftReportArg {
  const out: ShiftReportArg = { ...report };
  for (const key of REPORT_TIMES) {
    const value = report[key];
    if (typeof value === "string" && value !== "") out[key] = formatDateTime(value) || value;
    else out[key] = null;
  }
  return out;
}

// The report's kind as the server names it; a kind that is not a text is left out.
export function reportKind(kind: unknown): string {
  return typeof kind === "string" ? kind : "";
}

export function printReportArgs(report: ShiftReportArg, printer: PrinterSetting | null | undefined): { report: ShiftReportArg; target: PrintTargetArg | null; paper: Paper | null } {
  return { report: reportForPrinting(report), target: printer?.target ?? null, paper: printer?.paper ?? null };
}

export function reportPrintedText(kind: unknown, hasTarget: boolean): string {
  const k = reportKind(kind);
  return hasTarget
    ? `${k} report sent to the printer (and saved to Shift Reports).`
    : `${k} report opened in the print window (and saved to Shift Reports).`;
}

export type ZOutcome = { ok: true; message: string } | { ok: false; error: string };

export function closedText(z: ZOutcome): string {
  return z.ok ? `Shift closed. ${z.message}` : `Shift closed. The Z report didn't print: ${z.error}`;
}

export interface RecentShiftRow {
  id: string;
  title: string;
  variance: string;
  tone: "danger" | "success";
}

// The first five closed shifts with their variance: "+{n}" over, "-{n}"
// short (danger), "Balanced" when the count matched (success).
export function recentShiftRows(shifts: readonly ClosedShift[], currency: string): RecentShiftRow[] {
  return shifts.slice(0, 5).map((s) => ({
    id: s.id,
    title: `${formatDateTime(s.closed_at)} · ${s.location_label}`,
    variance:
      s.variance_minor === 0
        ? SHIFT_TEXTS.balanced
        : s.variance_minor > 0
          ? `+${formatAmount(s.variance_minor, currency)}`
          : formatAmount(s.variance_minor, currency),
    tone: s.variance_minor === 0 ? "success" : "danger",
  }));
}
