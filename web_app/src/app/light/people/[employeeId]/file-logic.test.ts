import { describe, expect, it } from "vitest";
import {
  badgeOf,
  blanksLeft,
  blanksText,
  canSend,
  COMPLETE_EXIT,
  eventWhen,
  kindWord,
  markOf,
  timelineKinds,
  exitBody,
  exitFacts,
  finalPayLines,
  finalPaySum,
  finalPayUnread,
  headerButtons,
  headLine,
  jobFacts,
  leaveBody,
  leaveReady,
  reviewBody,
  reviewReady,
  letterBadge,
  showsBeforeDayOne,
  tabFromQuery,
  tabLabel,
} from "./file-logic";
import type { Employee, FinalPayLine } from "@web/lib/page-kit/employee-file-types";

const person = (p: Partial<Employee> = {}): Employee => ({ employee_id: "e1", employee_name: "Moses Okello", is_active: true, ...p });
const NOW = new Date("2026-03-18T09:00:00Z");
const daysAgo = (n: number) => new Date(NOW.getTime() - n * 86_400_000).toISOString();

describe("the header", () => {
  it.each([
    [{ is_active: false, employment_status: "left" }, "Left", { confirm: false, startExit: false, cancelExit: false, completeExit: false }],
    [{ employment_status: "offboarding", confirmation_status: "probation" }, "Leaving", { confirm: true, startExit: false, cancelExit: true, completeExit: true }],
    [{ confirmation_status: "extended" }, "On probation", { confirm: true, startExit: true, cancelExit: false, completeExit: false }],
    [{ confirmation_status: "confirmed" }, "Active", { confirm: false, startExit: true, cancelExit: false, completeExit: false }],
  ])("%j shows %s", (p, badge, buttons) => {
    expect(badgeOf(person(p)).text).toBe(badge);
    expect(headerButtons(person(p))).toEqual(buttons);
  });

  it("joins code, role, department and the day they joined", () => {
    expect(headLine(person({ employee_code: "KD-002", role_title: "Night guard", department_name: null, hire_date: "2026-02-26T00:00:00Z" }))).toBe(
      "KD-002 · Night guard · joined 26 Feb 2026",
    );
  });

  it("warns of kit still out in the singular and the plural", () => {
    expect(COMPLETE_EXIT.message(1)).toBe("They still hold 1 item of kit. Everything must be returned first.");
    expect(COMPLETE_EXIT.message(2)).toBe("They still hold 2 items of kit. Everything must be returned first.");
    expect(COMPLETE_EXIT.message(0)).toBe("They will be marked as having left.");
  });
});

describe("tabs", () => {
  it("a query names a tab in any case; anything else names none", () => {
    expect(tabFromQuery("letters")).toBe("Letters");
    expect(tabFromQuery("EXIT")).toBe("Exit");
    expect(tabFromQuery("payslips")).toBeNull();
    expect(tabFromQuery(null)).toBeNull();
  });
  it("Equipment counts the kit not returned", () => {
    const assets = [
      { id: "a", asset_label: "Radio", asset_type: "radio", status: "issued" },
      { id: "b", asset_label: "Boots", asset_type: "boots", status: "returned", returned_on: "2026-03-01" },
      { id: "c", asset_label: "Torch", asset_type: "torch", status: "issued" },
    ];
    expect(tabLabel("Equipment", { employee: person(), assets })).toBe("Equipment (2)");
    expect(tabLabel("Equipment", { employee: person(), assets: [] })).toBe("Equipment");
  });
});

describe("overview facts", () => {
  it("pay reads money, cadence and pay day; probation ends only while on probation", () => {
    const facts = Object.fromEntries(
      jobFacts({
        employee: person({ default_amount_minor: 450_000, currency: "UGX", payment_cadence: "monthly", expected_day_of_month: 28, confirmation_status: "probation", probation_end_at: "2026-05-27T00:00:00Z", payment_method: "mobile_money" }),
        direct_reports: 1,
      }),
    );
    expect(facts).toMatchObject({ Pay: "UGX 450,000 · Monthly (day 28)", "Probation ends": "27 May 2026", "Paid by": "Mobile money", Manages: "1 person", "Reports to": "—" });
    expect(Object.fromEntries(jobFacts({ employee: person({ confirmation_status: "confirmed", payment_cadence: "weekly", default_amount_minor: 90_000, currency: "KES" }), direct_reports: 3 }))).toMatchObject({
      Pay: "KES 900 · Weekly",
      "Probation ends": "Confirmed",
      Manages: "3 people",
    });
  });

  it("before day one: shown while a link is out or they joined under 30 days ago", () => {
    expect(showsBeforeDayOne(person({ hire_date: daysAgo(40) }), NOW)).toBe(false);
    expect(showsBeforeDayOne(person({ hire_date: daysAgo(20) }), NOW)).toBe(true);
    expect(showsBeforeDayOne(person({ hire_date: daysAgo(40), preboarding_sent_at: daysAgo(1) }), NOW)).toBe(true);
    expect(showsBeforeDayOne(person({ hire_date: daysAgo(20), is_active: false }), NOW)).toBe(false);
  });
});

