// The notifications page's texts and the page each kind of notification opens.
import { relativeTimeText, wordsForCode } from "@web/lib/page-helpers";

export interface Notification {
  id: string;
  kind: string;
  title: string;
  body: string;
  created_at: string;
  read_at: string | null;
}

export const PAGE = {
  title: "Notifications",
  before: "Everything you have been told.",
  upToDate: "You are up to date.",
  unreadCount: (n: number) => `${n} you have not read.`,
  markAll: "Mark all read",
  markFailed: "That did not go through.",
  whatReaches: "What reaches me",
  whatReachesHref: "/light/settings/notifications",
  open: "Open",
  unreadMark: "Unread",
  loading: "Loading…",
  loadWhat: "your notifications",
  nothingUnread: "Nothing unread",
  nothingUnreadDetail: "You have read everything. Switch to Everything to look back.",
  nothingYet: "Nothing yet",
  nothingYetDetail: "When something needs you — an invoice going overdue, stock running out — it turns up here.",
} as const;

export type TabKey = "unread" | "all";
export const tabs = (unread: number) => [
  { key: "unread" as const, label: unread > 0 ? `Unread (${unread})` : "Unread" },
  { key: "all" as const, label: "Everything" },
];

export function subtitle(list: readonly Notification[] | null): string {
  if (!list) return PAGE.before;
  const n = unreadCount(list);
  return n > 0 ? PAGE.unreadCount(n) : PAGE.upToDate;
}

export const unreadCount = (list: readonly Notification[]) => list.filter((n) => !n.read_at).length;

// Beginnings of a kind, in order: the first that matches names the page.
const KIND_PAGES: ReadonlyArray<readonly [readonly string[], string]> = [
  [["invoice"], "/light/invoices"],
  [["receipt"], "/light/receipts"],
  [["bill", "supplier"], "/light/bills"],
  [["purchase", "po_"], "/light/purchase-orders"],
  [["installment"], "/light/installments"],
  [["credit", "debt"], "/light/credit"],
  [["document"], "/light/documents"],
  [["collab", "task", "comment", "approval", "invite", "practice", "accountant", "external_thread"], "/light/collaboration"],
  [["leave", "hr", "employee"], "/light/people"],
  [["payroll"], "/light/payroll"],
  [["stock", "product"], "/light/products"],
  [["transfer", "branch"], "/light/branches/transfers"],
  [["asset"], "/light/assets"],
  [["payment", "transaction"], "/light/money"],
  [["tax", "efris"], "/light/tax"],
  [["reconcil"], "/light/reconciliation"],
];

export function pageOfKind(kind: string | null | undefined): string | null {
  const k = (kind ?? "").toLowerCase();
  for (const [starts, path] of KIND_PAGES) {
    if (starts.some((s) => k.startsWith(s))) return path;
    // a document request from anyone (a practice, an accountant) is a document
    if (path === "/light/documents" && k.includes("document_request")) return path;
  }
  return null;
}

export const metaLine = (n: Notification, now: Date = new Date()) => `${wordsForCode(n.kind)} · ${relativeTimeText(n.created_at, now)}`;
