// The exports page's rules: the nine export types and the filters each
// offers, the request bodies, the figures, and the texts of the history and
// the schedules list.
import { dateFormat, numberFormat } from "@ui/shared/intl-format";
import { text } from "@web/lib/page-kit/answer";
import { utcDayOf, utcToday } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export type ExportTypeKey =
  | "transactions_csv"
  | "customers_csv"
  | "products_csv"
  | "invoices_csv"
  | "supplier_bills_csv"
  | "supplier_statement_csv"
  | "accounting_statements_csv"
  | "tax_filing_csv"
  | "weekly_summary_txt";

export type FilterKind = "status" | "direction" | "account" | "dates" | "inactive" | "supplier" | "range";

export interface ExportType {
  key: ExportTypeKey;
  label: string;
  description: string;
  filters: readonly FilterKind[];
  // the type's mark in the chooser and the history
  icon: string;
}

export const EXPORT_TYPES: readonly ExportType[] = [
  { key: "transactions_csv", label: "Transactions", description: "Ledger export for reviews, accountants, and spreadsheet analysis.", filters: ["status", "direction", "account", "dates"], icon: "TX" },
  { key: "customers_csv", label: "Customers", description: "Customer directory with contact and account details.", filters: ["inactive"], icon: "CU" },
  { key: "products_csv", label: "Products", description: "Catalog with prices, stock levels, and scan codes.", filters: ["inactive"], icon: "PR" },
  { key: "invoices_csv", label: "Invoices", description: "Billing list with paid, due, and outstanding values.", filters: ["dates"], icon: "IN" },
  { key: "supplier_bills_csv", label: "Supplier bills", description: "Payables export showing supplier balances and due dates.", filters: ["dates"], icon: "SB" },
  { key: "supplier_statement_csv", label: "Supplier statement", description: "Detailed supplier timeline with billed, paid, and running balance.", filters: ["supplier"], icon: "SS" },
  { key: "accounting_statements_csv", label: "Accounting", description: "P&L, balance sheet lines, and period comparison context.", filters: ["range"], icon: "AC" },
  { key: "tax_filing_csv", label: "Tax filing", description: "Period-ready tax package with filing lines and category breakdown.", filters: ["range"], icon: "TF" },
  { key: "weekly_summary_txt", label: "Weekly summary", description: "Compact business snapshot for quick readouts and sharing.", filters: ["range"], icon: "WS" },
];

export function exportType(key: string): ExportType | undefined {
  return EXPORT_TYPES.find((t) => t.key === key);
}
export const typeLabel = (key: string) => exportType(key)?.label ?? key;

export const RANGES = [
  { key: "7d", label: "Last 7 days" },
  { key: "30d", label: "Last 30 days" },
  { key: "90d", label: "Last 90 days" },
  { key: "ytd", label: "Year to date" },
  { key: "all", label: "All time" },
] as const;

export const REVIEW_STATES = [
  { key: "", label: "Any review state" },
  { key: "confirmed", label: "Confirmed" },
  { key: "corrected", label: "Corrected" },
  { key: "pending_review", label: "Pending review" },
  { key: "rejected", label: "Rejected" },
] as const;

export const DIRECTIONS = [
  { key: "", label: "All activity" },
  { key: "income", label: "Money in" },
  { key: "expense", label: "Money out" },
] as const;

export const CADENCES = [
  { key: "daily", label: "Daily" },
  { key: "weekly", label: "Weekly" },
  { key: "monthly", label: "Monthly" },
] as const;
export type Cadence = (typeof CADENCES)[number]["key"];

export const SHARE_HOURS = [
  { hours: 1, label: "1h" },
  { hours: 24, label: "24h" },
  { hours: 48, label: "48h" },
  { hours: 168, label: "7 days" },
] as const;

export interface ExportForm {
  type: ExportTypeKey;
  reviewStatus: string;
  direction: string;
  account: string;
  supplier: string;
  dateFrom: string;
  dateTo: string;
  range: string;
  includeInactive: boolean;
  maxRows: number;
  label: string;
  cadence: Cadence;
  delivery: "in_app" | "email";
  recipient: string;
}

