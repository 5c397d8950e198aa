// The fleet page's texts and the lines it writes from the server's report.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { shownCount, wholeOr0 } from "@web/lib/page-kit/answer";

export interface FleetTill {
  money_location_id: string;
  label: string;
  sales_count: number;
  returns_count: number;
  revenue_minor: number;
}

export interface FleetCashier {
  user_id: string;
  operator_name: string;
  sales_count: number;
  returns_count: number;
  voids_count: number;
  revenue_minor: number;
}

export interface FleetVariance {
  money_location_id: string;
  label: string;
  shifts: number;
  variance_minor: number;
}

export interface FleetReport {
  currency?: string | null;
  totals: { revenue_minor: number; sales_count: number; tills: number; cashiers: number };
  anomalies: { user_id: string; kind: string; message: string }[];
  tills: FleetTill[];
  cashiers: FleetCashier[];
  cash_variance: FleetVariance[];
}

export const PERIODS = [7, 30, 90] as const;
export type FleetPeriod = (typeof PERIODS)[number];
export const FIRST_PERIOD: FleetPeriod = 30;

export const TEXTS = {
  title: "Fleet",
  subtitle: "How every till and cashier is performing.",
  period: "Period",
  revenue: "Revenue",
  sales: "Sales",
  tills: "Tills",
  cashiers: "Cashiers",
  worthALook: "Worth a look",
  patterns:
    "These are patterns, not proof — a busy returns desk or a training week looks the same as a problem. Worth asking about, not accusing over.",
  noTills: "No sales in this period yet.",
  noCashiers: "No cashier activity in this period.",
  variance: "Cash variance at close",
  loading: "Loading the fleet…",
} as const;

export const periodLabel = (days: FleetPeriod) => `${days} days`;

export const fleetPath = (days: FleetPeriod) => `/pos/fleet?days=${days}`;

export const loadFailure = (error: string) => `Couldn’t load the fleet: ${error}`;

// The report's currency, else the business's, else the shillings of the first market.
export function fleetCurrency(report: Pick<FleetReport, "currency"> | null, baseCurrency: string | null | undefined): string {
  return report?.currency || baseCurrency || "UGX";
}

export function tillLine(t: Pick<FleetTill, "sales_count" | "returns_count">): string {
  return `${shownCount(t.sales_count)} sales${wholeOr0(t.returns_count) > 0 ? ` · ${t.returns_count} returned` : ""}`;
}

export function cashierLine(c: Pick<FleetCashier, "sales_count" | "returns_count" | "voids_count">): string {
  const returns = wholeOr0(c.returns_count) > 0 ? ` · ${c.returns_count} returns` : "";
  const voids = wholeOr0(c.voids_count) > 0 ? ` · ${c.voids_count} voids` : "";
  return `${shownCount(c.sales_count)} sales${returns}${voids}`;
}

export const shiftsLine = (n: number) => `${shownCount(n)} shifts`;

// A surplus reads with its plus; a shortfall keeps the money text's own minus.
export function varianceText(minor: number, currency: string): string {
  const money = formatMoneyMinor(minor, currency);
  return minor > 0 ? `+${money}` : money;
}
