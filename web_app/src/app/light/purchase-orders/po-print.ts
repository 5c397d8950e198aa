// What leaves the page about orders: the order text for WhatsApp and e-mail,
// the printed order and the printed list (both built by the escaping A4
// document builder).
import type { PrintableDocument } from "@ui/printable/document";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { amountText, formatMoneyMinor } from "@web/lib/page-helpers";
import { longDate, quantityText } from "./po-logic";
import type { PurchaseOrder, Supplier } from "./po-types";

const codeOf = (currency: string) => (currency || "UGX").toUpperCase();
const money = (minor: number, currency: string) => `${codeOf(currency)} ${amountText(minor, currency)}`;

export type TextFlavour = "whatsapp" | "email";

export function orderText(o: PurchaseOrder, supplier: Supplier | null, businessName: string | null, flavour: TextFlavour): string {
  const mark = (t: string) => (flavour === "whatsapp" ? `*${t}*` : t);
  const out: string[] = [mark(`Purchase order ${o.po_number}`)];
  if (businessName) out.push(`From ${businessName}`);
  out.push("");
  const supplierName = supplier?.name ?? o.supplier_name;
  if (supplierName) out.push(`To: ${supplierName}${supplier?.contact_person ? ` (attn. ${supplier.contact_person})` : ""}`);
  if (o.expected_delivery_at) out.push(`Deliver by: ${longDate(o.expected_delivery_at)}`);
  if (o.delivery_location) out.push(`Deliver to: ${o.delivery_location}`);
  out.push("");
  o.lines.forEach((l, i) =>
    out.push(`${i + 1}. ${l.description} — ${quantityText(l.quantity)} × ${money(l.unit_price_minor, o.currency)} = ${money(l.line_total_minor, o.currency)}`),
  );
  out.push("");
  out.push(mark(`Total: ${money(o.total_minor, o.currency)}`));
  if (o.note) out.push("", `Note: ${o.note}`);
  out.push("", `Please quote ${o.po_number} on your delivery note and invoice.`);
  if (o.status === "draft") out.push("", mark("DRAFT — not yet approved. Please do not supply yet."));
  return out.join("\n");
}

const BANNERS: Record<string, PrintableDocument["banner"]> = {
  draft: { tone: "warn", text: "Draft — not yet approved. Do not supply against this order." },
  cancelled: { tone: "warn", text: "Cancelled — this order is no longer valid." },
  closed: { tone: "muted", text: "Closed — goods received and settled." },
};

function docBusiness(b: BusinessRecord | null): PrintableDocument["business"] {
  return { name: b?.name ?? "", phone: b?.phone ?? null, vat_number: b?.vat_number ?? null, branding: b?.branding ?? null };
}

export function orderDocument(o: PurchaseOrder, supplier: Supplier | null, business: BusinessRecord | null): PrintableDocument {
  const code = codeOf(o.currency);
  const supplierName = supplier?.name ?? o.supplier_name;
  const facts: { label: string; value: string }[] = [{ label: "Date", value: longDate(o.created_at) }];
  if (o.expected_delivery_at) facts.push({ label: "Deliver by", value: longDate(o.expected_delivery_at) });
  if (o.approved_at) facts.push({ label: "Approved", value: longDate(o.approved_at) });
  const terms = supplier?.payment_terms_days;
  return {
    title: `${o.po_number}${supplierName ? ` — ${supplierName}` : ""}`,
    heading: "Purchase order",
    number: o.po_number,
    facts,
    banner: BANNERS[o.status] ?? null,
    parties: [
      {
        label: "Supplier",
        lines: supplierName
          ? [
              supplierName,
              supplier?.contact_person ? `Attn: ${supplier.contact_person}` : null,
              supplier?.phone,
              supplier?.email,
              typeof terms === "number" ? `Payment terms: ${terms} days` : null,
            ]
          : ["No supplier named"],
      },
      { label: "Deliver to", lines: [business?.name, o.delivery_location, business?.phone] },
    ],
    columns: [
      { label: "#" },
      { label: "Item" },
      { label: "Qty", align: "right" },
      { label: `Unit price (${code})`, align: "right" },
      { label: `Amount (${code})`, align: "right" },
    ],
    rows: o.lines.map((l, i) => [
      String(i + 1),
      l.description,
      quantityText(l.quantity),
      amountText(l.unit_price_minor, o.currency),
      amountText(l.line_total_minor, o.currency),
    ]),
    totals: [{ label: "Total", value: formatMoneyMinor(o.total_minor, o.currency), strong: true }],
    sections: [{ label: "Note", body: o.note }],
    signatures: ["Authorised by (name, signature, date)", "Received by (name, signature, date)"],
    footer: `Please quote ${o.po_number} on your delivery note and invoice.`,
    business: docBusiness(business),
  };
}

export function listDocument(orders: readonly PurchaseOrder[], currency: string, business: BusinessRecord | null, now: Date): PrintableDocument {
  const code = codeOf(currency);
  const today = longDate(now.toISOString());
  const total = orders.filter((o) => o.status !== "cancelled").reduce((s, o) => s + o.total_minor, 0);
  return {
    title: `Purchase orders — ${today}`,
    heading: "Purchase orders",
    facts: [
      { label: "Printed", value: today },
      { label: "Orders", value: String(orders.length) },
    ],
    columns: [{ label: "Order" }, { label: "Supplier" }, { label: "Status" }, { label: "Deliver by" }, { label: `Total (${code})`, align: "right" }],
    rows: orders.map((o) => [
      o.po_number,
      o.supplier_name || "—",
      o.status.replace(/_/g, " "),
      o.expected_delivery_at ? longDate(o.expected_delivery_at) : "—",
      amountText(o.total_minor, o.currency),
    ]),
    totals: [{ label: "Total on these", value: formatMoneyMinor(total, currency), strong: true }],
    business: docBusiness(business),
  };
}
