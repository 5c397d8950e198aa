// What leaves the bill page: the share texts (WhatsApp and e-mail) and the
// printed bill.
import type { Cell, PrintableDocument } from "@ui/printable/document";
import { amountText, readTime } from "@web/lib/page-helpers";
import { printedDay } from "@web/lib/page-kit/day-text";
import type { Bill } from "../bill-form/bill-types";
import { latestPayment, paidOf, plainMoney } from "./bill-page-logic";

export type ShareKind = "received" | "advice";

export interface ShareParty {
  name: string;
  contact_person: string | null;
  phone: string | null;
  email: string | null;
  tax_id: string | null;
}

// The supplier's details from the bill's record, else only its name.
export function partyOf(b: Bill): ShareParty {
  const s = b.supplier;
  return {
    name: s?.name || b.supplier_name,
    contact_person: s?.contact_person ?? null,
    phone: s?.phone ?? null,
    email: s?.email ?? null,
    tax_id: s?.tax_id ?? null,
  };
}

export const somethingPaid = (b: Bill) => paidOf(b) > 0 || (b.payments ?? []).length > 0;
export const defaultKind = (b: Bill): ShareKind => (somethingPaid(b) ? "advice" : "received");

const refOf = (b: Bill) => (b.supplier_reference ? `your invoice ${b.supplier_reference}` : `your bill (our ref ${b.bill_number})`);

export function shareText(b: Bill, kind: ShareKind, businessName: string, flavour: "whatsapp" | "email"): string {
  const party = partyOf(b);
  const m = (minor: number) => plainMoney(minor, b);
  const title = (t: string) => (flavour === "whatsapp" ? `*${t}*` : t);
  const lines = [`Hello ${party.contact_person || party.name || b.supplier_name},`, ""];
  if (kind === "advice") {
    lines.push(title(`Payment advice — ${b.bill_number}`));
    const p = latestPayment(b);
    if (p) {
      const withheld = p.withholding_minor ?? 0;
      lines.push(`We paid ${m(p.amount_minor - withheld)} on ${printedDay(p.occurred_at)} against ${refOf(b)}.`);
      if (withheld > 0) lines.push(`${m(withheld)} was withheld as withholding tax and is paid to URA; we will send you the certificate.`);
    }
    lines.push(b.balance_due_minor > 0 ? `Still to pay on it: ${m(b.balance_due_minor)}.` : "This settles it in full. Thank you.");
  } else {
    lines.push(title(`We have received ${refOf(b)}`));
    lines.push(`Amount: ${m(b.total_minor)} · due ${printedDay(b.due_at)}.`);
    if (somethingPaid(b)) lines.push(`Paid so far: ${m(paidOf(b))}. Still owed: ${m(b.balance_due_minor)}.`);
    lines.push("We will settle it by the due date. Please let us know if anything on it is wrong.");
  }
  lines.push("", businessName);
  return lines.join("\n").trim();
}

export function shareSubject(b: Bill, kind: ShareKind): string {
  const ref = b.supplier_reference || b.bill_number;
  return kind === "advice" ? `Payment advice — ${ref}` : `Invoice ${ref} received`;
}

export function shareDetail(b: Bill): string {
  const p = partyOf(b);
  return `With ${p.name}${p.phone ? ` · ${p.phone}` : ""}${p.email ? ` · ${p.email}` : ""}`;
}

export const SHARE = {
  title: (number: string) => `Share ${number}`,
  received: "Invoice received",
  advice: "Payment advice",
  nothingPaid: "Nothing has been paid on it yet",
  noContact: "Add the supplier's phone or email under Suppliers and these open addressed to them.",
  copied: "Copied",
} as const;

// ---- the printed bill

export function statusWord(b: Bill, now: Date = new Date()): string {
  if (b.status === "void") return "Cancelled";
  if (b.balance_due_minor <= 0) return "Paid";
  if (somethingPaid(b)) return "Part paid";
  const due = readTime(b.due_at);
  if (due && due.getTime() < now.getTime()) return "Late";
  return "Unpaid";
}

export interface PrintBusiness {
  name?: string | null;
  phone?: string | null;
  email?: string | null;
  vat_number?: string | null;
  branding?: { logo_url?: string | null } | null;
}

export function billDocument(b: Bill, business: PrintBusiness | null, now: Date = new Date()): PrintableDocument {
  const code = b.currency.toUpperCase();
  const a = (minor: number) => amountText(minor, b.currency);
  const p = partyOf(b);
  const rows: Cell[][] = (b.lines ?? []).length
    ? b.lines.map((l) => [l.description, l.qty, a(l.unit_price_minor), l.vat_rate_pct > 0 ? `${l.vat_rate_pct}%` : "—", a(l.total_minor)])
    : [[b.note || "As per supplier's invoice", 1, a(b.total_minor), "—", a(b.total_minor)]];
  const totals: PrintableDocument["totals"] = [
    { label: "Before VAT", value: a(b.subtotal_minor ?? b.total_minor) },
    { label: "VAT", value: a(b.vat_minor ?? 0) },
    { label: "Total", value: a(b.total_minor), strong: true },
    { label: "Paid", value: a(paidOf(b)) },
  ];
  if ((b.credited_minor ?? 0) > 0) totals.push({ label: "Credited", value: `−${a(b.credited_minor)}` });
  totals.push({ label: "Still owed", value: a(b.balance_due_minor), strong: true });
  const banner =
    b.status === "void"
      ? { tone: "warn" as const, text: `Cancelled${b.void_reason ? ` — ${b.void_reason}` : ""}. Not owed.` }
      : b.balance_due_minor <= 0
        ? { tone: "muted" as const, text: "Paid in full." }
        : null;
  return {
    title: `${b.bill_number} — ${b.supplier_name}`,
    heading: "Supplier bill",
    number: b.bill_number,
    facts: [
      ...(b.supplier_reference ? [{ label: "Their invoice", value: b.supplier_reference }] : []),
      { label: "Dated", value: printedDay(b.issued_at) },
      { label: "Due", value: printedDay(b.due_at) },
      { label: "Status", value: statusWord(b, now) },
    ],
    banner,
    parties: [
      { label: "Supplier", lines: [p.name, p.contact_person ? `Attn: ${p.contact_person}` : null, p.phone, p.email, p.tax_id ? `TIN ${p.tax_id}` : null] },
      { label: "Billed to", lines: [business?.name, business?.phone, business?.email] },
    ],
    columns: [
      { label: "Item" },
      { label: "Qty", align: "right" },
      { label: `Price (${code})`, align: "right" },
      { label: "VAT" },
      { label: `Amount (${code})`, align: "right" },
    ],
    rows,
    tables: (b.payments ?? []).length === 0 ? [] : [
      {
        label: "Payments",
        columns: [{ label: "Date" }, { label: "Note" }, { label: `Paid (${code})`, align: "right" }, { label: `Withheld (${code})`, align: "right" }],
        rows: (b.payments ?? []).map((x) => [
          printedDay(x.occurred_at),
          x.note ?? "",
          a(x.amount_minor - (x.withholding_minor ?? 0)),
          (x.withholding_minor ?? 0) > 0 ? a(x.withholding_minor) : "—",
        ]),
      },
    ],
    totals,
    sections: [{ label: "Note", body: b.note }],
    footer: `${b.bill_number}${b.supplier_reference ? ` · their invoice ${b.supplier_reference}` : ""}`,
    business: { name: business?.name ?? "", phone: business?.phone ?? null, vat_number: business?.vat_number ?? null, branding: business?.branding ?? null },
  };
}
