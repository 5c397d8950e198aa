// The referral partner programme: a user applies, shares links, and earns
// commission on the businesses they bring. Figures are worked out from the
// partner's clicks, referrals and commission lines, so every answer agrees.
import { ApiFail, bodyObject, invalid, isObject, notFound, ok, textField, type Context, type Route } from "../http.js";
import { nextId, nowText, type DemoState } from "../state.js";
import { AFFILIATE_DESTINATIONS, type AffiliateLink, type AffiliatePartner } from "../seed-affiliate.js";
import { signedIn } from "./common.js";

const DAY = 86_400_000;
export const MINIMUM_PAYOUT_USD_MINOR = 2000;
const PAYOUT_CURRENCIES = ["UGX", "KES", "TZS", "RWF", "NGN", "GHS", "ZAR", "USD"];
const MOBILE_FIELDS = ["provider", "number", "account_name"];
const BANK_FIELDS = ["bank_name", "account_name", "account_number", "branch"];

function partnerOf(ctx: Context): AffiliatePartner | undefined {
  const user = signedIn(ctx);
  return ctx.state.affiliates.find((a) => a.user_id === user.id);
}

function mustHave(ctx: Context): AffiliatePartner {
  const p = partnerOf(ctx);
  if (!p) throw notFound("Referral partner account");
  return p;
}

function approved(ctx: Context): AffiliatePartner {
  const p = mustHave(ctx);
  if (p.status !== "approved") throw new ApiFail(403, "Your referral partner account is not active.");
  return p;
}

// The next 15th on or after tomorrow, as a calendar day.
function nextPayoutDate(now: Date): string {
  const y = now.getUTCFullYear();
  const m = now.getUTCMonth();
  const day = now.getUTCDate() < 15 ? Date.UTC(y, m, 15) : Date.UTC(y, m + 1, 15);
  return new Date(day).toISOString().slice(0, 10);
}

function linkRecord(p: AffiliatePartner, l: AffiliateLink) {
  return {
    id: l.id,
    label: l.label,
    code: l.code,
    destination_path: l.destination_path,
    is_active: l.is_active,
    clicks: p.clicks.filter((c) => c.link_id === l.id).length,
    signups: p.referrals.filter((r) => r.link_id === l.id).length,
  };
}

function summary(state: DemoState, p: AffiliatePartner) {
  const sum = (status: string) => p.commissions.filter((c) => c.status === status).reduce((t, c) => t + c.amount_usd_minor, 0);
  return {
    earned_usd_minor: p.commissions.filter((c) => c.status !== "void").reduce((t, c) => t + c.amount_usd_minor, 0),
    payable_usd_minor: sum("payable"),
    held_usd_minor: sum("accrued"),
    paid_usd_minor: sum("paid"),
    minimum_payout_usd_minor: MINIMUM_PAYOUT_USD_MINOR,
    next_payout_date: nextPayoutDate(state.now()),
    clicks: p.clicks.length,
    signups: p.referrals.length,
    paying: p.referrals.filter((r) => r.first_paid_at !== null).length,
  };
}

function activity(state: DemoState, p: AffiliatePartner, days: number) {
  const now = state.now();
  const today = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  const series = [];
  const from = today - (days - 1) * DAY;
  const dayOf = (t: string) => new Date(t).toISOString().slice(0, 10);
  const inRange = (t: string | null) => t !== null && Date.parse(t) >= from;
  for (let i = 0; i < days; i++) {
    const date = new Date(from + i * DAY).toISOString().slice(0, 10);
    series.push({
      date,
      clicks: p.clicks.filter((c) => dayOf(c.at) === date).length,
      signups: p.referrals.filter((r) => dayOf(r.attributed_at) === date).length,
      paying: p.referrals.filter((r) => r.first_paid_at !== null && dayOf(r.first_paid_at) === date).length,
    });
  }
  const recent = p.clicks.filter((c) => inRange(c.at));
  return {
    series,
    totals: {
      clicks: recent.length,
      signups: p.referrals.filter((r) => inRange(r.attributed_at)).length,
      paying: p.referrals.filter((r) => inRange(r.first_paid_at)).length,
    },
    by_link: p.links.map((l) => ({ link_id: l.id, clicks: recent.filter((c) => c.link_id === l.id).length })),
  };
}