export const DEFAULT_FORM: ExportForm = {
  type: "transactions_csv",
  reviewStatus: "",
  direction: "",
  account: "",
  supplier: "",
  dateFrom: "",
  dateTo: "",
  range: "30d",
  includeInactive: false,
  maxRows: 250,
  label: "",
  cadence: "weekly",
  delivery: "in_app",
  recipient: "",
};

export const MAX_ROWS = { min: 50, max: 500, step: 50 } as const;

function localTime(day: string, h: number, m: number, s: number): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), h, m, s).toISOString();
}
// A day's local midnight, and its last second, as ISO times.
export const dayStartIso = (day: string) => localTime(day, 0, 0, 0);
export const dayEndIso = (day: string) => localTime(day, 23, 59, 59);

const orNull = (v: string) => (v.trim() === "" ? null : v.trim());

// Every filter goes with every job, whatever the type offers.
export function jobBody(f: ExportForm) {
  return {
    export_type: f.type,
    range_key: f.range,
    review_status: orNull(f.reviewStatus),
    transaction_type: orNull(f.direction),
    money_location_id: orNull(f.account),
    supplier_name: orNull(f.supplier),
    date_from: dayStartIso(f.dateFrom),
    date_to: dayEndIso(f.dateTo),
    include_inactive: f.includeInactive,
    limit: f.maxRows,
  };
}

export const defaultScheduleLabel = (type: ExportTypeKey) => `${typeLabel(type)} schedule`;

export function scheduleBody(f: ExportForm) {
  const { export_type, range_key, ...filters } = jobBody(f);
  return {
    label: f.label.trim() || defaultScheduleLabel(f.type),
    export_type,
    range_key,
    cadence: f.cadence,
    delivery_channel: f.delivery,
    recipient_email: f.delivery === "email" ? orNull(f.recipient) : null,
    ...filters,
  };
}

export interface ExportJob {
  id: string;
  export_type: string;
  status: string;
  filename: string;
  created_at: string;
  row_count: number | null;
  filters: Record<string, unknown> | null;
}

export interface ExportSchedule {
  id: string;
  label: string;
  export_type: string;
  cadence: string;
  delivery_channel: string;
  recipient_email: string | null;
  next_run_at: string | null;
  is_active: boolean;
}

const grouped = (n: number) => numberFormat("en-US").format(n);

export function figures(jobs: readonly ExportJob[], now: Date) {
  const today = utcToday(now);
  const done = jobs.filter((j) => j.status === "completed");
  return [
    { label: "Files prepared", value: grouped(jobs.length) },
    { label: "Completed", value: grouped(done.length) },
    { label: "Today", value: grouped(done.filter((j) => utcDayOf(text(j.created_at)) === today).length) },
    { label: "Rows exported", value: grouped(done.reduce((s, j) => s + (j.row_count ?? 0), 0)) },
  ];
}


export const historyTitle = (jobs: readonly ExportJob[] | null) => (jobs && jobs.length > 0 ? `${plural(jobs.length, "file")} prepared` : "Recent prepared files");

const FILTER_LABELS: Array<[string, string]> = [
  ["review_status", "Status"],
  ["transaction_type", "Direction"],
  ["money_location_id", "Account"],
  ["supplier_name", "Supplier"],
  ["date_from", "From"],
  ["date_to", "To"],
  ["include_inactive", "Include inactive"],
  ["range_key", "Range"],
];

function dayText(v: string): string {
  const d = new Date(v);
  return Number.isNaN(d.getTime()) ? v : dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(d);
}

