import { describe, expect, it } from "vitest";
import { averagesLine, declinedLine, interviewLine, offerBody, offerReady, offerStart, readingLine, scorecardsTitle, whenToIso } from "./hiring-panel-logic";

describe("the hiring panel's words", () => {
  it("reads the CV line, the scorecard lean and the averages", () => {
    expect(readingLine({ score: 67, method: "words", summary: "", strengths: [], gaps: [], questions: [] })).toBe("67/100 against what the job needs · word match (no AI)");
    expect(readingLine({ score: 80, method: "model", summary: "", strengths: [], gaps: [], questions: [] })).toBe("80/100 against what the job needs");
    expect([scorecardsTitle(null), scorecardsTitle("strong yes")]).toEqual(["Scorecards · none yet", "Scorecards · leaning strong yes"]);
    expect(averagesLine({ attitude: 5, skills: 4 })).toBe("Skills for the job 4 · Attitude 5");
    expect([declinedLine(null), declinedLine("Pay")]).toEqual(["Declined.", "Declined: Pay"]);
  });

  it("sends the time typed as local time with its offset and shows it back at that time", () => {
    const sent = whenToIso("2026-03-12T10:00");
    expect(new Date(sent ?? "").getTime()).toBe(new Date(2026, 2, 12, 10, 0).getTime());
    if (Intl.DateTimeFormat().resolvedOptions().timeZone === "Africa/Kampala") expect(sent).toBe("2026-03-12T10:00:00+03:00");
    expect(interviewLine({ id: "i", scheduled_at: sent ?? "", mode: "video", location: "https://meet.example/x", status: "scheduled" })).toBe("Thu 12 Mar, 10:00 · By video · https://meet.example/x");
    expect(whenToIso("")).toBeNull();
  });
});

describe("the offer", () => {
  it("needs a title, a pay and a start, and sends the contract's own fields", () => {
    const f = offerStart("Shop assistant", 430_000, "2026-03-10");
    expect(offerReady(f)).toBe(true);
    expect(offerReady({ ...f, payMinor: null })).toBe(false);
    expect(offerBody(f, "UGX")).toEqual({ title: "Shop assistant", pay_minor: 430_000, currency: "UGX", start_on: "2026-03-10", contract_type: "permanent", end_on: null, probation_months: 3, notice_days: 30, expires_on: null, extra: null });
    expect(offerBody({ ...f, contract: "fixed_term", end: "2026-09-30", probation: "", notice: "" }, "UGX")).toMatchObject({ end_on: "2026-09-30", probation_months: 0, notice_days: null });
    expect(offerBody({ ...f, probation: "" }, "UGX").probation_months).toBe(0);
  });
});
