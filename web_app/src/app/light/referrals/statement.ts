// The commission statement as a CSV file and as a printable A4 document.
import type { PrintableDocument } from "@ui/printable/document";
import { csvText } from "@web/lib/csv";
import { plainAmount } from "@web/lib/page-helpers";
import type { CommissionLine, Partner, Summary } from "./referral-types";
import { commissionStatus, dayText, isoDay, rateText, usd } from "./referrals-logic";

export const CSV_HEADER = ["Date", "Business", "Kind", "Term (months)", "Base (USD)", "Rate", "Amount (USD)", "Status", "Payable from", "Note"] as const;
export const EXPORT_FAILED = "Could not export the statement.";
export const POPUP_BLOCKED = "Your browser blocked the print window — allow pop-ups for this site and try again.";

export const statementFileName = (day: string) => `vek-referral-statement-${day}.csv`;

export function statementCsv(lines: readonly CommissionLine[]): string {
  return csvText(
    CSV_HEADER,
    lines.map((c) => [
      isoDay(c.created_at),
      c.business_name ?? "",
      c.kind,
      c.period_months ?? "",
      plainAmount(c.base_usd_minor, "USD"),
      rateText(c.rate_bps),
      plainAmount(c.amount_usd_minor, "USD"),
      commissionStatus(c.status),
      isoDay(c.available_at),
      c.note ?? "",
    ]),
  );
}

export const STATEMENT_FOOTER =
  "Commission is paid on the 15th of each month once 30 days have passed since the customer's payment cleared. Balances under USD 20 carry forward.";

export function statementDocument(partner: Partner, summary: Summary | null, lines: readonly CommissionLine[], day: string): PrintableDocument {
  const facts = [
    { label: "Printed", value: dayText(day) },
    { label: "Agreement", value: partner.agreement_version || "COM-01" },
  ];
  if (summary?.next_payout_date) facts.push({ label: "Next payout", value: dayText(summary.next_payout_date) });
  return {
    title: `Referral statement ${day}`,
    business: { name: "Corvessa" },
    heading: "Referral commission statement",
    number: partner.display_name ?? null,
    facts,
    columns: [
      { label: "Date" },
      { label: "Business" },
      { label: "Paid (USD)", align: "right" },
      { label: "Term" },
      { label: "Rate", align: "right" },
      { label: "Commission (USD)", align: "right" },
      { label: "Status" },
    ],
    rows: lines.map((c) => [
      dayText(c.created_at),
      [c.business_name, c.kind !== "earned" ? c.kind : null].filter(Boolean).join(" · "),
      plainAmount(c.base_usd_minor, "USD"),
      c.period_months ? `${c.period_months} months` : "—",
      rateText(c.rate_bps),
      plainAmount(c.amount_usd_minor, "USD"),
      commissionStatus(c.status),
    ]),
    totals: [
      { label: "Earned", value: usd(summary?.earned_usd_minor ?? 0) },
      { label: "Clearing", value: usd(summary?.held_usd_minor ?? 0) },
      { label: "Paid", value: usd(summary?.paid_usd_minor ?? 0) },
      { label: "Ready to pay", value: usd(summary?.payable_usd_minor ?? 0), strong: true },
    ],
    footer: STATEMENT_FOOTER,
  };
}
