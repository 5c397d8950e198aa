// Around the statements: the explorer that groups money in and out by a key,
// and the read-only statement links the owner or accountant shares.
import { ApiFail, bodyObject, invalid, ok, type Context, type Route } from "../http.js";
import type { ReportShare } from "../seed-reports.js";
import { nextId, type Business } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";
import { COMPARE_KEYS, countedEntries, dayText, isTransfer, RANGE_KEYS, readDay, readPeriod, type Counted } from "../state/report-periods.js";

const DAY = 86_400_000;
const WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
export const GROUP_KEYS = ["category", "account", "counterparty", "month", "weekday", "class"] as const;
const NOTE_MAX = 280;

interface Group {
  key: string;
  label: string;
  // month and weekday keep the calendar's order
  order: number;
}

function groupOf(ctx: Context, business: Business, by: string, c: Counted): Group {
  const t = c.t;
  const d = new Date(c.at);
  switch (by) {
    case "category": {
      const cat = ctx.state.categories.find((x) => x.business_id === business.id && x.code === t.category_code);
      return { key: t.category_code, label: cat?.name ?? t.category_code, order: 0 };
    }
    case "account": {
      const loc = ctx.state.locations.find((l) => l.id === t.money_location_id);
      return { key: t.money_location_id, label: loc?.label ?? t.money_location_id, order: 0 };
    }
    case "counterparty":
      return t.counterparty_name ? { key: t.counterparty_name.toLowerCase(), label: t.counterparty_name, order: 0 } : { key: "-", label: "No name", order: 0 };
    case "month":
      return { key: `${d.getUTCFullYear()}-${String(d.getUTCMonth() + 1).padStart(2, "0")}`, label: `${MONTHS[d.getUTCMonth()]} ${d.getUTCFullYear()}`, order: c.at };
    case "weekday": {
      const i = (d.getUTCDay() + 6) % 7;
      return { key: String(i + 1), label: WEEKDAYS[i]!, order: i };
    }
    default: {
      const cls = t.class_id ? ctx.state.classes.find((x) => x.id === t.class_id) : undefined;
      return cls ? { key: cls.id, label: cls.name, order: 0 } : { key: "-", label: "No class", order: 0 };
    }
  }
}

function explorer(ctx: Context) {
  const business = activeBusiness(ctx);
  const by = ctx.query.get("group_by") ?? "category";
  if (!(GROUP_KEYS as readonly string[]).includes(by)) throw invalid([["query", "group_by"], `Input should be ${GROUP_KEYS.map((k) => `'${k}'`).join(", ")}`]);
  const type = ctx.query.get("transaction_type");
  if (type !== null && type !== "income" && type !== "expense") throw invalid([["query", "transaction_type"], "Input should be 'income' or 'expense'"]);
  const from = readDay(ctx, "date_from");
  const to = readDay(ctx, "date_to");
  const classId = ctx.query.get("class_id") || null;
  const { counted, unconverted } = countedEntries(ctx.state, business, classId);
  const rows = new Map<string, Group & { in: number; out: number; count: number }>();
  let inAll = 0;
  let outAll = 0;
  let count = 0;
  for (const c of counted) {
    if (isTransfer(c.t) || (type !== null && c.t.type !== type)) continue;
    if ((from !== null && c.at < from) || (to !== null && c.at >= to + DAY)) continue;
    const g = groupOf(ctx, business, by, c);
    const row = rows.get(g.key) ?? { ...g, in: 0, out: 0, count: 0 };
    row.order = Math.min(row.order, g.order);
    if (c.t.type === "income") row.in += c.base;
    else row.out += c.base;
    row.count++;
    rows.set(g.key, row);
    if (c.t.type === "income") inAll += c.base;
    else outAll += c.base;
    count++;
  }
  const calendar = by === "month" || by === "weekday";
  const list = [...rows.values()].sort((a, b) => (calendar ? a.order - b.order : b.in + b.out - (a.in + a.out)));
  return ok({
    group_by: by,
    rows: list.map((r) => ({ key: r.key, label: r.label, in_minor: r.in, out_minor: r.out, net_minor: r.in - r.out, count: r.count })),
    totals: { in_minor: inAll, out_minor: outAll, count },
    unconverted_count: unconverted,
  });
}

function mayShare(ctx: Context, business: Business): boolean {
  const role = signedIn(ctx).memberships[business.id];
  return role === "owner" || role === "accountant";
}