function payoutRecord(p: AffiliatePartner) {
  const blockers: string[] = [];
  if (!p.payout.method) blockers.push("method");
  if (Object.keys(p.payout.details).length === 0) blockers.push("details");
  if (!p.payout.tax_identifier) blockers.push("tax_identifier");
  if (!p.payout.verified) blockers.push("verification");
  return { ...p.payout, blockers };
}

function labelField(body: Record<string, unknown>): string | null {
  const raw = body.label;
  if (raw === null || raw === undefined) return null;
  if (typeof raw !== "string") throw invalid([["body", "label"], "Input should be a valid string"]);
  const label = raw.trim();
  if (label.length > 80) throw invalid([["body", "label"], "A link name is at most 80 characters."]);
  return label === "" ? null : label;
}

function newCode(state: DemoState, p: AffiliatePartner): string {
  const stem = p.display_name.replace(/[^A-Za-z]/g, "").slice(0, 5).toUpperCase() || "VEK";
  for (;;) {
    const code = `${stem}${String(Math.floor(Math.random() * 9000) + 1000)}`;
    if (!state.affiliates.some((a) => a.links.some((l) => l.code === code))) return code;
  }
}

export const affiliateRoutes: Route[] = [
  // No partner record is an answer too: the user has not applied.
  { method: "GET", pattern: "/affiliate/me", handler: (ctx) => {
    const p = partnerOf(ctx);
    return ok(p ? { status: p.status, status_reason: p.status_reason, display_name: p.display_name, agreement_version: p.agreement_version } : null);
  } },
  { method: "POST", pattern: "/affiliate/apply", handler: (ctx) => {
    const user = signedIn(ctx);
    if (partnerOf(ctx)) throw new ApiFail(409, "You have already applied to the referral programme.");
    const body = bodyObject(ctx);
    const name = (textField(body, "display_name") ?? "").trim();
    const email = (textField(body, "contact_email") ?? "").trim();
    if (!name) throw invalid([["body", "display_name"], "Enter your name or business name."]);
    if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) throw invalid([["body", "contact_email"], "Enter a valid e-mail address."]);
    if (body.accepted_agreement !== true) throw new ApiFail(422, "Accept the referral partner agreement to apply.");
    const partner: AffiliatePartner = {
      user_id: user.id,
      status: "pending",
      status_reason: null,
      display_name: name,
      contact_email: email,
      contact_phone: textField(body, "contact_phone", { optional: true }),
      country_code: textField(body, "country_code", { optional: true }) ?? "UG",
      promotion_plan: textField(body, "promotion_plan", { optional: true }),
      agreement_version: "COM-01 v1.0",
      applied_at: nowText(ctx.state),
      links: [],
      clicks: [],
      referrals: [],
      commissions: [],
      payout: { method: null, details: {}, currency: "USD", tax_identifier: null, verified: false },
    };
    ctx.state.affiliates.push(partner);
    return ok({ status: partner.status, status_reason: null, display_name: partner.display_name, agreement_version: partner.agreement_version }, 201);
  } },
  { method: "GET", pattern: "/affiliate/summary", handler: (ctx) => ok(summary(ctx.state, approved(ctx))) },
  { method: "GET", pattern: "/affiliate/links", handler: (ctx) => {
    const p = approved(ctx);
    return ok(p.links.map((l) => linkRecord(p, l)));
  } },
  { method: "GET", pattern: "/affiliate/destinations", handler: (ctx) => (approved(ctx), ok(AFFILIATE_DESTINATIONS)) },
  { method: "GET", pattern: "/affiliate/activity", handler: (ctx) => {
    const p = approved(ctx);
    const days = Number(ctx.query.get("days"));
    if (![7, 30, 90].includes(days)) throw invalid([["query", "days"], "Choose 7, 30 or 90 days."]);
    return ok(activity(ctx.state, p, days));
  } },
  { method: "GET", pattern: "/affiliate/referrals", handler: (ctx) => {
    const p = approved(ctx);
    const earned = (id: string) => p.commissions.filter((c) => c.referral_id === id && c.status !== "void").reduce((t, c) => t + c.amount_usd_minor, 0);
    return ok(
      [...p.referrals].sort((a, b) => b.attributed_at.localeCompare(a.attributed_at)).map((r) => ({
        id: r.id,
        business_name: r.first_paid_at ? r.business_name : null,
        status: r.status,
        status_reason: r.status_reason,
        attributed_at: r.attributed_at,
        first_paid_at: r.first_paid_at,
        source: r.source,
        earned_usd_minor: earned(r.id),
      })),
    );
  } },
  { method: "GET", pattern: "/affiliate/commissions", handler: (ctx) => {
    const p = approved(ctx);
    const nameOf = (id: string) => p.referrals.find((r) => r.id === id)?.business_name ?? null;
    return ok(
      [...p.commissions].sort((a, b) => b.created_at.localeCompare(a.created_at)).map(({ referral_id, ...c }) => ({ ...c, business_name: nameOf(referral_id) })),
    );
  } },
  { method: "GET", pattern: "/affiliate/payout", handler: (ctx) => ok(payoutRecord(mustHave(ctx))) },
  { method: "PUT", pattern: "/affiliate/payout", handler: (ctx) => {
    const p = mustHave(ctx);
    const body = bodyObject(ctx);
    const currency = textField(body, "currency");
    if (!PAYOUT_CURRENCIES.includes(currency ?? "")) throw invalid([["body", "currency"], "Choose a payout currency we pay in."]);
    const next = { ...p.payout, currency: currency as string };
    if (body.method !== undefined || body.details !== undefined) {
      if (body.method !== "mobile_money" && body.method !== "bank") throw invalid([["body", "method"], "Choose mobile money or a bank account."]);
      if (!isObject(body.details)) throw invalid([["body", "details"], "Expected the payout details."]);
      const allowed = body.method === "bank" ? BANK_FIELDS : MOBILE_FIELDS;
      const details: Record<string, string> = {};
      for (const [k, v] of Object.entries(body.details)) {
        if (!allowed.includes(k)) throw invalid([["body", "details", k], "Not a detail of this payout method."]);
        if (typeof v !== "string") throw invalid([["body", "details", k], "Input should be a valid string"]);
        if (v.trim()) details[k] = v.trim();
      }
      // the same method keeps the stored values of the fields left empty
      next.details = body.method === p.payout.method ? { ...p.payout.details, ...details } : details;
      next.method = body.method;
      // a change of where money goes is confirmed by phone before it is used
      next.verified = false;
    }
    if (body.tax_identifier !== undefined) {
      const tin = textField(body, "tax_identifier", { optional: true });
      next.tax_identifier = tin?.trim() || null;
    }
    p.payout = next;
    return ok({ verified: next.verified });
  } },
  { method: "PATCH", pattern: "/affiliate/links/:id", handler: (ctx) => {
    const p = approved(ctx);
    const link = p.links.find((l) => l.id === ctx.params.id);
    if (!link) throw notFound("Link");
    const body = bodyObject(ctx);
    if ("label" in body) link.label = labelField(body);
    if ("is_active" in body) {
      if (typeof body.is_active !== "boolean") throw invalid([["body", "is_active"], "Input should be a valid boolean"]);
      link.is_active = body.is_active;
    }
    return ok(linkRecord(p, link));
  } },
  { method: "POST", pattern: "/affiliate/links", handler: (ctx) => {
    const p = approved(ctx);
    const body = bodyObject(ctx);
    const label = labelField(body);
    const destination = textField(body, "destination_path") ?? "";
    if (!AFFILIATE_DESTINATIONS.some((d) => d.path === destination)) throw invalid([["body", "destination_path"], "Choose one of the pages a link can open."]);
    const link: AffiliateLink = { id: nextId(ctx.state, "afl-link"), label, code: newCode(ctx.state, p), destination_path: destination, is_active: true, created_at: nowText(ctx.state) };
    p.links.push(link);
    return ok(linkRecord(p, link), 201);
  } },
];

