import { describe, expect, it } from "vitest";
import {
  agoText, bucketFigures, csvFileName, CSV_HEADER, csvRows, editEntryBody, emailSubject, entryKind, halfOf, initials, limitMinor, limitText,
  limitWarning, listed, majorText, newEntryBody, pageCurrency, paymentWhatsApp, readEntryAmount, reminderText, shownDescription, summaryCards,
  tabsWithCounts, ageMark, emptyTexts, type EntryForm,
} from "./credit-logic";
import { csvText } from "@web/lib/csv";
import type { CreditAccount } from "./credit-types";

const acc = (name: string, balance: number, days: number, extra: Partial<CreditAccount> = {}): CreditAccount => ({
  customer_id: name, customer_name: name, phone: null, email: null, address: null, notes: null, currency: "UGX",
  balance_minor: balance, credit_limit_minor: null, is_over_limit: false, total_credit_minor: balance, total_paid_minor: 0,
  total_adjusted_minor: 0, entry_count: 1, days_outstanding: days, last_activity_at: null, last_payment_at: null, ...extra,
});

describe("ageing and the summary", () => {
  // accounts aged at each bracket's edges
  const book = [acc("A7", 1_000, 7), acc("B8", 2_000, 8), acc("C30", 3_000, 30), acc("D31", 4_000, 31), acc("E61", 5_000, 61), acc("F60", 6_000, 60)];

  it("puts each age in its bracket, 30 days in 8–30 and counted over 30 days", () => {
    expect(bucketFigures(book, "UGX").map((b) => [b.label, b.tag, b.total, b.count])).toEqual([
      ["0–7 days", "Fresh", "UGX 1,000", "1 customer"],
      ["8–30 days", "Due soon", "UGX 5,000", "2 customers"],
      ["31–60 days", "Overdue", "UGX 10,000", "2 customers"],
      ["60+ days", "At risk", "UGX 5,000", "1 customer"],
    ]);
    expect(summaryCards(book, "UGX")[1]).toMatchObject({ title: "Over 30 days", value: "UGX 18,000", detail: "4 accounts overdue" });
  });

  it("sums per currency and names the empty figures", () => {
    const mixed = [acc("A", 1_000, 1), acc("B", 250, 40, { currency: "KES", is_over_limit: true, total_paid_minor: 100 }), acc("C", 0, 0, { total_paid_minor: 500 })];
    expect(summaryCards(mixed, "UGX").map((c) => [c.title, c.value, c.detail])).toEqual([
      ["Total owed", "UGX 1,000 + KES 2.50", "2 customers owing"],
      ["Over 30 days", "KES 2.50", "1 account overdue"],
      ["Over credit limit", "KES 2.50", "1 over limit — tap to view"],
      ["Collected on book", "UGX 500 + KES 1", "1 settled account"],
    ]);
    expect(summaryCards([], "KES").map((c) => [c.value, c.detail])).toEqual([
      ["KES 0", "0 customers owing"], ["KES 0", "No debt past 30 days"], ["None", "All within limit"], ["KES 0", "0 settled accounts"],
    ]);
    expect([pageCurrency([], "KES"), pageCurrency([], null), pageCurrency(mixed, "KES")]).toEqual(["KES", "UGX", "UGX"]);
  });
});

