// The cash outlook's texts and the balances it picks from the projection.

export interface Forecast {
  summary: {
    currency: string;
    current_balance_minor: number;
    zero_cross_date: string | null;
    baseline_runway_days: number | null;
    avg_daily_income_minor: number;
    avg_daily_expense_minor: number;
    scheduled_income_minor: number;
    scheduled_expense_minor: number;
  };
  baseline_projection: Array<{ day: number; date: string; balance_minor: number }>;
}

export const FORECAST_PATH = "/forecast/overview";
export const OUTLOOK = {
  loading: "Looking ahead…",
  noData: "Not enough history yet to look ahead. A few weeks of entries is enough.",
  growing: "At this pace your money keeps growing over the next months.",
  note: "From your average day over recent weeks, plus invoices and bills already due. A guide, not a promise.",
};

const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
export const dayMonth = (date: string) => {
  const [, m, d] = date.split("-").map(Number);
  return m && d ? `${d} ${MONTHS[m - 1]}` : date;
};

export function outlookSentence(f: Forecast): string {
  const s = f.summary;
  if (!s.zero_cross_date) return OUTLOOK.growing;
  const days = s.baseline_runway_days !== null ? ` — about ${s.baseline_runway_days} days from now` : "";
  return `At this pace your money runs out around ${dayMonth(s.zero_cross_date)}${days}. Bring money in sooner or spend less to push it back.`;
}

// The balance of the first projected day at or after `day`, else the last.
export function balanceOnDay(projection: Forecast["baseline_projection"], day: number): number | null {
  if (projection.length === 0) return null;
  return (projection.find((p) => p.day >= day) ?? projection[projection.length - 1]!).balance_minor;
}

export const chartTitle = (projection: Forecast["baseline_projection"]) => `Cash over the next ${projection.at(-1)?.day ?? 0} days`;
