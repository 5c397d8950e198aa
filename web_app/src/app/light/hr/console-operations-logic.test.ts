import { describe, expect, it } from "vitest";
import { commentBody, commentPath, coverageText, enrolmentsByPlan, planningWeek, readLocations, readSelfService, readThread, reviewCounts, threadPath } from "./console-operations-logic";

describe("the leave thread", () => {
  it("names each comment's author by name, else e-mail", () => {
    const thread = readThread({
      comments: [
        { id: "c1", author: { display_name: "Amina Nakato", email: "amina@shop.ug" }, body: "Who covers?", created_at: "2026-03-10T09:00:00Z" },
        { id: "c2", author: { display_name: "", email: "acc@books.ug" }, body: "Moses", created_at: null },
        { id: "c3", author: null, body: "Fine", created_at: null },
      ],
    });
    expect(thread.map((c) => [c.author, c.body])).toEqual([["Amina Nakato", "Who covers?"], ["acc@books.ug", "Moses"], ["Someone", "Fine"]]);
    expect(readThread(null)).toEqual([]);
  });

  it.each([
    ["  Who covers the till? ", { body: "Who covers the till?", comment_type: "standard" }],
    ["   ", null],
    ["", null],
  ])("%j → %j", (typed, body) => expect(commentBody(typed)).toEqual(body));

  it("escapes the id in the paths", () => {
    expect([threadPath("lv/1"), commentPath("lv-1")]).toEqual(["/hr/leave/lv%2F1/thread", "/hr/leave/lv-1/thread/comments"]);
  });
});

describe("the self-service preview", () => {
  it("shows four balances at most and the counts", () => {
    const v = readSelfService({
      employee: { full_name: "Ruth Namubiru", role_title: "Cashier", department_name: "Shop floor" },
      leave_balances: ["annual", "sick", "study", "unpaid", "other"].map((t, i) => ({ leave_type: t, available_days: 10 - i, annual_days: 10 })),
      benefit_enrollments: [{}, {}],
      performance_reviews: [{}],
      documents: [],
      checklist_items: [{}, {}, {}],
    });
    expect(v).toEqual({
      name: "Ruth Namubiru",
      line: "Cashier · Shop floor",
      balances: ["Annual · 10 / 10 days", "Sick · 9 / 10 days", "Study · 8 / 10 days", "Unpaid · 7 / 10 days"],
      counts: [{ label: "Benefits", value: 2 }, { label: "Reviews", value: 1 }, { label: "Documents", value: 0 }, { label: "Checklist", value: 3 }],
    });
  });

  it("says Team member and No department when they are missing", () => {
    expect(readSelfService({ employee: { full_name: "Joan", role_title: null, department_name: "" } }).line).toBe("Team member · No department");
  });
});

describe("location coverage", () => {
  it("keeps five and words each", () => {
    const rows = readLocations(Array.from({ length: 7 }, (_, i) => ({ location_label: `L${i}`, scheduled_shift_count: 1, assigned_employee_count: i + 1, pending_leave_request_count: i })));
    expect(rows.map((r) => r.location_label)).toEqual(["L0", "L1", "L2", "L3", "L4"]);
    expect(rows.slice(0, 2).map(coverageText)).toEqual(["1 shift • 1 person • 0 pending leave", "1 shift • 2 people • 1 pending leave"]);
    expect(readLocations(undefined)).toEqual([]);
  });
});

describe("shift planning", () => {
  it("gives today and the six days after, leaving cancelled shifts out", () => {
    const s = (employee_id: string, date: string, status = "scheduled") => ({ employee_id, shift_date: `${date}T08:00:00`, status });
    const week = planningWeek([s("a", "2026-03-10"), s("a", "2026-03-10"), s("b", "2026-03-10"), s("c", "2026-03-11", "cancelled"), s("d", "2026-03-16"), s("e", "2026-03-17")], "2026-03-10");
    expect(week.map((d) => [d.label, d.text])).toEqual([
      ["Tue, Mar 10", "3 shifts · 2 people"],
      ["Wed, Mar 11", "No shifts planned"],
      ["Thu, Mar 12", "No shifts planned"],
      ["Fri, Mar 13", "No shifts planned"],
      ["Sat, Mar 14", "No shifts planned"],
      ["Sun, Mar 15", "No shifts planned"],
      ["Mon, Mar 16", "1 shift · 1 person"],
    ]);
  });
});

describe("benefits and reviews", () => {
  it("counts active enrolments per plan, most first, and reviews by status", () => {
    expect(
      enrolmentsByPlan([
        { benefit_plan_name: "Transport allowance", status: "active" },
        { benefit_plan_name: "Medical cover", status: "active" },
        { benefit_plan_name: "Medical cover", status: "active" },
        { benefit_plan_name: "Medical cover", status: "ended" },
      ]),
    ).toEqual([{ plan: "Medical cover", text: "2 enrolled" }, { plan: "Transport allowance", text: "1 enrolled" }]);
    expect(reviewCounts([{ status: "draft" }, { status: "completed" }, { status: "completed" }])).toBe("1 draft · 0 shared · 2 completed");
    expect(reviewCounts([])).toBeNull();
  });
});
