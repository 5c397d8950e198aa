import { describe, expect, it } from "vitest";
import { casesText, coverLines, dayMonth, endText, expiryText, headingText, LINES, payRunsText, readOverview, waitingCount, wagesChange, weekMark, whenText } from "./today-logic";

describe("Today's rules", () => {
  it("counts the ten lists without the away list, and the cover's short and uncovered places", () => {
    const o = readOverview({
      summary: { present_count: 4, away_count: 1 },
      cover_today: { filled: 10, required: 14, uncovered_slots: 3, short_slots: 1, problems: 2 },
      leave_requests: [{}], documents_unsigned: [{}, {}], checklist_open: [{}], away_today: [{}, {}, {}],
    });
    expect(waitingCount(o)).toBe(8);
    expect(headingText(o)).toBe("4 in today, 1 away, 8 waiting on you.");
    expect(headingText(readOverview({ summary: { present_count: 0, away_count: 0 } }))).toBe("0 in today, 0 away.");
    expect(coverLines(o.cover!)).toEqual(["10 of 14 places filled", "3 with nobody · 1 short · 2 problems →"]);
    expect(coverLines({ filled: 4, required: 4, uncovered: 0, short: 0, problems: 0 })).toEqual(["4 of 4 places filled", "Every post covered →"]);
  });

  it.each([
    [1_100_000, 1_000_000, "UGX", "+10% on last month (UGX 1,000,000)"],
    [900_000, 1_000_000, "UGX", "-10% on last month (UGX 1,000,000)"],
    [1_000_000, 1_000_000, "UGX", "+0% on last month (UGX 1,000,000)"],
    [500_000, 0, "UGX", "Nothing paid last month to compare with"],
    [3_333_300, 3_000_000, "KES", "+11% on last month (KES 30,000)"],
  ])("wages of %i against %i read %j", (now, last, currency, want) => expect(wagesChange(now, last, currency)).toBe(want));

  it.each([
    [-3, "expired 3 days ago", "ended 3 days ago"],
    [-1, "expired 1 day ago", "ended 1 day ago"],
    [0, "expires today", "ends today"],
    [12, "expires in 12 days", "ends in 12 days"],
  ])("%i days away", (n, expiry, end) => {
    expect(expiryText(n)).toBe(expiry);
    expect(endText(n)).toBe(end);
  });

  it("words the section lines", () => {
    const now = new Date("2026-03-10T09:00:00Z");
    expect(LINES.leave({ leave_type: "annual", start_date: "2026-03-19", end_date: "2026-03-23", days: 5, reason: "Wedding" })).toBe("Annual · 19 Mar–23 Mar · 5 days · Wedding");
    expect(LINES.leave({ leave_type: "sick", start_date: "2026-03-10", end_date: "2026-03-10", days: 1, reason: null })).toBe("Sick · 10 Mar–10 Mar · 1 day");
    expect(LINES.correction({ requested_status: null, reason: "Late bus", created_at: "2026-03-10T04:00:00Z" }, now)).toBe("A change · Late bus · asked 5 hours ago");
    expect(LINES.swap({ cover_employee_name: null, reason: null })).toBe("no cover named");
    expect(LINES.swap({ cover_employee_name: "Moses", reason: "Exam" })).toBe("covered by Moses · Exam");
    expect(LINES.probation({ role_title: null, probation_end_date: "2026-04-29T00:00:00Z" })).toBe("No role set · ends 29 Apr");
    expect(LINES.licence({ title: null, credential_type: "guard_licence", number: "GL-1", expires_on: "2026-03-08" }, "2026-03-10")).toBe("Security guard licence · GL-1 · expired 2 days ago");
    expect(LINES.licence({ title: null, credential_type: "boat_permit", number: null, expires_on: "2026-03-08" }, "2026-03-10")).toBe("Boat Permit · expired 2 days ago");
    expect(LINES.contract({ contract_label: "Fixed term", end_date: "2026-03-31" }, "2026-03-10")).toBe("Fixed term contract · ends in 21 days (31 Mar)");
    expect(LINES.checklist({ title: "Issue a uniform", checklist_type: "onboarding", due_date: "2026-03-12" })).toBe("Issue a uniform · Onboarding · due 12 Mar");
    expect(LINES.away({ leave_type: "sick", end_date: "2026-03-11" })).toBe("Sick · back after 11 Mar");
    expect(dayMonth("nonsense")).toBe("");
  });

  it("words the links and the week ahead", () => {
    expect([casesText(1), casesText(2)]).toEqual([
      "1 disciplinary or incident record is open · close each with its outcome →",
      "2 disciplinary or incident records are open · close each with its outcome →",
    ]);
    expect([payRunsText(1), payRunsText(3)]).toEqual(["1 pay run not finished · open Pay →", "3 pay runs not finished · open Pay →"]);
    expect(["birthday", "anniversary", "probation"].map(weekMark)).toEqual(["🎂", "★", "→"]);
    expect([0, 1, 4].map(whenText)).toEqual(["Today", "Tomorrow", "in 4 days"]);
  });
});
