// The settings panel's pay grades and payout wallets: their texts, the
// answers read, and the bodies sent. Wallet keys are never shown back: a
// secret field starts empty and only what is typed is sent.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { amountUnread } from "@web/lib/page-kit/money";
import { people, typedMinor } from "./payroll-logic";

const text = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);

// ---- pay grades ----

export interface PayGrade {
  id: string;
  name: string;
  currency: string;
  min_minor: number;
  max_minor: number;
  people_count: number;
}

export interface OutsideBand {
  employee_id: string;
  employee_name: string;
  grade_name: string;
  pay_minor: number;
  side: "above" | "below";
  limit_minor: number;
}

export function readGrades(raw: unknown): { grades: PayGrade[]; outside: OutsideBand[] } {
  const r = (raw ?? {}) as Record<string, unknown>;
  const grades = list(Array.isArray(raw) ? raw : r.grades)
    .map((g) => (g ?? {}) as Record<string, unknown>)
    .filter((g) => typeof g.id === "string")
    .map((g) => ({ id: g.id as string, name: text(g.name) ?? "", currency: text(g.currency) ?? "", min_minor: num(g.min_minor), max_minor: num(g.max_minor), people_count: num(g.people_count) }));
  const outside = list(r.outside)
    .map((o) => (o ?? {}) as Record<string, unknown>)
    .filter((o) => o.side === "above" || o.side === "below")
    .map((o) => ({
      employee_id: text(o.employee_id) ?? "",
      employee_name: text(o.employee_name) ?? "",
      grade_name: text(o.grade_name) ?? "",
      pay_minor: num(o.pay_minor),
      side: o.side as "above" | "below",
      limit_minor: num(o.limit_minor),
    }));
  return { grades, outside };
}

export const bandText = (g: PayGrade, currency: string) => `${formatMoneyMinor(g.min_minor, g.currency || currency)} – ${formatMoneyMinor(g.max_minor, g.currency || currency)}`;
export const gradePeople = (g: PayGrade) => people(g.people_count);

// "Sarah Nakato (G2): UGX 900,000 — above UGX 850,000"
export function outsideLine(o: OutsideBand, currency: string): string {
  return `${o.employee_name} (${o.grade_name}): ${formatMoneyMinor(o.pay_minor, currency)} — ${o.side} ${formatMoneyMinor(o.limit_minor, currency)}`;
}

export interface GradeForm {
  name: string;
  min: string;
  max: string;
}

export function gradeBody(f: GradeForm, currency: string) {
  return { name: f.name.trim(), currency, min_minor: typedMinor(f.min, currency), max_minor: typedMinor(f.max, currency) };
}

export const canAddGrade = (f: GradeForm, currency: string) => {
  const b = gradeBody(f, currency);
  return b.name !== "" && b.max_minor > 0 && b.max_minor >= b.min_minor && !amountUnread(f.min, currency);
};

export const GRADES = {
  title: "Pay grades",
  intro: "Bands of pay. Anyone paid outside their band is shown — never stopped.",
  empty: "No grades yet. A grade is a pay band; put people in one from their file (Job & pay).",
  outside: "Paid outside their band",
  name: "Grade name, e.g. G3 or Supervisor",
  lowest: "Lowest pay",
  highest: "Highest pay",
  add: "Add grade",
  failed: "That did not save.",
};

// ---- payout wallets ----

export interface WalletField {
  key: string;
  label: string;
  secret: boolean;
  is_set: boolean;
  value: string | null;
}

export interface Wallet {
  provider: string;
  name: string;
  environment: "sandbox" | "live";
  enabled: boolean;
  connected: boolean;
  money_location_id: string | null;
  last_check_message: string | null;
  last_checked_at: string | null;
  fields: WalletField[];
}

export function readWallets(raw: unknown): { networks: string[]; providers: Wallet[] } | null {
  if (!raw || typeof raw !== "object") return null;
  const r = raw as Record<string, unknown>;
  return {
    networks: list(r.networks).filter((n): n is string => typeof n === "string"),
    providers: list(r.providers)
      .map((p) => (p ?? {}) as Record<string, unknown>)
      .filter((p) => typeof p.provider === "string")
      .map((p) => ({
        provider: p.provider as string,
        name: text(p.name) ?? (p.provider as string),
        environment: p.environment === "live" ? "live" : "sandbox",
        enabled: p.enabled === true,
        connected: p.connected === true,
        money_location_id: text(p.money_location_id),
        last_check_message: text(p.last_check_message),
        last_checked_at: text(p.last_checked_at),
        fields: list(p.fields)
          .map((f) => (f ?? {}) as Record<string, unknown>)
          .filter((f) => typeof f.key === "string")
          .map((f) => ({ key: f.key as string, label: text(f.label) ?? (f.key as string), secret: f.secret === true, is_set: f.is_set === true, value: f.secret === true ? null : text(f.value) })),
      })),
  };
}

export function walletState(w: Wallet, networks: readonly string[]): string {
  if (!networks.includes(w.provider)) return WALLETS.notOffered;
  if (w.enabled && w.connected) return `On${w.environment === "sandbox" ? " (testing)" : ""} · VEK sends pay to ${w.name} numbers from your wallet.`;
  if (w.connected) return WALLETS.switchedOff;
  return WALLETS.notConnected;
}

// A secret field starts empty; other fields start with what was saved.
export function startValues(w: Wallet): Record<string, string> {
  return Object.fromEntries(w.fields.map((f) => [f.key, f.secret ? "" : (f.value ?? "")]));
}

// Typed secrets only (an empty one keeps the saved key); other fields as they stand.
export function walletBody(w: Wallet, environment: "sandbox" | "live", typed: Record<string, string>, account: string, enabled?: boolean) {
  const values: Record<string, string> = {};
  for (const f of w.fields) {
    // a field not typed in keeps its saved text (never a secret's)
    const v = (typed[f.key] ?? (f.secret ? "" : (f.value ?? ""))).trim();
    if (f.secret ? v !== "" : v !== "" || f.value !== null) values[f.key] = v;
  }
  return { environment, values, money_location_id: account || null, ...(enabled === undefined ? {} : { enabled }) };
}

// A refusal that speaks of access or permission means a non-owner asked.
export function walletRefusal(message: string): string {
  return /access|permission/i.test(message) ? WALLETS.ownerOnly : message;
}

export const WALLETS = {
  title: "Paying out",
  intro: "Connect your own MTN MoMo or Airtel Money business wallet and VEK sends each person's pay to their phone. Banks are paid by uploading the bulk file VEK makes for each run.",
  ownerOnly: "Only the owner connects the business's wallets.",
  switchedOff: "Set up, switched off.",
  notConnected: "Not connected.",
  notOffered: "Not offered for your country yet — use the mobile-money file.",
  switchOn: "Switch on",
  switchOff: "Switch off",
  details: "Details",
  connect: "Connect",
  mode: "Mode",
  sandbox: "Testing (sandbox — no real money)",
  live: "Live (real money)",
  inBooks: "This wallet in your books",
  savedSecret: "Saved — type to replace",
  help: (name: string) =>
    `From your ${name} business (disbursement) account, in your business's own name. Keys are stored and used, never shown again. Test in sandbox first; switch to live when the check passes.`,
  save: "Save",
  check: "Check the connection",
  checkFailed: "The check did not run.",
  failed: "That did not work.",
};
