// Live badges on the apps of the dock, sidebar and launcher, and the
// notification bell's list.

export interface Badge {
  count: number;
  tone: "red" | "amber" | "green";
  tooltip: string;
}

export interface BadgeSources {
  queue: { queued: number; failed: number };
  notifications: readonly { read_at?: string | null }[];
  products: readonly { track_stock: boolean; available_qty: number }[];
}

// Badges by app href; apps with nothing to show have no entry.
export function appBadges(src: BadgeSources): Record<string, Badge> {
  const badges: Record<string, Badge> = {};
  const { queued, failed } = src.queue;
  if (failed > 0) badges["/till"] = { count: failed, tone: "red", tooltip: `${failed} refused by the server` };
  else if (queued > 0) badges["/till"] = { count: queued, tone: "amber", tooltip: `${queued} waiting to sync` };
  const unread = src.notifications.filter((n) => !n.read_at).length;
  if (unread > 0) badges["/light"] = { count: unread, tone: "red", tooltip: `${unread} unread` };
  const out = src.products.filter((p) => p.track_stock && p.available_qty <= 0).length;
  if (out > 0) badges["/light/products"] = { count: out, tone: "amber", tooltip: `${out} out of stock` };
  return badges;
}

// What a badge shows: its count, "99+" above 99, nothing at 0.
export function badgeCountText(count: number): string | null {
  if (count <= 0) return null;
  return count > 99 ? "99+" : String(count);
}

export interface NotificationItem {
  id?: string;
  title?: string;
  body?: string;
  created_at?: string;
  read_at?: string | null;
}

// The server's answer to "/notifications": anything but a list counts as empty.
export function asNotifications(answer: unknown): NotificationItem[] {
  if (!Array.isArray(answer)) return [];
  return answer.filter((x): x is NotificationItem => x !== null && typeof x === "object");
}

export const BELL_LIMIT = 12;

// The bell's panel shows the first twelve, or "Nothing new." for none.
export function bellItems(list: readonly NotificationItem[]): NotificationItem[] {
  return list.slice(0, BELL_LIMIT);
}
