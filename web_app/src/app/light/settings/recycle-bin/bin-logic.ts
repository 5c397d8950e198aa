// The recycle bin's rules: the retention choices and the days typed, the
// list's address, each entry's state, snapshot and deletion lines, and paging.
import { formatMoneyMinor, shortDateTime, wordsForCode } from "@web/lib/page-helpers";

export interface BinEntry {
  id: string;
  entity_type: string;
  entity_label: string;
  entity_snapshot_json: Record<string, unknown> | null;
  deleted_at: string;
  deleted_by_display_name: string | null;
  deleted_reason: string | null;
  expires_at: string | null;
  restored_at: string | null;
  permanently_deleted_at: string | null;
}

export interface BinList {
  items: BinEntry[];
  total: number;
  per_page?: number;
}

export const SETTINGS_PATH = "/recycle-bin/settings";
export const PER_PAGE = 30;

export const RETENTION_CHOICES: ReadonlyArray<{ days: number; label: string }> = [
  { days: 0, label: "Delete at once" },
  { days: 14, label: "14 days · usual" },
  { days: 30, label: "30 days" },
  { days: 90, label: "90 days" },
  { days: 180, label: "180 days" },
  { days: 365, label: "A year" },
];

export type Filter = "" | "transaction" | "invoice" | "employee";
export const FILTERS: ReadonlyArray<{ key: Filter; label: string }> = [
  { key: "", label: "Everything" },
  { key: "transaction", label: "Transactions" },
  { key: "invoice", label: "Invoices" },
  { key: "employee", label: "People" },
];

const BADGES: Record<string, string> = { transaction: "Transaction", invoice: "Invoice", employee: "Person" };
export const badgeText = (type: string) => BADGES[type] ?? wordsForCode(type);

// Query keys in their order, each only when it applies.
export function listPath(filter: Filter, includeRestored: boolean, page: number): string {
  const q: string[] = [];
  if (filter) q.push(`entity_type=${encodeURIComponent(filter)}`);
  if (includeRestored) q.push("include_restored=true");
  q.push(`page=${page}`, `per_page=${PER_PAGE}`);
  return `/recycle-bin?${q.join("&")}`;
}

// The number field after the server's days arrive: empty for a listed choice.
export const fieldForDays = (days: number) => (RETENTION_CHOICES.some((c) => c.days === days) ? "" : String(days));

// The field's leading whole number when it is not empty, else the chosen days.
export function effectiveDays(field: string, chosen: number | null): number | null {
  const t = field.trim();
  if (t === "") return chosen;
  const m = /^(\d+)/.exec(t);
  return m ? Number(m[1]) : null;
}

export const choiceMarked = (field: string, chosen: number | null, days: number) => field === "" && chosen === days;

export const DAYS_REFUSED = "Days must be a whole number from 0 to 3650.";
export const daysValid = (days: number | null): days is number => days !== null && Number.isInteger(days) && days >= 0 && days <= 3650;

export const savedNotice = (days: number) =>
  days === 0 ? "Saved. From now on, deleting something removes it at once." : `Saved. Deleted things are kept for ${days} days.`;

const DAY_MS = 86_400_000;

// An entry still in the bin: when it goes, urgent within three days.
export function expiryText(expiresAt: string | null, now: Date): { text: string; urgent: boolean } {
  if (!expiresAt) return { text: "Kept until you remove it", urgent: false };
  const t = Date.parse(expiresAt);
  if (Number.isNaN(t)) return { text: "Kept until you remove it", urgent: false };
  const d = Math.ceil((t - now.getTime()) / DAY_MS);
  if (d <= 0) return { text: "Goes for good today", urgent: true };
  if (d === 1) return { text: "Goes for good tomorrow", urgent: true };
  return { text: `Goes for good in ${d} days`, urgent: d <= 3 };
}

export function stateText(e: BinEntry, now: Date): { text: string; urgent: boolean } {
  if (e.restored_at) return { text: `Put back ${shortDateTime(e.restored_at)}`, urgent: false };
  if (e.permanently_deleted_at) return { text: "Deleted for good", urgent: false };
  return expiryText(e.expires_at, now);
}

export const inBin = (e: BinEntry) => !e.restored_at && !e.permanently_deleted_at;

export function snapshotLine(e: Pick<BinEntry, "entity_type" | "entity_snapshot_json">): string | null {
  const s = e.entity_snapshot_json;
  if (!s || typeof s !== "object") return null;
  const parts: string[] = [];
  const money = (amount: unknown, currency: unknown) => {
    if (typeof amount === "number" && typeof currency === "string") parts.push(formatMoneyMinor(amount, currency));
  };
  if (e.entity_type === "transaction") {
    if (s.type === "income") parts.push("Money in");
    else if (s.type === "expense") parts.push("Money out");
    money(s.amount_minor, s.currency);
    const when = typeof s.occurred_at === "string" ? shortDateTime(s.occurred_at) : "";
    if (when) parts.push(when);
  } else if (e.entity_type === "invoice") {
    if (typeof s.customer_name === "string" && s.customer_name) parts.push(s.customer_name);
    money(s.total_minor, s.currency);
    if (typeof s.status === "string" && s.status) parts.push(wordsForCode(s.status));
  } else {
    return null;
  }
  return parts.length ? parts.join(" · ") : null;
}

export function deletedLine(e: Pick<BinEntry, "deleted_at" | "deleted_by_display_name" | "deleted_reason">): string {
  let t = `Deleted ${shortDateTime(e.deleted_at)}`;
  if (e.deleted_by_display_name) t += ` by ${e.deleted_by_display_name}`;
  if (e.deleted_reason) t += ` — “${e.deleted_reason}”`;
  return t;
}

export function emptyText(filter: Filter): string {
  const f = FILTERS.find((x) => x.key === filter);
  return filter && f ? `No deleted ${f.label.toLowerCase()}.` : "Nothing has been deleted.";
}

export function pageCount(total: number, perPage: number | undefined): number {
  const per = perPage && perPage > 0 ? perPage : PER_PAGE;
  return Math.max(1, Math.ceil(total / per));
}

// A page left empty (its last entry put back or deleted) gives way to the last
// page that still has entries; null keeps the page as it is.
export function pageAfterAnswer(page: number, data: BinList | null): number | null {
  if (!data || page <= 1 || data.items.length > 0) return null;
  const last = pageCount(data.total, data.per_page);
  return last < page ? last : null;
}

export const BIN = {
  title: "Recycle bin",
  detail: "Things that were deleted, how long they are kept, and putting them back.",
  ownerOnly: "Only the owner can open the recycle bin.",
  keepTitle: "How long deleted things are kept",
  keepDetail: "After this, they are removed for good. “Delete at once” skips the bin entirely.",
  keepGroup: "Keep deleted things for",
  orDays: "Or a number of days",
  orDaysPlaceholder: "e.g. 60",
  savePolicy: "Save policy",
  listTitle: "Deleted items",
  inBin: (n: number) => `${n} in the bin`,
  showRestored: "Show things already put back",
  loadWhat: "the recycle bin",
  putBack: "Put back",
  puttingBack: "Putting back…",
  deleteForever: "Delete forever",
  deleteTitle: (label: string) => `Delete ${label} for good?`,
  deleteDetail: "It cannot be put back afterwards.",
  back: (label: string) => `${label} is back where it was.`,
  deleted: (label: string) => `${label} was deleted for good.`,
  previous: "Previous",
  next: "Next",
  pageOf: (p: number, n: number) => `Page ${p} of ${n}`,
  failed: { policy: "Could not save the policy.", putBack: "Could not put it back.", delete: "Could not delete it." },
};
