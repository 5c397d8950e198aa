import { describe, expect, it } from "vitest";
import { ageingFileName, billsLine, bucketTone, cellText, statementHref, totalLabel } from "./ageing-logic";

describe("the creditors' ageing", () => {
  it.each([
    [{ bills: 1, oldest_days_late: 0 }, "1 bill"],
    [{ bills: 3, oldest_days_late: 45 }, "3 bills · oldest 45 days late"],
  ])("a row reads %j as %s", (row, text) => expect(billsLine({ supplier_name: "X", currency: "UGX", ...row })).toBe(text));

  it("an empty bucket is a dash, a filled one money in the row's currency, coloured by lateness", () => {
    const row = { supplier_name: "Dormans", currency: "KES", d30: 0, d60: 145_000 };
    expect([cellText(row, "d30", "KES"), cellText(row, "d60", "KES"), cellText(row, "d90", "KES")]).toEqual(["—", "KES 1,450", "—"]);
    expect(["current", "d30", "d60", "d90", "d90plus"].map(bucketTone)).toEqual(["plain", "plain", "amber", "danger", "strong-danger"]);
  });

  it("labels the footer with the currency only when there are several", () => {
    expect([totalLabel("UGX", 1), totalLabel("UGX", 2), totalLabel("KES", 2)]).toEqual(["Total", "Total (UGX)", "Total (KES)"]);
  });

  it("names the file by the UTC day and links the statement by the encoded name", () => {
    expect(ageingFileName(new Date("2026-03-31T23:30:00-02:00"))).toBe("creditors-ageing-2026-04-01.csv");
    expect(statementHref("Kakira & Sons")).toBe("/light/bills/statement?supplier=Kakira%20%26%20Sons");
  });
});
