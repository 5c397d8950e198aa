// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { buildDocumentHtml, type PrintableDocument } from "./document";

const HOSTILE = `<img src=x onerror="alert(1)">'&`;

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, "text/html");
}

const invoice: PrintableDocument = {
  title: "Invoice INV-0042",
  heading: "Invoice",
  number: "INV-0042",
  facts: [
    { label: "Date", value: "5 January 2026" },
    { label: "Due", value: "19 January 2026" },
  ],
  banner: { tone: "warn", text: "Overdue" },
  parties: [{ label: "Bill to", lines: ["Aisha Traders", "  ", null, "Kampala"] }],
  columns: [{ label: "Item" }, { label: "Qty", align: "right" }, { label: "Amount", align: "right" }],
  rows: [
    ["Soap", 2, "5,000"],
    ["Rice", 1, "7,500"],
  ],
  tables: [{ label: "Payments", columns: [{ label: "When" }, { label: "Paid", align: "right" }], rows: [["6 Jan", "2,000"]], total: ["Total", "2,000"], note: "Thanks" }],
  totals: [
    { label: "Subtotal", value: "12,500" },
    { label: "Balance", value: "UGX 10,500", strong: true },
  ],
  sections: [
    { label: "Terms", body: "Line one\nLine two" },
    { label: "Empty", body: "   " },
  ],
  signatures: ["Prepared by", "Approved by"],
  footer: "Thank you for your business",
  business: { name: "Mama's Shop", phone: "0772 000111", vat_number: "100200300", branding: { logo_url: "https://cdn.example/logo.png" } },
};

describe("buildDocumentHtml", () => {
  it("lays out head, parties, table, extra tables, totals, sections and signatures", () => {
    const doc = parse(buildDocumentHtml(invoice));
    expect(doc.title).toBe("Invoice INV-0042");
    expect(doc.querySelector("img.logo")!.getAttribute("src")).toBe("https://cdn.example/logo.png");
    expect(Array.from(doc.querySelectorAll(".head .right > div")).map((d) => d.textContent)).toEqual([
      "Invoice",
      "INV-0042",
      "Date 5 January 2026",
      "Due 19 January 2026",
    ]);
    expect(doc.querySelector(".head")!.textContent).toContain("VAT / TIN 100200300");
    expect(doc.querySelector(".banner.warn")!.textContent).toBe("Overdue");
    expect(Array.from(doc.querySelectorAll(".parties > div > div")).map((d) => [d.className, d.textContent])).toEqual([
      ["plabel", "Bill to"],
      ["pfirst", "Aisha Traders"],
      ["", "Kampala"],
    ]);
    const main = doc.querySelectorAll("table")[0]!;
    expect(Array.from(main.querySelectorAll("th")).map((th) => [th.textContent, th.className])).toEqual([
      ["Item", ""],
      ["Qty", "r"],
      ["Amount", "r"],
    ]);
    expect(main.querySelectorAll("tbody tr")).toHaveLength(2);
    const payments = doc.querySelector("section")!;
    expect(payments.querySelector("h2")!.textContent).toBe("Payments");
    expect(payments.querySelector("tfoot")!.textContent).toBe("Total2,000");
    expect(payments.querySelector(".note")!.textContent).toBe("Thanks");
    expect(Array.from(doc.querySelectorAll(".totals tr")).map((tr) => [tr.className, tr.textContent])).toEqual([
      ["", "Subtotal12,500"],
      ["strong", "BalanceUGX 10,500"],
    ]);
    expect(Array.from(doc.querySelectorAll(".body")).map((b) => b.textContent)).toEqual(["Line one\nLine two"]);
    expect(Array.from(doc.querySelectorAll(".sign")).map((s) => s.textContent)).toEqual(["Prepared by", "Approved by"]);
    expect(doc.querySelector(".footer")!.textContent).toBe("Thank you for your business");
  });

  it("prints one spanning row when the period is empty, and no table without columns", () => {
    const empty = parse(buildDocumentHtml({ ...invoice, rows: [], tables: [] }));
    const td = empty.querySelector("tbody td")!;
    expect([td.textContent, td.getAttribute("colspan")]).toEqual(["Nothing in this period.", "3"]);
    const none = parse(buildDocumentHtml({ title: "t", heading: "h", business: { name: "b" } }));
    expect(none.querySelectorAll("table, img, .banner")).toHaveLength(0);
  });

  it("keeps hostile text as text, attributes included", () => {
    const html = buildDocumentHtml({
      title: HOSTILE,
      heading: HOSTILE,
      number: HOSTILE,
      facts: [{ label: HOSTILE, value: HOSTILE }],
      banner: { tone: "muted", text: HOSTILE },
      parties: [{ label: HOSTILE, lines: [HOSTILE] }],
      columns: [{ label: HOSTILE }],
      rows: [[HOSTILE]],
      tables: [{ label: HOSTILE, columns: [{ label: HOSTILE }], rows: [[HOSTILE]], total: [HOSTILE], note: HOSTILE }],
      totals: [{ label: HOSTILE, value: HOSTILE, strong: true }],
      sections: [{ label: HOSTILE, body: HOSTILE }],
      signatures: [HOSTILE],
      footer: HOSTILE,
      business: { name: HOSTILE, phone: HOSTILE, vat_number: HOSTILE, branding: { logo_url: `x" onerror="alert(1)` } },
    });
    const doc = parse(html);
    const imgs = doc.querySelectorAll("img");
    expect(imgs).toHaveLength(1);
    expect(imgs[0]!.getAttribute("src")).toBe(`x" onerror="alert(1)`);
    const attrs = Array.from(doc.querySelectorAll("*")).flatMap((el) => Array.from(el.attributes).map((a) => a.name));
    expect(attrs.filter((a) => a.startsWith("on"))).toEqual([]);
    expect(doc.querySelectorAll("script")).toHaveLength(0);
    expect(doc.title).toBe(HOSTILE);
    expect(doc.querySelector(".biz-name")!.textContent).toBe(HOSTILE);
    expect(doc.querySelector("tbody td")!.textContent).toBe(HOSTILE);
  });
});