// "Status: pending review, Direction: Money in": the filters that are set.
export function filterSummary(filters: Record<string, unknown> | null | undefined, accounts: ReadonlyMap<string, string> = new Map()): string {
  if (!filters) return "";
  const out: string[] = [];
  for (const [key, label] of FILTER_LABELS) {
    const v = filters[key];
    if (v === null || v === undefined || v === "" || v === false) continue;
    let text: string;
    if (key === "range_key") text = RANGES.find((r) => r.key === v)?.label ?? String(v);
    else if (key === "transaction_type") text = v === "income" ? "Money in" : v === "expense" ? "Money out" : String(v);
    else if (key === "review_status") text = String(v).replace(/_/g, " ");
    else if (key === "include_inactive") text = "Includes inactive";
    else if (key === "money_location_id") text = accounts.get(String(v)) ?? String(v);
    else if (key === "date_from" || key === "date_to") text = dayText(String(v));
    else text = String(v);
    out.push(`${label}: ${text}`);
  }
  return out.join(", ");
}

export function jobWhen(job: ExportJob): string {
  const d = new Date(job.created_at);
  const when = Number.isNaN(d.getTime()) ? "" : dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit" }).format(d);
  return job.row_count === null || job.row_count === undefined ? when : `${when} · ${grouped(job.row_count)} rows`;
}

export const jobStatus = (job: ExportJob) => (job.status === "completed" ? "Ready" : job.status);

function nextRunText(at: string | null): string {
  const d = at ? new Date(at) : null;
  if (!d || Number.isNaN(d.getTime())) return "";
  return dateFormat("en-US", { month: "short", day: "numeric", hour: "numeric", minute: "2-digit" }).format(d);
}

export function scheduleLine(s: ExportSchedule): string {
  return `${typeLabel(s.export_type)} · ${s.cadence} · next ${nextRunText(s.next_run_at)}`;
}

export function scheduleTarget(s: ExportSchedule): string {
  return s.delivery_channel === "email" ? `→ ${s.recipient_email || "owner email"}` : "→ in-app";
}

export const SCHEDULES_SHOWN = 6;

export const TEXTS = {
  title: "Exports",
  subtitle: "Prepare business files, share read-only snapshots, and keep a reliable download history.",
  chooseType: "Choose export type",
  chooseTypeHint: "Select what to prepare — filters adjust per type.",
  reset: "Reset",
  range: "Reporting range",
  reviewStatus: "Review status",
  direction: "Direction",
  account: "Account",
  allAccounts: "All accounts",
  supplier: "Supplier name",
  supplierPlaceholder: "Filter by supplier",
  dateFrom: "Date from",
  dateTo: "Date to",
  maxRows: "Max rows",
  includeInactive: "Include inactive records",
  download: (label: string) => `Download ${label.toLowerCase()}`,
  preparing: (label: string) => `Preparing ${label.toLowerCase()}…`,
  prepareFailed: "Unable to prepare this export.",
  schedule: "Schedule recurring delivery",
  scheduleTitle: "Schedule settings",
  scheduleLabel: "Label",
  cadence: "Cadence",
  delivery: "Delivery",
  inApp: "In-app notification",
  email: "Email delivery",
  recipient: "Recipient email address",
  saveSchedule: (cadence: string) => `Save ${cadence} schedule`,
  saving: "Saving…",
  scheduleFailed: "Unable to save this export schedule.",
  cancel: "Cancel",
  shareTitle: "Read-only share link",
  shareHint: "Weekly snapshot — no workspace access",
  expiresIn: "Link expires in",
  createLink: "Create share link",
  creating: "Creating…",
  linkReady: (hours: number) => `✓ Link ready — expires in ${hours}h`,
  copyLink: "Copy link",
  linkFailed: "Unable to create the read-only summary link.",
  schedules: "Scheduled deliveries",
  run: "Run",
  running: "…",
  runFailed: "Unable to run this schedule now.",
  pause: "Pause",
  resume: "Resume",
  toggleFailed: "Unable to update this schedule.",
  noSchedules: "No recurring plans yet.",
  noSchedulesHint: 'Use "Schedule recurring delivery" above to set one up.',
  refresh: "Refresh",
  downloadFile: "Download",
  downloading: "…",
  downloadNotOk: "Unable to download this file right now.",
  downloadFailed: "Unable to download this file.",
  noFiles: "No files yet",
  noFilesHint: "Select a type above and click Download to prepare your first export.",
  dismiss: "×",
  loadWhat: "your exports",
} as const;
