// The home and brief pages' rules: greeting, sky, comparisons, suggestions,
// reminder messages and where the server's suggested paths lead.
import { formatMoneyMinor, joinMessageLines } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";

export interface Dashboard {
  currency?: string;
  business_name?: string;
  country_code?: string;
  today?: { in_minor: number; out_minor: number };
  pulse?: { same_day_last_week: { in_minor: number; out_minor: number }; days: Array<{ date: string }> } | null;
  bank?: { total_minor: number; other_currencies?: string[] };
  streak?: { current: number } | null;
  counts?: { products?: number; customers?: number };
  needs_you?: Array<{ key: string; label: string; tone: string; amount_minor?: number | null; href: string; action: string }>;
  to_chase?: ChaseItem[];
  recent?: Array<{ id: string; type: "income" | "expense"; title: string; category: string; source?: string | null; occurred_at?: string | null; currency: string; amount_minor: number }>;
}

export interface ChaseItem {
  invoice_id: string;
  invoice_number: string;
  customer_name: string;
  phone?: string | null;
  currency: string;
  balance_minor: number;
  days_overdue: number;
}

export function greeting(hour: number, displayName: string | null | undefined): string {
  const part = hour < 12 ? "Good morning" : hour < 17 ? "Good afternoon" : "Good evening";
  const first = (displayName ?? "").trim().split(/\s+/)[0];
  return first ? `${part}, ${first}` : part;
}

export function sky(hours: number, minutes: number): { x: number; y: number; label: string; warm: boolean } {
  const t = hours + minutes / 60;
  const l = Math.min(1, Math.max(0, (t - 6) / 13));
  return { x: 8 + 76 * l, y: 70 - 62 * Math.sin(Math.PI * l), label: t < 12 ? "Morning" : t < 17 ? "Afternoon" : "Evening", warm: t >= 17 };
}

// "↑ 12% vs last Tue" and whether that is good; null when there is nothing to say.
export function comparison(now: number, before: number, day: string, kind: "in" | "out"): { text: string; good: boolean } | null {
  if (now === 0 && before === 0) return null;
  if (before === 0) return { text: `nothing last ${day}`, good: kind === "in" };
  const p = Math.round(((now - before) / before) * 100);
  return { text: `${p >= 0 ? "↑" : "↓"} ${Math.abs(p)}% vs last ${day}`, good: kind === "in" ? p >= 0 : p <= 0 };
}

// The short weekday of the last pulse day, read at noon local time.
export function pulseDay(days: ReadonlyArray<{ date: string }>): string {
  const last = days[days.length - 1]?.date;
  if (!last) return "";
  const [y, m, d] = calendarDay(last).split("-").map(Number);
  return dateFormat("en-US", { weekday: "short" }).format(new Date(y ?? 1970, (m ?? 1) - 1, d ?? 1, 12));
}

export function askSuggestions(dash: Dashboard): string[] {
  const out: string[] = [];
  if ((dash.to_chase ?? []).length > 0) out.push("Who owes me money?");
  if (dash.pulse && (dash.today?.in_minor ?? 0) < dash.pulse.same_day_last_week.in_minor) out.push("Why is today slower than last week?");
  if (dash.pulse) out.push("How is this week compared with last week?");
  out.push("What needs my attention today?", "What did I spend most on this month?");
  return [...new Set(out)].slice(0, 4);
}

export function thingsText(n: number): string {
  return `${n} thing${n === 1 ? "" : "s"}`;
}

export function reminderMessage(item: ChaseItem, business: string, url: string | null): string {
  const days = `${item.days_overdue} ${item.days_overdue === 1 ? "day" : "days"}`;
  return joinMessageLines([
    `Hello ${item.customer_name},`,
    "",
    `A friendly reminder from ${business}: invoice ${item.invoice_number} for ${formatMoneyMinor(item.balance_minor, item.currency)} was due ${days} ago.`,
    ...(url ? [`You can pay it here: ${url}`] : []),
    "",
    "Thank you!",
  ]);
}


export const TILE_GROUPS: ReadonlyArray<{ title: string; tiles: ReadonlyArray<{ label: string; small: string; href: string; count?: "products" | "customers" }> }> = [
  {
    title: "Money coming in",
    tiles: [
      { label: "Sell at the till", small: "Ring up a sale", href: "/light/sell" },
      { label: "New invoice", small: "Bill a customer", href: "/light/invoices" },
      { label: "Record a payment", small: "Money received", href: "/light/money?record=income" },
    ],
  },
  {
    title: "Money going out",
    tiles: [
      { label: "Record an expense", small: "Something you paid", href: "/light/money?record=expense" },
      { label: "Pay a bill", small: "Supplier owed", href: "/light/bills" },
      { label: "Buy stock", small: "Restock the shelf", href: "/light/purchase-orders" },
      { label: "Pay staff", small: "Wages and salary", href: "/light/payroll" },
    ],
  },
  {
    title: "Set up & look after",
    tiles: [
      { label: "Products", small: "{n} in the catalogue", href: "/light/products", count: "products" },
      { label: "Customers", small: "{n} on your books", href: "/light/customers", count: "customers" },
      { label: "Reports", small: "How the month is going", href: "/light/reports" },
      { label: "Suppliers", small: "Who you buy from", href: "/light/suppliers" },
      { label: "People", small: "Who works here, and what needs you", href: "/light/people" },
      { label: "Tax", small: "What is owed and when", href: "/light/tax" },
      { label: "Settings", small: "Business, tax, controls", href: "/light/settings" },
    ],
  },
];

// The home page's fixed texts.
export const HOME = {
  moneyInToday: "Money in today",
  moneyOutToday: "Money out today",
  inTheBank: "In the bank",
  otherCurrencies: (codes: readonly string[]) => `plus ${codes.join(", ")} held separately`,
  ask: "Ask Wendari",
  askPlaceholder: "Ask Wendari, or tell it what happened — “I paid 40k for transport”",
  askButton: "Ask",
  brief: "Today's brief →",
  needsYou: (n: number) => `Needs you · ${thingsText(n)}`,
  chaseLine: (customer: string, owed: string, days: number) => `${customer} · ${owed} · ${days} days late`,
  reminded: "Opened WhatsApp ✓",
  remind: "Remind on WhatsApp",
  remindPick: "Remind (pick contact)",
  latest: "Latest activity",
  allTransactions: "All transactions →",
  reportsBefore: "Charts, the week's trend and your recording streak are in ",
  reports: "Reports →",
} as const;
