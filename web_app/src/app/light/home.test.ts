import { describe, expect, it } from "vitest";
import { askSuggestions, comparison, greeting, pulseDay, reminderMessage, sky, thingsText } from "./home-logic";

describe("home page rules", () => {
  it.each([
    [9, "Amina Nakato", "Good morning, Amina"],
    [12, null, "Good afternoon"],
    [17, "  Jo ", "Good evening, Jo"],
  ])("greets at %i h", (h, name, text) => expect(greeting(h, name)).toBe(text));

  it("puts the sun low at the ends of the day and high at noon-ish", () => {
    expect(sky(6, 0)).toMatchObject({ x: 8, y: 70, label: "Morning" });
    expect(sky(12, 30)).toMatchObject({ x: 46, y: 8, label: "Afternoon" });
    expect(sky(22, 0)).toMatchObject({ x: 84, label: "Evening", warm: true });
  });

  it.each([
    [0, 0, "in", null],
    [5000, 0, "in", { text: "nothing last Tue", good: true }],
    [1500, 1000, "in", { text: "↑ 50% vs last Tue", good: true }],
    [1500, 1000, "out", { text: "↑ 50% vs last Tue", good: false }],
    [500, 1000, "out", { text: "↓ 50% vs last Tue", good: true }],
  ] as const)("compares %i with %i (%s)", (now, before, kind, want) => expect(comparison(now, before, "Tue", kind)).toEqual(want));

  it("names the weekday of the last pulse day", () => {
    expect(pulseDay([{ date: "2026-03-09" }, { date: "2026-03-10" }])).toBe("Tue");
  });

  it("builds suggestions from what the dashboard holds", () => {
    expect(askSuggestions({})).toEqual(["What needs my attention today?", "What did I spend most on this month?"]);
    const pulse = { same_day_last_week: { in_minor: 900, out_minor: 0 }, days: [] };
    expect(askSuggestions({ to_chase: [{} as never], pulse, today: { in_minor: 100, out_minor: 0 } })).toEqual([
      "Who owes me money?",
      "Why is today slower than last week?",
      "How is this week compared with last week?",
      "What needs my attention today?",
    ]);
  });

  it("counts things", () => {
    expect(thingsText(1)).toBe("1 thing");
    expect(thingsText(2)).toBe("2 things");
  });

  it("writes a reminder with or without a link", () => {
    const item = { invoice_id: "i", invoice_number: "INV-0001", customer_name: "Ssekandi Hardware", currency: "UGX", balance_minor: 120_360, days_overdue: 1 };
    expect(reminderMessage(item, "Nakato General Store", null)).toBe(
      "Hello Ssekandi Hardware,\n\nA friendly reminder from Nakato General Store: invoice INV-0001 for UGX 120,360 was due 1 day ago.\n\nThank you!",
    );
    expect(reminderMessage({ ...item, days_overdue: 12 }, "Shop", "https://pay.test/x")).toContain("was due 12 days ago.\nYou can pay it here: https://pay.test/x\n\nThank you!");
  });
});
