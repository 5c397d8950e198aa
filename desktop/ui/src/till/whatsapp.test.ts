import { describe, expect, it } from "vitest";
import { formats, sale, saleLine } from "./test-fixtures";
import { whatsappLink, whatsappNumber, whatsappText } from "./whatsapp";

describe("whatsappNumber", () => {
  it.each([
    ["Kenyan number with a 0 and spaces", "0722 123 456", "KE", "254722123456"],
    ["Ugandan", "0772-123456", "ug", "256772123456"],
    ["South African", "082 123 4567", "ZA", "27821234567"],
    ["already international", "+256 772 123456", "UG", "256772123456"],
    ["0 kept outside the listed countries", "0722123456", "US", "0722123456"],
    ["five digits is too few", "12345", "KE", null],
    ["eight digits is too few", "0123 4567", "XX", null],
    ["no phone", null, "UG", null],
  ])("%s", (_, phone, country, number) => {
    expect(whatsappNumber(phone, country)).toBe(number);
  });

  it("puts the number in the link path only when there is one", () => {
    expect(whatsappLink("254722123456", "Hi & bye")).toBe("https://wa.me/254722123456?text=Hi%20%26%20bye");
    expect(whatsappLink(whatsappNumber("12345", "KE"), "x")).toBe("https://wa.me/?text=x");
  });
});

describe("whatsappText", () => {
  const lines = [
    saleLine({ name: "Soap", qty: 2, line_total_minor: 2000 }),
    saleLine({ name: "Rice", qty: 1500, unit: "kg", unit_scale: 1000, line_total_minor: 6000, note: "in two bags" }),
  ];

  it("writes the receipt with the till number while unsynced", () => {
    expect(whatsappText(sale({ lines, total_minor: 8000, money_location_label: "Cash" }), "Mama's Shop", formats)).toBe(
      [
        "*Mama's Shop*",
        "Receipt P-0007 · at 2026-01-05T14:03:00Z",
        "",
        "2 × Soap  2,000",
        "1.5 kg Rice (in two bags)  6,000",
        "",
        "*Total UGX 8,000*",
        "Paid: Cash",
        "",
        "Thank you!",
      ].join("\n"),
    );
  });

  it("says NOT PAID on account and falls back to Receipt without a business", () => {
    const text = whatsappText(
      sale({ lines: [], receipt_no: "R-19", money_location_label: "On account · Aisha", currency: "KES", total_minor: 12345 }),
      "",
      formats,
    );
    expect(text.split("\n")).toEqual(["*Receipt*", "Receipt R-19 · at 2026-01-05T14:03:00Z", "", "", "*Total KES 123.45*", "NOT PAID — on account", "", "Thank you!"]);
  });
});
