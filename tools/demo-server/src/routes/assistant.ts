// The assistant's conversation endpoints. The demo answers a handful of
// questions from the business's own data and drafts a money-out entry from a
// sentence such as "I paid 50k for fuel in cash today".
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, invalid, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { currencyDigits } from "../state/currency.js";
import { nextId, nowText, type Business, type Conversation, type DemoState, type Proposal } from "../state.js";
import { activeBusiness, formatMinor, signedIn } from "./common.js";

interface Answer {
  answer: string;
  skills_used: string[];
  proposals: unknown[];
  tables: Array<{ title: string; columns: string[]; rows: string[][]; footer?: string[] }>;
  links: Array<{ label: string; href: string }>;
  sources: Array<{ label: string; url: string }>;
  mode: string;
  status_detail?: string;
  elapsed_ms: number;
  follow_ups: string[];
  session_id: string;
}

function proposalRecord(p: Proposal) {
  const { entry: _entry, ...shown } = p;
  return shown;
}

// "50k", "50,000", "1.5m" in whole units of the currency.
export function readAmount(text: string): number | null {
  const m = /(\d[\d,]*(?:\.\d+)?)\s*(k|m)?\b/i.exec(text);
  if (!m) return null;
  const value = Number(m[1]!.replace(/,/g, ""));
  if (!Number.isFinite(value)) return null;
  const scale = m[2]?.toLowerCase() === "k" ? 1_000 : m[2]?.toLowerCase() === "m" ? 1_000_000 : 1;
  return value * scale;
}

function respond(ctx: Context, business: Business, message: string): Omit<Answer, "session_id" | "elapsed_ms"> {
  const state = ctx.state;
  const text = message.toLowerCase();
  const money = (n: number) => formatMinor(n, business.base_currency);
  const base = { proposals: [], tables: [], links: [], sources: [], mode: "skills", follow_ups: [] as string[] };

  const spent = /\b(paid|spent|bought)\b/.exec(text);
  if (spent) {
    const whole = readAmount(text);
    const cash = state.locations.find((l) => l.business_id === business.id && l.type === "cash");
    if (whole !== null && whole > 0 && cash) {
      const minor = Math.round(whole * 10 ** currencyDigits(business.base_currency));
      const what = /\bfor ([a-z ]+?)(?: in | today| yesterday|$)/.exec(text)?.[1]?.trim() ?? "expenses";
      const proposal: Proposal = {
        id: nextId(state, "prop"),
        status: "pending",
        title: `Money out: ${what}`,
        lines: [
          { label: "Amount", value: money(minor) },
          { label: "Paid from", value: cash.label },
          { label: "For", value: what },
        ],
        warning: null,
        result_detail: null,
        target_path: null,
        can_confirm: ctx.user?.memberships[business.id] === "owner",
        can_undo: true,
        entry: { money_location_id: cash.id, amount_minor: minor, note: what },
      };
      state.proposals.set(proposal.id, proposal);
      return {
        ...base,
        answer: `I drafted **${money(minor)}** out of ${cash.label} for ${what}. Confirm it to record it.`,
        skills_used: ["propose_transaction"],
        proposals: [proposalRecord(proposal)],
      };
    }
  }
  if (/\bowe|owing|debt|credit\b/.test(text)) {
    const owing = state.customers
      .filter((c) => c.business_id === business.id && c.credit_balance_minor > 0)
      .sort((a, b) => b.credit_balance_minor - a.credit_balance_minor);
    const total = owing.reduce((sum, c) => sum + c.credit_balance_minor, 0);
    return {
      ...base,
      answer: owing.length
        ? `${owing.length} customers owe you **${money(total)}** in all.`
        : "Nobody owes you money right now.",
      skills_used: ["customers"],
      tables: owing.length
        ? [{ title: "Who owes you", columns: ["Customer", "Owes"], rows: owing.map((c) => [c.name, money(c.credit_balance_minor)]), footer: ["Total", money(total)] }]
        : [],
      links: [{ label: "Credit book", href: "/light/credit-book" }],
      follow_ups: ["What is running low in stock?"],
    };
  }
  if (/\blow\b|stock|running out/.test(text)) {
    const low = state.products.filter((p) => p.business_id === business.id && p.is_active && p.track_stock && p.stock_qty <= 5);
    return {
      ...base,
      answer: low.length ? `${low.length} products are at 5 or fewer.` : "Nothing is running low.",
      skills_used: ["products"],
      tables: low.length ? [{ title: "Running low", columns: ["Product", "Left"], rows: low.map((p) => [p.name, String(p.stock_qty)]) }] : [],
      links: [{ label: "Products", href: "/light/products" }],
      follow_ups: ["Who owes me money?"],
    };
  }
  if (/attention|today|business|sales|how is/.test(text)) {
    const sales = state.sales.filter((s) => s.business_id === business.id && s.returned_at === null);
    const total = sales.reduce((sum, s) => sum + s.total_minor + s.rounding_minor, 0);
    return {
      ...base,
      answer: `- Till sales so far: **${sales.length}** for ${money(total)}\n- Ask me who owes you, or what is running low.`,
      skills_used: ["money_summary", "needs_attention"],
      follow_ups: ["Who owes me money?", "What is running low in stock?"],
    };
  }
  return {
    ...base,
    answer: "I can tell you who owes you, what is running low and how sales are going, or draft a payment you made.",
    skills_used: ["app_help"],
    mode: "fallback",
    status_detail: "Answered from your books directly.",
    follow_ups: ["Who owes me money?", "I paid 50k for fuel in cash today"],
  };
}

