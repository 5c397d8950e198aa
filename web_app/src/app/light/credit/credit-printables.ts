// The credit book's three A4 documents (the book, a customer's statement and
// a payment receipt), as inputs of the shared document builder, which escapes
// every text it writes.
import type { PrintableDocument } from "@ui/printable/document";
import { longDate } from "@ui/printable/money";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { shortDateTime } from "@web/lib/page-helpers";
import { entryKind, isOver30, isOwing, money, shownDescription, sumText } from "./credit-logic";
import type { CreditAccount, CreditEntry, CreditLedger } from "./credit-types";
import { plural } from "@web/lib/page-kit/count-text";

type DocBusiness = PrintableDocument["business"];

export function docBusiness(b: BusinessRecord | null): DocBusiness {
  return { name: b?.name ?? "", phone: b?.phone ?? null, vat_number: b?.tin || b?.vat_number || null, branding: b?.branding ? { logo_url: b.branding.logo_url ?? null } : null };
}

export function bookDocument(accounts: readonly CreditAccount[], currency: string, today: string, now: Date, business: BusinessRecord | null): PrintableDocument {
  const balance = (a: CreditAccount) => a.balance_minor;
  return {
    title: `Credit Book — ${today}`,
    heading: "Customer Credit Book",
    number: `CB-${today}`,
    facts: [
      { label: "Issued", value: longDate(now) },
      { label: "Customers owing", value: accounts.filter(isOwing).length },
      { label: "Over 30 days", value: sumText(accounts.filter(isOver30), balance, currency) },
      { label: "Over limit", value: plural(accounts.filter((a) => a.is_over_limit).length, "account") },
    ],
    columns: [
      { label: "Customer" },
      { label: "Phone" },
      { label: "Taken (+)", align: "right" },
      { label: "Paid (−)", align: "right" },
      { label: "Age", align: "right" },
      { label: "Limit", align: "right" },
      { label: "Balance Owed", align: "right" },
    ],
    rows: accounts.map((a) => [
      a.customer_name,
      a.phone || "—",
      money(a.total_credit_minor, a.currency),
      money(a.total_paid_minor, a.currency),
      isOwing(a) ? `${a.days_outstanding}d` : "Settled",
      a.credit_limit_minor !== null ? money(a.credit_limit_minor, a.currency) : "—",
      money(a.balance_minor, a.currency),
    ]),
    totals: [
      { label: "Total Outstanding", value: sumText(accounts.filter(isOwing), balance, currency), strong: true },
      { label: "Total Collected on Book", value: sumText(accounts, (a) => a.total_paid_minor, currency) },
    ],
    footer: "Generated from Corvessa Credit Ledger.",
    business: docBusiness(business),
  };
}

export const statementNumber = (name: string) => `STMT-${name.slice(0, 6).toUpperCase().replace(/\s+/g, "")}`;

function particulars(e: CreditEntry): string {
  const parts = [shownDescription(e.description).trim(), e.reference ? `Ref: ${e.reference}` : ""].filter(Boolean);
  return parts.length > 0 ? parts.join(" · ") : "—";
}

export function statementDocument(l: CreditLedger, now: Date, business: BusinessRecord | null): PrintableDocument {
  const cur = l.currency;
  const oldestFirst = [...l.entries].reverse();
  const adjusted = l.total_adjusted_minor;
  return {
    title: `Credit Statement — ${l.customer_name}`,
    heading: "Customer Credit Statement",
    number: statementNumber(l.customer_name),
    facts: [
      { label: "Date", value: longDate(now) },
      { label: "Current balance", value: money(l.balance_minor, cur) },
      { label: "Credit limit", value: l.credit_limit_minor !== null ? money(l.credit_limit_minor, cur) : "No limit set" },
      { label: "Days open", value: isOwing(l) ? plural(l.days_outstanding, "day") : "Settled" },
    ],
    parties: [{ label: "Customer", lines: [l.customer_name, l.phone, l.email, l.address] }],
    columns: [
      { label: "Date" },
      { label: "Type" },
      { label: "Particulars / Reference" },
      { label: "Taken (+)", align: "right" },
      { label: "Paid / Adj (−)", align: "right" },
      { label: "Balance", align: "right" },
    ],
    rows: oldestFirst.map((e) => {
      const kind = entryKind(e);
      const amount = money(e.amount_minor, e.currency || cur);
      return [
        shortDateTime(e.occurred_at),
        kind.label,
        particulars(e),
        kind.sign === "+" ? amount : "",
        kind.sign === "−" ? amount : "",
        e.running_balance_minor === null ? "—" : money(e.running_balance_minor, e.currency || cur),
      ];
    }),
    totals: [
      { label: "Total Taken on Credit", value: money(l.total_credit_minor, cur) },
      { label: "Total Paid", value: money(l.total_paid_minor, cur) },
      ...(adjusted !== 0 ? [{ label: "Adjustments / Write-offs", value: money(adjusted, cur) }] : []),
      { label: "Closing Balance Due", value: money(l.balance_minor, cur), strong: true },
    ],
    footer: "Please quote your name when settling by Mobile Money, bank transfer, or cash.",
    business: docBusiness(business),
  };
}

export interface PaidReceipt {
  name: string;
  phone: string | null;
  amount_minor: number;
  currency: string;
  previous_minor: number;
  new_minor: number;
  reference: string | null;
  occurred_at: string | null;
  description: string | null;
  account: string | null;
}

export function receiptNumber(reference: string | null, occurredAt: string | null, now: Date): string {
  if (reference) return reference;
  const ms = occurredAt ? Date.parse(occurredAt) : NaN;
  return `PAY-${String(Number.isNaN(ms) ? now.getTime() : ms).slice(-6)}`;
}

export function receiptDocument(r: PaidReceipt, now: Date, business: BusinessRecord | null): PrintableDocument {
  const m = (minor: number) => money(minor, r.currency);
  return {
    title: `Payment Receipt — ${r.name}`,
    heading: "Credit Payment Receipt",
    number: receiptNumber(r.reference, r.occurred_at, now),
    facts: [
      { label: "Date", value: longDate(r.occurred_at ?? now) },
      { label: "Paid into", value: r.account || "Credit Book" },
      { label: "Status", value: r.new_minor === 0 ? "Settled in full" : "Part payment" },
    ],
    parties: [{ label: "Received from", lines: [r.name, r.phone] }],
    columns: [{ label: "Description" }, { label: "Amount Paid", align: "right" }],
    rows: [[shownDescription(r.description).trim() || "Credit account payment", m(r.amount_minor)]],
    totals: [
      { label: "Previous Credit Balance", value: m(r.previous_minor) },
      { label: "Amount Paid Today", value: m(r.amount_minor), strong: true },
      { label: "Remaining Balance Owed", value: m(r.new_minor) },
    ],
    footer: "Thank you for your payment.",
    business: docBusiness(business),
  };
}

// A payment row of the ledger as a receipt: the balance before it is its
// running balance plus the amount; without a running balance, the account's.
export function receiptFromEntry(l: CreditLedger, e: CreditEntry): PaidReceipt {
  const after = e.running_balance_minor ?? l.balance_minor;
  return {
    name: l.customer_name,
    phone: l.phone,
    amount_minor: e.amount_minor,
    currency: e.currency || l.currency,
    previous_minor: after + e.amount_minor,
    new_minor: after,
    reference: e.reference,
    occurred_at: e.occurred_at,
    description: e.description,
    account: null,
  };
}
