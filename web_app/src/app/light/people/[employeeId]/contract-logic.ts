// The Contract tab's rules: the badge on its end, the form's starting values
// for a new contract or a renewal, and the body it sends.
import { addYears, calendarDay } from "@web/lib/page-kit/days";
import { dateText } from "./file-logic";

export interface Contract {
  id: string;
  status: string;
  contract_type: string;
  contract_label?: string | null;
  start_on: string;
  end_on?: string | null;
  days_left?: number | null;
  notice_days?: number | null;
  hours_per_week?: number | null;
}

export const NO_CONTRACT = "No contract recorded. Add one so its end date and notice are tracked — you are reminded 30 days before it ends.";
export const FIXED_TERM = "fixed_term";

export function endBadge(c: Contract): { text: string; tone: "danger" | "warning" | "quiet" } | null {
  const d = c.days_left;
  if (!c.end_on || d === null || d === undefined) return null;
  if (d < 0) return { text: `${-d} days ago`, tone: "danger" };
  return { text: `${d} days left`, tone: d <= 30 ? "warning" : "quiet" };
}

export function contractFacts(c: Contract): Array<[string, string]> {
  return [
    ["Kind", c.contract_label || c.contract_type],
    ["Started", dateText(c.start_on)],
    ["Ends", c.end_on ? dateText(c.end_on) : "No end date"],
    ["Notice", c.notice_days ? `${c.notice_days} days` : "—"],
    ["Hours a week", c.hours_per_week ? String(c.hours_per_week) : "—"],
  ];
}

export const earlierLine = (c: Contract) => `${c.contract_label || c.contract_type} · ${dateText(c.start_on)} – ${c.end_on ? dateText(c.end_on) : "open"}`;

export interface ContractForm {
  kind: string;
  starts: string;
  ends: string;
  notice: string;
  hours: string;
  note: string;
}

// A new contract: permanent from today, 30 days' notice, 48 hours. A renewal
// copies the kind, notice and hours and starts on the old end (today when
// none); a fixed term then runs one year.
export function startingForm(today: string, renewing: Contract | null): ContractForm {
  if (!renewing) return { kind: "permanent", starts: today, ends: "", notice: "30", hours: "48", note: "" };
  const starts = calendarDay(renewing.end_on) || today;
  return {
    kind: renewing.contract_type,
    starts,
    ends: renewing.contract_type === FIXED_TERM ? addYears(starts, 1) : "",
    notice: String(renewing.notice_days ?? 30),
    hours: String(renewing.hours_per_week ?? 48),
    note: "",
  };
}

const wholeOrNull = (t: string) => (/^\d+$/.test(t.trim()) ? Number(t.trim()) : null);

export function contractBody(f: ContractForm, renewFrom: string | null) {
  return {
    contract_type: f.kind,
    start_on: f.starts,
    end_on: f.ends ? `${f.ends}T00:00:00Z` : null,
    notice_days: wholeOrNull(f.notice),
    hours_per_week: wholeOrNull(f.hours),
    note: f.note.trim() || null,
    renew_from: renewFrom,
  };
}
