import { describe, expect, it } from "vitest";
import { checklistBody, checklistReady, daysText, headingText, moveStep, personLine, progressPercent, readOnboarding, stepDue, templateLine, type Person } from "./onboarding-logic";

const person = (p: Partial<Person>): Person => ({
  employee_id: "e1", employee_name: "Brian Wasswa", role_title: "Shop assistant", hire_date: "2026-01-29T00:00:00Z", confirmation_status: "probation",
  offboarding_started_at: null, done_count: 0, total_count: 0, steps: [], ...p,
});

describe("joining and leaving", () => {
  it("heads with who is settling in and leaving, or the quiet line", () => {
    expect(headingText(readOnboarding({ summary: { joining_count: 2, leaving_count: 1, using_defaults: true } }))).toBe("2 settling in · 1 on the way out");
    expect(headingText(readOnboarding({}))).toBe("Getting somebody started, and getting them out properly.");
  });

  it("words a person and their progress", () => {
    expect(personLine(person({}), false)).toBe("Shop assistant · started Jan 29, 2026 · on probation");
    expect(personLine(person({ role_title: null, confirmation_status: "confirmed", offboarding_started_at: "2026-03-01T00:00:00Z" }), true)).toBe(
      "No role set · started Jan 29, 2026 · leaving since Mar 1, 2026",
    );
    expect([progressPercent({ done_count: 1, total_count: 3 }), progressPercent({ done_count: 0, total_count: 0 })]).toEqual([33, 0]);
    expect(stepDue({ id: "s", title: "x", status: "pending", due_at: "2026-03-12T09:00:00Z" })).toBe("by Mar 12, 2026");
    expect(stepDue({ id: "s", title: "x", status: "completed", due_at: "2026-03-12T09:00:00Z" })).toBeNull();
  });

  it("words a checklist for one role or everybody", () => {
    const roles = [{ id: "r1", title: "Cook" }];
    expect(templateLine({ id: "t", name: "n", applies_to: "onboarding", job_role_id: "r1", items: [{ title: "a", due_days_after_start: 1 }] }, roles)).toBe("Onboarding · 1 step · only Cook");
    expect(templateLine({ id: "t", name: "n", applies_to: "offboarding", job_role_id: null, items: [] }, roles)).toBe("Offboarding · 0 steps · everybody");
  });

  it("keeps days to three digits, moves steps, and sends only titled steps", () => {
    expect([daysText("12a34"), daysText("")]).toEqual(["123", ""]);
    const steps = [{ title: "a", days: "" }, { title: "b", days: "1" }, { title: "c", days: "2" }];
    expect(moveStep(steps, 2, 0).map((s) => s.title)).toEqual(["c", "a", "b"]);
    expect(moveStep(steps, 0, -1).map((s) => s.title)).toEqual(["a", "b", "c"]);
    const f = { templateId: null, name: " Shop floor ", appliesTo: "onboarding" as const, jobRoleId: "", steps: [{ title: " Sign the contract ", days: "0" }, { title: " ", days: "3" }, { title: "Uniform", days: "" }] };
    expect(checklistReady(f)).toBe(true);
    expect(checklistReady({ ...f, name: "S" })).toBe(false);
    expect(checklistReady({ ...f, steps: [{ title: " ", days: "" }] })).toBe(false);
    expect(checklistBody(f)).toEqual({
      template_id: null, name: "Shop floor", applies_to: "onboarding", job_role_id: null,
      items: [{ title: "Sign the contract", due_days_after_start: 0 }, { title: "Uniform", due_days_after_start: null }],
    });
  });
});
