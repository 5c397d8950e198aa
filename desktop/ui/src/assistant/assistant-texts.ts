// The assistant panel's fixed texts and the small rules that build its lines.
import { dateFormat } from "../shared/intl-format";

export const STARTERS: readonly string[] = [
  "What needs my attention today?",
  "How is business this month?",
  "What did I spend most on last month?",
  "Who owes me money?",
  "What is running low in stock?",
  "Compare this week with last week",
  "I paid 50k for fuel in cash today",
];

const SKILL_LABELS: Record<string, string> = {
  money_summary: "totals",
  breakdown: "breakdown",
  find_transactions: "transactions",
  invoices: "invoices",
  customers: "customers",
  products: "stock",
  accounts: "balances",
  needs_attention: "what needs you",
  report: "report",
  calculate: "maths",
  app_help: "guides",
  remember: "memory",
  propose_transaction: "draft",
  propose_invoice: "draft",
  propose_payment: "draft",
  propose_customer: "draft",
};

// Each label once, in the order first seen; unknown codes as they are.
export function skillLabels(codes: readonly string[]): string[] {
  const out: string[] = [];
  for (const code of codes) {
    const label = SKILL_LABELS[code] ?? code;
    if (!out.includes(label)) out.push(label);
  }
  return out;
}

export function waitingText(seconds: number): string {
  if (seconds < 4) return "Looking at your books…";
  if (seconds < 20) return `Working it out… ${seconds}s`;
  return `Still working — ${seconds}s. A plainer answer is on its way if this takes too long.`;
}

export interface AnswerFacts {
  mode?: string | null;
  status_detail?: string | null;
  skills_used?: readonly string[] | null;
  elapsed_ms?: number | null;
}

export function answerStatusLine(a: AnswerFacts): string {
  let line: string;
  if (a.mode === "fallback") {
    line = a.status_detail || "Answered from your books directly.";
  } else {
    const labels = skillLabels(a.skills_used ?? []);
    line = labels.length > 0 ? `Checked: ${labels.join(", ")}` : "Answered";
  }
  if (typeof a.elapsed_ms === "number") line += ` · ${(a.elapsed_ms / 1000).toFixed(1)}s`;
  return line;
}

// What "Copy" puts on the clipboard: the answer without its bold marks.
export function answerCopyText(answer: string): string {
  return answer.replaceAll("**", "");
}

// A server time without a zone is UTC.
export function readServerTime(text: string): Date {
  const zoned = /(Z|[+-]\d{2}:?\d{2})$/i.test(text);
  return new Date(zoned ? text : `${text}Z`);
}

export function chatTimeText(updatedAt: string, locale?: string): string {
  const date = readServerTime(updatedAt);
  if (Number.isNaN(date.getTime())) return "";
  return dateFormat(locale, { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" }).format(date);
}

// Outside sources open only over the web.
export function isWebAddress(url: string): boolean {
  try {
    const u = new URL(url);
    return u.protocol === "http:" || u.protocol === "https:";
  } catch {
    return false;
  }
}
