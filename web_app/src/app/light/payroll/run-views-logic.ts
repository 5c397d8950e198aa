// What a run shows beside its lines: the comparison with the last run, what it
// costs by department or branch, the payslip links sent by WhatsApp and the
// statutory files of the country's returns.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { safeFileName } from "@web/lib/page-kit/safe-file-name";

const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const text = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

// ---- compared with the last run ----

export interface Mover {
  employee_name: string;
  before_minor: number;
  now_minor: number;
  change_pct: number | null;
  why: string | null;
}

export interface Variance {
  sentences: string[];
  cost_minor: number;
  previous_cost_minor: number | null;
  movers: Mover[];
}

export function readVariance(raw: unknown): Variance | null {
  if (!raw || typeof raw !== "object") return null;
  const v = raw as Record<string, unknown>;
  return {
    sentences: list(v.sentences).filter((s): s is string => typeof s === "string"),
    cost_minor: num(v.cost_minor),
    previous_cost_minor: typeof v.previous_cost_minor === "number" ? v.previous_cost_minor : null,
    movers: list(v.movers).map((m) => {
      const x = (m ?? {}) as Record<string, unknown>;
      return {
        employee_name: text(x.employee_name) ?? "",
        before_minor: num(x.before_minor),
        now_minor: num(x.now_minor),
        change_pct: typeof x.change_pct === "number" && Number.isFinite(x.change_pct) ? x.change_pct : null,
        why: text(x.why),
      };
    }),
  };
}

export function costLine(v: Pick<Variance, "cost_minor" | "previous_cost_minor">, currency: string): string {
  const was = v.previous_cost_minor !== null ? ` (was ${formatMoneyMinor(v.previous_cost_minor, currency)})` : "";
  return `Costs you ${formatMoneyMinor(v.cost_minor, currency)} with everyone's tax and your contributions${was}.`;
}

// "Ruth: UGX 425,000 → UGX 391,666 (−7.8%) — salary advance"; no percentage
// for somebody new.
export function moverLine(m: Mover, currency: string): string {
  let t = `${m.employee_name}: ${formatMoneyMinor(m.before_minor, currency)} → ${formatMoneyMinor(m.now_minor, currency)}`;
  if (m.change_pct !== null) t += ` (${m.change_pct < 0 ? "−" : "+"}${Math.abs(m.change_pct)}%)`;
  return m.why ? `${t} — ${m.why}` : t;
}

// ---- what it costs ----

export interface CostRow {
  name: string;
  people: number;
  gross_minor: number;
  employer_minor: number;
  cost_minor: number;
}

export interface Costing {
  cost_minor: number;
  departments: CostRow[];
  branches: CostRow[];
}

const costRows = (v: unknown): CostRow[] =>
  list(v).map((r) => {
    const x = (r ?? {}) as Record<string, unknown>;
    return { name: text(x.name) ?? "", people: num(x.people), gross_minor: num(x.gross_minor), employer_minor: num(x.employer_minor), cost_minor: num(x.cost_minor) };
  });

export function readCosting(raw: unknown): Costing | null {
  if (!raw || typeof raw !== "object") return null;
  const c = raw as Record<string, unknown>;
  return { cost_minor: num(c.cost_minor), departments: costRows(c.departments), branches: costRows(c.branches) };
}

export const COSTING_BY = [
  ["departments", "Department"],
  ["branches", "Branch"],
] as const;

// ---- payslip links ----

export interface PayslipLink {
  line_id: string;
  employee_name: string;
  phone: string | null;
  whatsapp_url: string | null;
  url: string;
}

export function readLinks(raw: unknown): PayslipLink[] {
  return list((raw as { links?: unknown } | null)?.links)
    .map((l) => (l ?? {}) as Record<string, unknown>)
    .filter((l) => typeof l.line_id === "string" && typeof l.url === "string")
    .map((l) => ({ line_id: l.line_id as string, employee_name: text(l.employee_name) ?? "", phone: text(l.phone), whatsapp_url: text(l.whatsapp_url), url: l.url as string }));
}

export const phoneText = (l: Pick<PayslipLink, "phone">) => (l.phone ? `+${l.phone.replace(/^\+/, "")}` : LINKS.noPhone);

// Only a WhatsApp address is opened; without one the chat is picked with the link as the message.
export function whatsappFor(l: Pick<PayslipLink, "whatsapp_url" | "url">): string {
  const u = l.whatsapp_url;
  if (u && /^https:\/\/(wa\.me|api\.whatsapp\.com)\//.test(u)) return u;
  return `https://wa.me/?text=${encodeURIComponent(l.url)}`;
}

// ---- statutory files ----

export interface StatutoryReturn {
  key: string;
  title: string;
}

export function readReturns(raw: unknown): StatutoryReturn[] {
  return list((raw as { returns?: unknown } | null)?.returns)
    .map((r) => (r ?? {}) as Record<string, unknown>)
    .filter((r) => typeof r.key === "string" && r.key !== "")
    .map((r) => ({ key: r.key as string, title: text(r.title) ?? (r.key as string) }));
}

// "{key}.csv", kept to one safe name in the documents folder.
export const statutoryFileName = (key: string) => safeFileName(`${key}.csv`, "statutory", "csv");

export const RUN_VIEWS = {
  compared: "Compared with the last run",
  costs: (cost: string) => `What it costs you · ${cost}`,
  people: "People",
  gross: "Gross",
  yourPart: "Your part",
  cost: "Cost",
  statutory: "Statutory",
  whatsapp: "WhatsApp payslips",
  fileFailed: "The file could not be made.",
};

export const LINKS = {
  title: (label: string) => `Send ${label} payslips`,
  intro: "Each person gets a private link to their own payslip. ",
  send: "Send",
  introAfter: " opens WhatsApp with the message ready, to their number.",
  making: "Making the links…",
  noPhone: "No phone in their file — pick the chat yourself",
  sent: "Sent ✓",
  copy: "Copy link",
  copied: "Copied",
  close: "Close",
};
