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

function optString(v: unknown): string | undefined {
  return typeof v === "string" ? v : undefined;
}

// The server's answer to "/notifications": anything but a list counts as empty.
// Each item is read field by field so the bell can draw it whatever was sent:
// a title that is not a text shows as "—", other odd fields are left out.
export function asNotifications(answer: unknown): NotificationItem[] {
  if (!Array.isArray(answer)) return [];
  const out: NotificationItem[] = [];
  for (const x of answer) {
    if (x === null || typeof x !== "object" || Array.isArray(x)) continue;
    const r = x as Record<string, unknown>;
    const item: NotificationItem = { read_at: typeof r.read_at === "string" ? r.read_at : null };
    if (typeof r.id === "string" || typeof r.id === "number") item.id = String(r.id);
    if (r.title !== undefined && r.title !== null) {
      item.title = typeof r.title === "string" ? r.title : typeof r.title === "number" && Number.isFinite(r.title) ? String(r.title) : "—";
    }
    const body = optString(r.body);
    if (body !== undefined) item.body = body;
    const created = optString(r.created_at);
    if (created !== undefined) item.created_at = created;
    out.push(item);
  }
  return out;
}

export const BELL_LIMIT = 12;

// The bell's panel shows the first twelve, or "Nothing new." for none.
export function bellItems(list: readonly NotificationItem[]): NotificationItem[] {
  return list.slice(0, BELL_LIMIT);
}