function shareRecord(s: ReportShare, now: number) {
  const expired = s.revoked_at !== null || Date.parse(s.expires_at) <= now;
  return {
    id: s.id,
    url: `https://share.vek.test/statements/${s.id}`,
    expires_at: s.expires_at,
    range_label: s.range_label,
    label: s.label,
    created_at: s.created_at,
    view_count: s.view_count,
    is_expired: expired,
    note: s.note,
  };
}

function refuseUnlessSharer(ctx: Context, business: Business): void {
  if (!mayShare(ctx, business)) throw new ApiFail(403, "Only the business owner or the accountant can share statements.");
}

function createShare(ctx: Context) {
  const business = activeBusiness(ctx);
  refuseUnlessSharer(ctx, business);
  const body = bodyObject(ctx);
  const rangeKey = body.range_key;
  if (typeof rangeKey !== "string" || !(RANGE_KEYS as readonly string[]).includes(rangeKey)) throw invalid([["body", "range_key"], "Input should be a range key"]);
  const compare = body.compare_to ?? "previous_period";
  if (typeof compare !== "string" || !(COMPARE_KEYS as readonly string[]).includes(compare)) throw invalid([["body", "compare_to"], "Input should be 'previous_period' or 'same_period_last_year'"]);
  const days = body.expires_in_days;
  if (days !== 7 && days !== 30 && days !== 90) throw invalid([["body", "expires_in_days"], "Input should be 7, 30 or 90"]);
  const note = body.note ?? null;
  if (note !== null && typeof note !== "string") throw invalid([["body", "note"], "Input should be a valid string"]);
  if (note !== null && note.length > NOTE_MAX) throw new ApiFail(422, `A note can be at most ${NOTE_MAX} characters.`);
  const dateOf = (k: "from_date" | "to_date") => (typeof body[k] === "string" && body[k] !== "" ? (body[k] as string) : null);
  // the period is read the way the statements read it, so a bad range is refused alike
  const query = new URLSearchParams({ range_key: rangeKey, compare_to: compare });
  const from = dateOf("from_date");
  const to = dateOf("to_date");
  if (from) query.set("from_date", from);
  if (to) query.set("to_date", to);
  const { counted } = countedEntries(ctx.state, business);
  const period = readPeriod({ ...ctx, query }, counted);
  const now = ctx.state.now().getTime();
  const share: ReportShare = {
    id: nextId(ctx.state, "rsh"),
    business_id: business.id,
    created_by: signedIn(ctx).id,
    range_key: rangeKey,
    from_date: rangeKey === "custom" ? from : null,
    to_date: rangeKey === "custom" ? to : null,
    compare_to: compare,
    range_label: period.range_label,
    label: `${period.range_label} (${dayText(period.start)} to ${dayText(period.end - DAY)})`,
    note: note === null || note.trim() === "" ? null : note.trim(),
    created_at: new Date(now).toISOString(),
    expires_at: new Date(now + days * DAY).toISOString(),
    revoked_at: null,
    view_count: 0,
  };
  ctx.state.reports.shares.push(share);
  return ok(shareRecord(share, now), 201);
}

function listShares(ctx: Context) {
  const business = activeBusiness(ctx);
  refuseUnlessSharer(ctx, business);
  const now = ctx.state.now().getTime();
  return ok(
    ctx.state.reports.shares
      .filter((s) => s.business_id === business.id)
      .sort((a, b) => (a.created_at < b.created_at ? 1 : a.created_at > b.created_at ? -1 : 0))
      .map((s) => shareRecord(s, now)),
  );
}

function revokeShare(ctx: Context) {
  const business = activeBusiness(ctx);
  refuseUnlessSharer(ctx, business);
  const share = ctx.state.reports.shares.find((s) => s.business_id === business.id && s.id === ctx.params.id);
  if (!share) throw new ApiFail(404, "Link not found.");
  share.revoked_at ??= ctx.state.now().toISOString();
  return ok(shareRecord(share, ctx.state.now().getTime()));
}

export const reportExtraRoutes: Route[] = [
  { method: "GET", pattern: "/reports/explorer", handler: explorer },
  { method: "POST", pattern: "/accounting/report-shares", handler: createShare },
  { method: "GET", pattern: "/accounting/report-shares", handler: listShares },
  { method: "POST", pattern: "/accounting/report-shares/:id/revoke", handler: revokeShare },
];