function conversationOf(ctx: Context, id: string | undefined): Conversation {
  const user = signedIn(ctx);
  const found = ctx.state.conversations.find((c) => c.id === id && c.user_id === user.id);
  if (!found) throw notFound("Conversation");
  return found;
}

function ask(ctx: Context) {
  const user = signedIn(ctx);
  const business = activeBusiness(ctx);
  const body = bodyObject(ctx);
  const message = typeof body.message === "string" ? body.message.trim() : "";
  if (message === "") throw invalid([["body", "message"], "Ask something first"]);
  const state = ctx.state;
  let conversation = typeof body.session_id === "string" ? state.conversations.find((c) => c.id === body.session_id && c.user_id === user.id) : undefined;
  if (!conversation) {
    conversation = { id: `conv-${randomUUID()}`, user_id: user.id, business_id: business.id, title: message.slice(0, 60), updated_at: "", turns: [] };
    state.conversations.push(conversation);
  }
  const started = Date.now();
  const answer: Answer = { ...respond(ctx, business, message), session_id: conversation.id, elapsed_ms: 0 };
  answer.elapsed_ms = Date.now() - started;
  conversation.turns.push({ role: "user", text: message }, { role: "assistant", answer });
  conversation.updated_at = nowText(state);
  return ok(answer);
}

function act(state: DemoState, p: Proposal, action: string, businessId: string): void {
  if (action === "confirm") {
    if (!p.can_confirm) throw new ApiFail(403, "Only the owner can confirm this.");
    if (p.status !== "pending") throw new ApiFail(409, "This draft is no longer waiting.");
    const loc = state.locations.find((l) => l.id === p.entry.money_location_id);
    if (loc) loc.balance_minor -= p.entry.amount_minor;
    const entry = { id: `txn-${randomUUID()}`, business_id: businessId, occurred_at: nowText(state), ...p.entry };
    state.manualEntries.push(entry);
    p.status = "confirmed";
    p.result_detail = `Recorded ${p.title.toLowerCase()}.`;
    p.target_path = `/light/money/transactions/${entry.id}`;
  } else if (action === "dismiss") {
    if (p.status !== "pending") throw new ApiFail(409, "This draft is no longer waiting.");
    p.status = "dismissed";
  } else if (action === "undo") {
    if (p.status !== "confirmed") throw new ApiFail(409, "Only a confirmed entry can be undone.");
    const loc = state.locations.find((l) => l.id === p.entry.money_location_id);
    if (loc) loc.balance_minor += p.entry.amount_minor;
    state.manualEntries = state.manualEntries.filter((e) => `/light/money/transactions/${e.id}` !== p.target_path);
    p.status = "undone";
    p.result_detail = "Undone.";
  } else {
    throw notFound("Action");
  }
}

export const assistantRoutes: Route[] = [
  { method: "POST", pattern: "/ai/wendari-light/ask", handler: ask },
  {
    method: "GET",
    pattern: "/ai/wendari-light/conversations",
    handler: (ctx) => {
      const user = signedIn(ctx);
      const business = activeBusiness(ctx);
      return ok(
        ctx.state.conversations
          .filter((c) => c.user_id === user.id && c.business_id === business.id)
          .sort((a, b) => b.updated_at.localeCompare(a.updated_at))
          .map((c) => ({ id: c.id, title: c.title, updated_at: c.updated_at })),
      );
    },
  },
  {
    method: "GET",
    pattern: "/ai/wendari-light/conversations/:id",
    handler: (ctx) => {
      const c = conversationOf(ctx, ctx.params.id);
      return ok({ id: c.id, title: c.title, updated_at: c.updated_at, turns: c.turns });
    },
  },
  {
    method: "DELETE",
    pattern: "/ai/wendari-light/conversations/:id",
    handler: (ctx) => {
      const c = conversationOf(ctx, ctx.params.id);
      ctx.state.conversations = ctx.state.conversations.filter((x) => x !== c);
      return noContent();
    },
  },
  {
    method: "POST",
    pattern: "/ai/wendari-light/proposals/:id/:action",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      const p = ctx.state.proposals.get(ctx.params.id ?? "");
      if (!p) throw notFound("Draft");
      act(ctx.state, p, ctx.params.action ?? "", business.id);
      return ok(proposalRecord(p));
    },
  },
];