describe("timeline", () => {
  it("marks each kind, says when a future event is scheduled, and lists the kinds present once", () => {
    const events = [
      { kind: "credential", at: "2026-03-23T00:00:00Z", future: true, title: "Security guard licence runs out" },
      { kind: "case", at: "2026-03-12T12:00:00Z", title: "Verbal warning: Late" },
      { kind: "credential", at: "2025-03-23T00:00:00Z", title: "First aid runs out" },
      { kind: "promotion_party", at: "2025-01-01T00:00:00Z", title: "?" },
    ];
    expect(events.map((e) => markOf(e.kind))).toEqual(["◆", "!", "◆", "•"]);
    expect(timelineKinds(events).map(kindWord)).toEqual(["Credential", "Case", "Promotion_party"]);
    expect(eventWhen(events[0]!)).toBe("23 Mar 2026 · scheduled");
    expect(eventWhen(events[1]!)).toBe("12 Mar 2026");
  });
});

describe("leave and reviews", () => {
  it("needs both dates in order; days are sent only when a whole number above 0 was typed", () => {
    expect([leaveReady("2026-03-20", "2026-03-24"), leaveReady("2026-03-20", ""), leaveReady("2026-03-24", "2026-03-20")]).toEqual([true, false, false]);
    const f = { type: "sick", days: "", start: "2026-03-20", end: "2026-03-24", reason: " " };
    expect(leaveBody("e1", f)).toEqual({ employee_id: "e1", leave_type: "sick", start_on: "2026-03-20T00:00:00Z", end_on: "2026-03-24T00:00:00Z", days_requested: null, reason: null });
    expect(leaveBody("e1", { ...f, days: "3" }).days_requested).toBe(3);
    expect(leaveBody("e1", { ...f, days: "0" }).days_requested).toBeNull();
  });
  it("a review needs a rating or what they do well", () => {
    expect([reviewReady("", " "), reviewReady("4", ""), reviewReady("", "Punctual")]).toEqual([false, true, true]);
    expect(reviewBody("e1", { rating: "", strengths: "Punctual", improve: "" }, NOW)).toEqual({
      employee_id: "e1", status: "completed", overall_rating: null, strengths: "Punctual", improvement_areas: null, period_end: NOW.toISOString(),
    });
  });
});

describe("letters", () => {
  it("counts the blanks still in double braces and holds the letter back while any remain", () => {
    const body = "Dear Moses,\n\nA warning about {{warning_reason}} on {{ incident_date }}. {{Not_a_blank}} {single}";
    expect(blanksLeft(body)).toBe(2);
    expect(blanksText(2)).toBe("2 blanks still in double braces — fill them in above or edit them out.");
    expect(blanksText(1)).toBe("1 blank still in double braces — fill them in above or edit them out.");
    expect(canSend(body)).toBe(false);
    expect(canSend("Dear Moses, thank you.")).toBe(true);
    expect(canSend("   ")).toBe(false);
  });
  it.each([
    [{ status: "void", signed_at: "2026-03-01T00:00:00Z" }, "Withdrawn"],
    [{ status: "signed", signed_at: "2026-03-01T10:00:00Z", requires_signature: true }, "Signed 1 Mar 2026"],
    [{ status: "issued", requires_signature: true }, "Waiting for signature"],
    [{ status: "issued", requires_signature: false }, "Issued"],
  ])("a letter %j reads %s", (l, text) => {
    expect(letterBadge({ id: "l", title: "T", ...l }).text).toBe(text);
  });
});

describe("exit", () => {
  it("sends the days as UTC midnights and rehire as true, false or null", () => {
    expect(exitBody({ kind: "resignation", reason: " ", notice: "", lastDay: "2026-03-31", rehire: "" })).toEqual({
      kind: "resignation",
      reason: null,
      notice_given_on: null,
      last_day: "2026-03-31T00:00:00Z",
      eligible_for_rehire: null,
    });
    expect(exitBody({ kind: "termination", reason: "Theft", notice: "2026-03-01", lastDay: "2026-03-31", rehire: "no" })).toMatchObject({
      notice_given_on: "2026-03-01T00:00:00Z",
      eligible_for_rehire: false,
    });
  });

  it("reads the exit's facts", () => {
    const s = { id: "s", status: "open" as const, kind_label: "Resignation", last_day: "2026-03-31T00:00:00Z" };
    expect(exitFacts({ ...s, reason: "", eligible_for_rehire: null })).toEqual(["No reason written."]);
    expect(exitFacts({ ...s, reason: "Moving", notice_given_on: "2026-03-01T00:00:00Z", eligible_for_rehire: true })).toEqual(["Moving", "Notice given 1 Mar 2026.", "Would hire again."]);
  });

  it("adds the lines, takes off the deductions, and counts an empty field as 0", () => {
    const lines: FinalPayLine[] = [
      { key: "days_worked", label: "Days", kind: "earning", amount_minor: 450_000, note: null },
      { key: "notice_pay", label: "Notice", kind: "earning", amount_minor: 450_000, note: null },
      { key: "loans", label: "Loans", kind: "deduction", amount_minor: 50_000, note: null },
    ];
    expect(finalPaySum(lines)).toBe(850_000);
    const typed = finalPayLines(lines, { notice_pay: "", loans: "60000" }, "UGX");
    expect(typed.map((l) => l.amount_minor)).toEqual([450_000, 0, 60_000]);
    expect(finalPaySum(typed)).toBe(390_000);
    // grouping commas read; text that is not an amount holds the save back
    expect(finalPayLines(lines, { days_worked: "1,500" }, "UGX")[0]?.amount_minor).toBe(1_500);
    expect([finalPayUnread({ days_worked: "1,500", notice_pay: "" }, "UGX"), finalPayUnread({ days_worked: "about 5k" }, "UGX")]).toEqual([false, true]);
    expect(finalPaySum(finalPayLines(lines, { days_worked: "100.50" }, "KES"))).toBe(10_050 + 450_000 - 50_000);
  });
});