describe("the list", () => {
  const now = new Date("2026-03-31T10:00:00Z");
  const book = [
    acc("Zawadi Shop", 5_000, 40, { phone: "0772 111222", last_activity_at: "2026-03-30T10:00:00Z" }),
    acc("amina", 5_000, 10, { notes: "Pays on Fridays", is_over_limit: true }),
    acc("Kato", 0, 0, { last_activity_at: "2026-03-31T09:00:00Z" }),
    acc("Mukasa", 9_000, 3),
    acc("New", 0, 0, { entry_count: 0, total_credit_minor: 0 }),
  ];
  const names = (v: Parameters<typeof listed>[1]) => listed(book, v).map((a) => a.customer_name);
  const view = { tab: "all" as const, bucket: null, search: "", sort: "owed" as const };

  it("counts the tabs", () => {
    expect(tabsWithCounts(book).map((t) => t.label)).toEqual(["Owing (3)", "Over 30d (1)", "Over limit (1)", "Settled (1)", "All (5)"]);
  });

  it.each([
    [{ sort: "owed" }, ["Mukasa", "amina", "Zawadi Shop", "Kato", "New"]],
    [{ sort: "oldest" }, ["Zawadi Shop", "amina", "Mukasa", "Kato", "New"]],
    [{ sort: "recent" }, ["Kato", "Zawadi Shop", "Mukasa", "amina", "New"]],
    [{ sort: "name" }, ["amina", "Kato", "Mukasa", "New", "Zawadi Shop"]],
    [{ tab: "owing", bucket: "soon" }, ["amina"]],
    [{ tab: "settled" }, ["Kato"]],
    [{ search: "FRIDAY" }, ["amina"]],
    [{ search: "0772" }, ["Zawadi Shop"]],
  ] as const)("%j lists %j", (change, expected) => expect(names({ ...view, ...change })).toEqual(expected));

  it.each([
    ["Mama Grace", "MG"], ["kato", "KA"], ["  ", "?"], ["Ssekandi Hardware Ltd", "SH"], ["A", "A"], ["Wanjiru (office order)", "WO"], ["(( ))", "?"],
  ])("initials of %j are %s", (name, want) => expect(initials(name)).toBe(want));

  it.each([
    ["2026-03-31T01:00:00Z", "today"], ["2026-03-30T09:00:00Z", "yesterday"], ["2026-03-02T10:00:00Z", "29d ago"],
    ["2026-03-01T10:00:00Z", "1 mo ago"], ["2026-01-01T10:00:00Z", "2 mo ago"], ["2026-04-02T10:00:00Z", "today"],
  ])("%s was %s", (t, want) => expect(agoText(t, now)).toBe(want));

  it("marks ages and limits on a row", () => {
    expect([7, 8, 30, 60].map((d) => ageMark(acc("x", 1, d)))).toEqual([
      null, { text: "8d open", tone: "muted" }, { text: "30d overdue", tone: "warn" }, { text: "60d overdue", tone: "danger" },
    ]);
    expect(limitText(acc("x", 150_000, 1, { credit_limit_minor: 200_000 }))).toBe("Limit: UGX 200,000 (75%)");
    expect(limitText(acc("x", 900_000, 1, { credit_limit_minor: 200_000 }))).toBe("Limit: UGX 200,000 (100%)");
    expect(limitText(acc("x", 1, 1, { credit_limit_minor: 0 }))).toBeNull();
  });

  it("says why the list is empty", () => {
    expect(emptyTexts(true, "owing", true).title).toBe("No customers match your search");
    expect(emptyTexts(false, "owing", true)).toEqual({
      title: "No customers currently owe you on the credit book",
      detail: "Switch to 'All' to view settled customers, or click 'Give credit' to record a new credit entry.",
    });
    expect(emptyTexts(false, "settled", false)).toEqual({ title: "No customers in this view", detail: "Record when a customer takes goods on credit or pays down their balance." });
  });
});

describe("entries", () => {
  it.each([
    [{ entry_type: "credit", balance_delta_minor: 10, description: null }, "Credit taken", "+"],
    [{ entry_type: "payment", balance_delta_minor: -10, description: null }, "Payment", "−"],
    [{ entry_type: "adjustment", balance_delta_minor: 10, description: null }, "Adjustment (+)", "+"],
    [{ entry_type: "adjustment", balance_delta_minor: 0, description: "[+] Late fee" }, "Adjustment (+)", "+"],
    [{ entry_type: "adjustment", balance_delta_minor: -10, description: "Bad debt" }, "Write-off / Adj", "−"],
  ] as const)("%j shows as %s %s", (e, label, sign) => expect(entryKind(e)).toEqual({ label, sign }));

  it("hides the increase mark", () => expect([shownDescription("[+]   Late fee"), shownDescription("Fee [+]"), shownDescription(null)]).toEqual(["Late fee", "Fee [+]", ""]));

  it.each([
    ["50,000", "UGX", 50_000], ["abc", "UGX", 0], ["", "UGX", 0], ["12.5", "KES", 1_250], ["1,234.567", "KES", 123_457], ["-5", "UGX", -5], ["0.4", "UGX", 0], ["1,5", "KES", 0], ["1,500,000", "KES", 150_000_000],
  ])("%j in %s reads %i", (text, cur, minor) => expect(readEntryAmount(text, cur)).toBe(minor));

  it("halves, limits and warns", () => {
    expect([halfOf(3), halfOf(45_000), halfOf(1)]).toEqual([2, 22_500, 1]);
    expect([limitMinor("0", "UGX"), limitMinor("", "UGX"), limitMinor("-9", "UGX"), limitMinor("500,000", "UGX")]).toEqual([null, null, null, 500_000]);
    expect(limitWarning("Kato", 100_000, 90_000, 30_000, "UGX")).toBe("Kato's credit limit is UGX 100,000. This entry puts their balance at UGX 120,000 (UGX 20,000 over limit).");
    expect(limitWarning("Kato", 100_000, 90_000, 10_000, "UGX")).toBeNull();
    expect(limitWarning("Kato", null, 90_000, 10_000, "UGX")).toBeNull();
  });

  const form: EntryForm = { type: "payment", amount_minor: 50_000, currency: "UGX", description: " MoMo ", reference: "", day: "2026-03-05", money_location_id: "loc1", increase: false };
  it("builds the bodies", () => {
    expect(newEntryBody(form)).toEqual({
      entry_type: "payment", amount_minor: 50_000, currency: "UGX", description: "MoMo", reference: null, occurred_at: "2026-03-05T12:00:00.000Z",
      money_location_id: "loc1", adjustment_direction: null,
    });
    expect(newEntryBody({ ...form, type: "adjustment", increase: true, day: "" })).toMatchObject({ money_location_id: null, adjustment_direction: "increase", occurred_at: undefined });
    expect(editEntryBody({ ...form, type: "adjustment", increase: true, description: "[+] Late fee" }).description).toBe("[+] Late fee");
    expect(editEntryBody({ ...form, type: "adjustment", increase: true, description: " " }).description).toBe("[+] Balance adjustment");
    expect(editEntryBody({ ...form, type: "adjustment", increase: false, description: "[+] Late fee" }).description).toBe("Late fee");
  });
});

