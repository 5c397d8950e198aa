// "This week": the last seven days' money from the home page's answer and the
// recording streak, with their texts.
import { formatMoneyCompact } from "@web/lib/page-helpers";
import { dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";

export interface WeekDay {
  date: string;
  in_minor?: number;
  out_minor?: number;
}

export interface WeekAnswer {
  currency?: string;
  pulse?: {
    days: WeekDay[];
    previous_week?: { in_minor?: number; out_minor?: number } | null;
  } | null;
  streak?: {
    current: number;
    best?: number;
    recorded_today?: boolean;
    days?: Array<{ date: string; recorded: boolean }>;
  } | null;
}

export const DASHBOARD_PATH = "/dashboard-light";

export const WEEK = {
  title: "This week",
  last7: "Last 7 days",
  moneyIn: "Money in",
  moneyOut: "Money out",
  every: "Every transaction →",
  everyHref: "/light/money",
  streak: "Recording streak",
  sell: "Sell",
  sellHref: "/light/sell",
  expense: "Expense",
  expenseHref: "/light/money?record=expense",
  today: "Today",
};

// Shown only when the answer has both the days and the streak.
export const hasWeek = (a: WeekAnswer | null | undefined): boolean => Boolean(a?.pulse && Array.isArray(a.pulse.days) && a.streak);

export const weekIn = (days: readonly WeekDay[]) => days.reduce((n, d) => n + (d.in_minor ?? 0), 0);
export const weekInText = (days: readonly WeekDay[], currency: string) => `${formatMoneyCompact(weekIn(days), currency)} in`;

// "↑ 12% vs the week before"; nothing when last week was 0.
export function weekChange(week: number, previous: number): { text: string; up: boolean } | null {
  if (previous === 0) return null;
  const p = Math.round(((week - previous) / previous) * 100);
  return { text: `${p >= 0 ? "↑" : "↓"} ${Math.abs(p)}% vs the week before`, up: p >= 0 };
}

// A bar's height against the largest in or out of the week, at least 4 % when not 0.
export function weekBar(amount: number, largest: number): number {
  if (amount === 0 || largest === 0) return 0;
  return Math.max(4, (amount / largest) * 100);
}

export function dayLabel(date: string, isLast: boolean): string {
  if (isLast) return WEEK.today;
  const [y, m, d] = calendarDay(date).split("-").map(Number);
  return dateFormat("en-US", { weekday: "short" }).format(new Date(y ?? 1970, (m ?? 1) - 1, d ?? 1, 12));
}

export const inARow = (n: number) => `${n} ${n === 1 ? "day" : "days"} in a row`;
export const bestText = (best: number) => `Best: ${best} days`;

export function streakMessage(current: number, best: number, recordedToday: boolean): string {
  if (recordedToday && current >= best && current > 2) return "Your best run yet. Keep it going tomorrow.";
  if (recordedToday) return "Today is in the books.";
  if (current > 0) return `Record something today to make it ${current + 1}.`;
  return "Record today's first sale or expense to start a streak.";
}

// Fourteen marks, oldest first; days the answer does not list are unmarked.
export function streakMarks(days: ReadonlyArray<{ date: string; recorded: boolean }> | undefined): boolean[] {
  const list = (days ?? []).slice(-14).map((d) => d.recorded);
  return [...Array<boolean>(14 - list.length).fill(false), ...list];
}
