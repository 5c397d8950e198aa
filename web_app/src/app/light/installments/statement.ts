// The arrangement's A4 statement, built by the shared printable-document
// builder (which escapes every field).
import type { PrintableDocument } from "@ui/printable/document";
import { longDate } from "@ui/printable/money";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import type { Arrangement } from "./installment-types";
import { countedPayments, mediumDate } from "./installments-logic";
import { STATUS_WORDS } from "./installments-texts";

export interface StatementBusiness {
  name: string;
  record: BusinessRecord | null;
}

export function statementNumber(id: string): string {
  return `INST-${id.slice(0, 8).toUpperCase()}`;
}

// The rows: payments not reversed, oldest first, with the balance left after each.
export function statementRows(a: Arrangement): Array<[string | number, string, string, string, string]> {
  const money = (m: number) => formatMoneyMinor(m, a.currency);
  const payments = countedPayments(a.payments);
  if (payments.length === 0) return [["—", "—", "No installment payments recorded yet", money(0), money(a.expected_total_minor)]];
  let running = 0;
  return payments.map((p, i) => {
    running += p.amount_minor;
    const note = (p.note ?? "").trim();
    const description = note || (a.direction === "income" ? "Installment received" : "Installment paid");
    return [i + 1, mediumDate(p.occurred_at), description, money(p.amount_minor), money(Math.max(0, a.expected_total_minor - running))];
  });
}

export function statementDocument(a: Arrangement, business: StatementBusiness, now: Date): PrintableDocument {
  const money = (m: number) => formatMoneyMinor(m, a.currency);
  const rec = business.record;
  const due = a.due_at ? longDate(a.due_at) : "";
  const note = (a.note ?? "").trim();
  const settled = a.remaining_minor <= 0;
  return {
    title: `Statement — ${a.counterparty_name}`,
    heading: "INSTALLMENT STATEMENT",
    number: statementNumber(a.id),
    facts: [
      { label: "Statement Date", value: longDate(now) || "Today" },
      { label: "Started", value: longDate(a.created_at) || "—" },
      ...(due ? [{ label: "Agreed Completion", value: due }] : []),
      { label: "Status", value: STATUS_WORDS[a.status] },
    ],
    parties: [
      { label: "Prepared by", lines: [business.name, rec?.phone, rec?.email ?? rec?.branding?.email, rec?.website ?? rec?.branding?.website] },
      {
        label: a.direction === "income" ? "Account of (Customer)" : "Amounts owed to (Supplier)",
        lines: [a.counterparty_name, `Category: ${wordsForCode(a.category_code)}`, note ? `Arrangement note: ${note}` : null],
      },
    ],
    columns: [{ label: "#" }, { label: "Date" }, { label: "Description" }, { label: "Amount Paid", align: "right" }, { label: "Balance Remaining", align: "right" }],
    rows: statementRows(a),
    totals: [
      { label: "Agreed Total", value: money(a.expected_total_minor) },
      { label: "Paid to Date", value: money(a.paid_minor) },
      { label: "Balance Outstanding", value: money(a.remaining_minor), strong: true },
    ],
    sections: [
      {
        label: "Summary",
        body: settled
          ? "This installment arrangement is settled in full. Thank you."
          : `A balance of ${money(a.remaining_minor)} remains outstanding${due ? `, due by ${due}` : ""}.`,
      },
    ],
    footer: `Prepared from ${business.name}'s official records on Corvessa.`,
    business: { name: business.name, phone: rec?.phone ?? null, branding: rec?.branding ? { logo_url: rec.branding.logo_url ?? null } : null },
  };
}