describe("messages", () => {
  it("reminds politely, with the age from 7 days", () => {
    expect(reminderText({ customer_name: "Grace", balance_minor: 45_000, currency: "UGX", days_outstanding: 7 }, "Nakato Store")).toBe(
      "Hello Grace, this is a polite reminder from Nakato Store regarding your credit balance of UGX 45,000 (outstanding for 7 days). Please let us know when you can pass by or send payment. Thank you for your business!",
    );
    expect(reminderText({ customer_name: "Grace", balance_minor: 45_000, currency: "UGX", days_outstanding: 6 }, null)).toContain("from our shop regarding your credit balance of UGX 45,000. Please");
    expect([emailSubject("Duka"), emailSubject("")]).toEqual(["Credit Account Statement — Duka", "Credit Account Statement — Corvessa"]);
    expect(paymentWhatsApp("Grace", "UGX 5,000", 40_000, "UGX")).toBe("Hello Grace, we have received your payment of UGX 5,000. Your remaining credit balance is UGX 40,000. Thank you!");
    expect(paymentWhatsApp("Grace", "UGX 5,000", 0, "UGX")).toBe("Hello Grace, we have received your payment of UGX 5,000. Your credit balance is now fully settled (0). Thank you!");
  });
});

describe("CSV", () => {
  it.each([[150_000, "UGX", "150000"], [150_000, "KES", "1500"], [150_050, "KES", "1500.50"], [-250, "KES", "-2.50"]])(
    "%i %s is %s",
    (minor, cur, text) => expect(majorText(minor, cur)).toBe(text),
  );

  it("writes the listed accounts, quoting what needs it", () => {
    const rows = csvRows([
      acc('Kato "Big" Traders, Ltd', 150_050, 12, { currency: "KES", phone: "0700 1", credit_limit_minor: 100_000, is_over_limit: true, total_paid_minor: 5_000, last_activity_at: "2026-03-01T10:00:00Z", last_payment_at: "2026-03-02T10:00:00Z" }),
      acc("Settled\nCo", 0, 9, { notes: "x" }),
    ]);
    expect(csvText(CSV_HEADER, rows)).toBe(
      "Customer Name,Phone,Email,Currency,Balance Owed (Major),Credit Limit (Major),Over Limit,Total Credit Taken (Major),Total Paid (Major),Days Outstanding,Last Activity,Last Payment\n" +
        '"Kato ""Big"" Traders, Ltd",0700 1,,KES,1500.50,1000,Yes,1500.50,50,12,2026-03-01T10:00:00Z,2026-03-02T10:00:00Z\n' +
        '"Settled\nCo",,,UGX,0,,No,0,0,0,,',
    );
    expect(csvFileName("2026-03-31")).toBe("credit-book-2026-03-31.csv");
  });
});
