// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { buildReceiptHtml, type ReceiptSale } from "./receipt";
import type { QrEncoder } from "./qr-svg";

const HOSTILE = `<img src=x onerror="alert(1)">'&`;

// A stand-in encoder: a 25-module checkerboard, remembering what it was given.
function recordingQr(size = 25): { qr: QrEncoder; seen: string[] } {
  const seen: string[] = [];
  const qr: QrEncoder = (text, level) => {
    seen.push(`${level}:${text}`);
    return Array.from({ length: size }, (_, y) => Array.from({ length: size }, (_, x) => (x + y) % 2 === 0));
  };
  return { qr, seen };
}

const sale: ReceiptSale = {
  receipt_number: "R-2026/19",
  occurred_at: "2026-01-05T14:03:00Z",
  customer_name: "Aisha",
  currency: "UGX",
  total_minor: 12500,
  lines: [
    { name: "Soap", qty: 2, unit_price_minor: 2500, line_total_minor: 5000 },
    { name: "Delivery", qty: 1, unit_price_minor: null, line_total_minor: 7500 },
  ],
  fiscal: null,
};
const business = { name: "Mama's Shop", phone: "0772 000111", vat_number: "100200300", branding: { email: "hi@mama.example", website: null } };

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, "text/html");
}

function rows(doc: Document): string[] {
  return Array.from(doc.querySelectorAll("tr")).map((tr) =>
    Array.from(tr.children)
      .map((td) => td.textContent)
      .join(" | "),
  );
}

function everyAttribute(doc: Document): string[] {
  return Array.from(doc.querySelectorAll("*")).flatMap((el) => Array.from(el.attributes).map((a) => a.name));
}

describe("buildReceiptHtml", () => {
  const ctx = { siteOrigin: "https://app.vek.example", timeZone: "UTC", now: new Date("2026-02-01T08:00:00Z") };

  it("lays out the business, the sale and its totals", () => {
    const { qr, seen } = recordingQr();
    const doc = parse(
      buildReceiptHtml(sale, business, { paidInto: "Cash", tenderedMinor: 20000, changeMinor: 7500, taxIncludedMinor: 1907, rows: [{ label: "Points", value: "12" }] }, { ...ctx, qr }),
    );
    expect(doc.title).toBe("Receipt R-2026/19");
    expect(Array.from(doc.querySelectorAll(".biz > div")).map((d) => d.textContent)).toEqual([
      "Mama's Shop",
      "Tel: 0772 000111",
      "Email: hi@mama.example",
      "TIN 100200300",
    ]);
    expect(rows(doc)).toEqual([
      "Receipt | R-2026/19",
      "When | 05 Jan 2026, 14:03",
      "Customer | Aisha",
      "Soap2 × 2,500 | 5,000",
      "Delivery1 | 7,500",
      "Before tax | 10,593",
      "Tax included | 1,907",
      "TOTAL | UGX 12,500",
      "Paid into | Cash",
      "Cash | 20,000",
      "Points | 12",
      "Change | 7,500",
    ]);
    expect(doc.body.textContent).toContain("Scan to view receipt online");
    expect(seen).toEqual(["M:https://app.vek.example/r/R-2026%2F19"]);
    expect(doc.body.lastElementChild!.textContent).toBe("Thank you");
  });

  it("leaves out unset rows and uses the currency's own decimals", () => {
    const { qr } = recordingQr();
    const kwd = { ...sale, currency: "KWD", total_minor: 1234567, lines: [], customer_name: null, occurred_at: null };
    const doc = parse(buildReceiptHtml(kwd, { name: "B" }, { tenderedMinor: 0, taxIncludedMinor: 0, changeMinor: 0 }, { ...ctx, qr }));
    expect(rows(doc)).toEqual(["Receipt | R-2026/19", "When | 01 Feb 2026, 08:00", "TOTAL | KWD 12,345.67"]);
    const noCode = parse(buildReceiptHtml({ ...kwd, currency: "", occurred_at: "not a date" }, { name: "B" }, {}, { ...ctx, qr }));
    expect(rows(noCode)).toEqual(["Receipt | R-2026/19", "When | ", "TOTAL | 12,345.67"]);
  });

  it.each([
    ["fiscalised", { fiscal_number: "FDN123", antifake_code: "AF9" }, ["FDN FDN123", "Code AF9", "Fiscalised by URA EFRIS"]],
    ["no code", { fiscal_number: "FDN123" }, ["FDN FDN123", "Fiscalised by URA EFRIS"]],
    ["not yet", { fiscal_number: null }, ["Not yet fiscalised with URA"]],
  ])("fiscal block: %s", (_, fiscal, lines) => {
    const { qr } = recordingQr();
    const doc = parse(buildReceiptHtml({ ...sale, fiscal }, business, {}, { ...ctx, qr }));
    const texts = Array.from(doc.body.children).map((el) => el.textContent);
    const at = texts.findIndex((t) => t === lines[0]);
    expect(texts.slice(at, at + lines.length)).toEqual(lines);
  });

  it("draws 3 px modules, at most 90 px, and leaves the block out when the encoder fails", () => {
    const small = parse(buildReceiptHtml(sale, business, { shareUrl: "https://x.example/s/1" }, { ...ctx, qr: recordingQr(21).qr }));
    const svg = small.querySelector(".qr svg")!;
    expect([svg.getAttribute("width"), svg.getAttribute("viewBox")]).toEqual(["63", "0 0 63 63"]);
    const big = parse(buildReceiptHtml(sale, business, {}, { ...ctx, qr: recordingQr(41).qr }));
    expect(big.querySelector(".qr svg")!.getAttribute("width")).toBe("90");
    const failing: QrEncoder = () => {
      throw new Error("too long");
    };
    for (const qr of [failing, () => null]) {
      const doc = parse(buildReceiptHtml(sale, business, {}, { ...ctx, qr }));
      expect(doc.querySelector(".qr")).toBeNull();
      expect(doc.body.textContent).not.toContain("Scan to view receipt online");
    }
  });

  it("keeps hostile text as text everywhere", () => {
    const { qr } = recordingQr();
    const html = buildReceiptHtml(
      { ...sale, receipt_number: HOSTILE, customer_name: HOSTILE, lines: [{ name: HOSTILE, qty: HOSTILE, unit_price_minor: 1, line_total_minor: 1 }], fiscal: { fiscal_number: HOSTILE, antifake_code: HOSTILE } },
      { name: HOSTILE, phone: HOSTILE, email: HOSTILE, website: HOSTILE, tin: HOSTILE },
      { banner: HOSTILE, paidInto: HOSTILE, secondPayment: { label: HOSTILE, minor: 5 }, rows: [{ label: HOSTILE, value: HOSTILE }], shareUrl: `javascript:"><script>x()</script>` },
      { ...ctx, qr },
    );
    const doc = parse(html);
    expect(doc.querySelectorAll("img, script")).toHaveLength(0);
    expect(everyAttribute(doc).filter((a) => a.startsWith("on"))).toEqual([]);
    expect(doc.title).toBe(`Receipt ${HOSTILE}`);
    expect(doc.querySelector(".banner")!.textContent).toBe(HOSTILE);
    expect(doc.querySelector(".biz .name")!.textContent).toBe(HOSTILE);
    expect(rows(doc)).toContain(`${HOSTILE} | ${HOSTILE}`);
  });
});
