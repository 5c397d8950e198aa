// The tax page's rules: the subtitle and its due text, the rate line, the
// checks' details, the breakdown and history lines, and the request bodies.
import { wordsForCode } from "@web/lib/page-helpers";
import { record, rows, shownCount, text } from "@web/lib/page-kit/answer";
import { perAnswer } from "@web/lib/page-kit/per-answer";
import type { RangeKey } from "./tax-texts";
import type { ComplianceCheck, FiledReturn, TaxWorkspace } from "./tax-types";

export const DAY_MS = 86_400_000;
export const workspacePath = (key: RangeKey) => `/tax/workspace?range_key=${key}`;
export const exportPath = (key: RangeKey) => `/tax/filing-export?range_key=${key}`;
export const exportFileName = (key: RangeKey) => `tax-filing-${key}.csv`;

export const taxName = (w: Pick<TaxWorkspace, "profile"> | null | undefined) => w?.profile?.sales_tax_name || "Tax";

// Days are whole days rounded up; a late filing keeps the plural ("1 days late").
export function dueText(dueAt: string, now: number): string {
  const days = Math.ceil((Date.parse(dueAt) - now) / DAY_MS);
  if (days < 0) return `${-days} days late`;
  if (days === 0) return "due today";
  if (days === 1) return "due tomorrow";
  return `due in ${days} days`;
}

export function subtitle(w: TaxWorkspace, now: number): string {
  const head = `${taxName(w)} on ${shownCount(w.transaction_count)} entries · ${w.range_label}`;
  return w.filing_due_at && !Number.isNaN(Date.parse(w.filing_due_at)) ? `${head} · ${dueText(w.filing_due_at, now)}` : head;
}

export function rateLine(w: TaxWorkspace): string {
  let text = `${taxName(w)} at ${w.profile.sales_tax_rate}%`;
  if (w.profile.withholding_enabled) text += `, withholding at ${w.profile.withholding_rate}%`;
  if (w.profile.filing_frequency) text += `, filed ${wordsForCode(w.profile.filing_frequency).toLowerCase()}`;
  return `${text}.`;
}

export const openChecks = (checks: readonly ComplianceCheck[] | null | undefined) => (checks ?? []).filter((c) => c.status !== "ok");

export function checkDetail(c: ComplianceCheck, money: (minor: number) => string): string {
  let text = c.detail;
  if (c.count !== null && c.count !== undefined) text += ` (${c.count})`;
  if (c.amount_minor !== null && c.amount_minor !== undefined) text += ` · ${money(c.amount_minor)}`;
  return text;
}

// "Set how Operating Expense, Transport is taxed", from the first three.
export function uncoveredLink(codes: readonly string[] | null | undefined): string | null {
  if (!codes || codes.length === 0) return null;
  return `Set how ${codes.slice(0, 3).map(wordsForCode).join(", ")} is taxed`;
}

export function returnState(f: TaxWorkspace["current_filing"]): string | null {
  if (!f) return null;
  if (f.status === "filed") return f.filing_reference ? `Filed · ${f.filing_reference}` : "Filed";
  return `Prepared · ${wordsForCode(f.status)}`;
}

export type ReturnAction = "prepare" | "file" | "reopen";
export const returnAction = (f: TaxWorkspace["current_filing"]): ReturnAction => (!f ? "prepare" : f.status === "filed" ? "reopen" : "file");

export const sourceLine = (c: TaxWorkspace["category_breakdown"][number]) =>
  `${wordsForCode(c.category_code)} · ${wordsForCode(c.treatment)} at ${c.effective_rate}%`;

// the status as the server writes it
export const filedLine = (f: FiledReturn) => `${f.range_label} · ${f.status}${f.filing_reference ? ` · ${f.filing_reference}` : ""}`;

const trimmedOrNull = (v: string) => (v.trim() ? v.trim() : null);
export const prepareBody = (key: RangeKey) => ({ range_key: key, note: null });
export const fileBody = (reference: string, note: string) => ({ filing_reference: trimmedOrNull(reference), note: trimmedOrNull(note) });
export const reopenBody = () => ({ note: null });

// The workspace with its parts read safely: missing lists are empty, a
// missing figure reaches the money text as nothing and shows as "—".
export const keptTaxWorkspace = perAnswer((answer: TaxWorkspace, _: null): TaxWorkspace => {
  const w = record(answer);
  const current = record(w.current_filing ?? undefined);
  return {
    ...w,
    currency: text(w.currency, "UGX"),
    range_label: text(w.range_label),
    filing_due_at: typeof w.filing_due_at === "string" ? w.filing_due_at : null,
    profile: { ...record(w.profile) } as TaxWorkspace["profile"],
    summary: { ...record(w.summary) } as TaxWorkspace["summary"],
    filing_lines: rows(w.filing_lines),
    compliance_checks: rows(w.compliance_checks),
    current_filing: typeof current.id === "string" ? (current as NonNullable<TaxWorkspace["current_filing"]>) : null,
    category_breakdown: rows(w.category_breakdown),
    filings_history: rows(w.filings_history).map((f) => ({ ...f, summary: { ...record(f.summary) } as FiledReturn["summary"] })),
  } as TaxWorkspace;
}, () => "");
