import { describe, expect, it } from "vitest";
import { backPayText, changeBadge, changeBody, fieldLine, gradeOption, gradesOf, outsideBand, payBasisLine, payUnreadable, recordedText, recordLabel, startingChange } from "./job-logic";

const TYPES = [{ value: "transfer" }, { value: "promotion" }, { value: "confirmation" }];
const form = (patch = {}) => ({ ...startingChange("2026-03-18", TYPES), ...patch });

describe("recording a change", () => {
  it("starts as a promotion from today", () => {
    expect([form().type, form().from]).toEqual(["promotion", "2026-03-18"]);
  });

  it("with only a reason says what is missing and sends nothing", () => {
    expect(changeBody(form({ reason: "Annual review" }), "UGX")).toEqual({ error: "Say what changes — a new title, role, department, manager, branch or pay." });
  });

  it.each([
    [{ title: " Senior cashier ", pay: "550000" }, { role_title: "Senior cashier", default_amount_minor: 550_000 }],
    [{ departmentId: "dep-stores", branchId: "brn-ntinda", managerId: "", roleId: "" }, { department_id: "dep-stores", branch_id: "brn-ntinda" }],
    [{ roleId: "rol-cashier", managerId: "emp-1" }, { job_role_id: "rol-cashier", manager_employee_id: "emp-1" }],
    // a confirmation carries only the standing, whatever else was typed
    [{ type: "confirmation", title: "Boss", pay: "1" }, { confirmation_status: "confirmed" }],
  ])("holds only what was filled: %j", (patch, changes) => {
    expect(changeBody(form({ ...patch, reason: "  " }), "UGX")).toEqual({
      body: { change_type: (patch as { type?: string }).type ?? "promotion", effective_on: "2026-03-18T00:00:00Z", changes, reason: null },
    });
  });

  it("reads pay in minor units and holds back a pay that does not read", () => {
    expect(changeBody(form({ pay: "32000.50" }), "KES")).toMatchObject({ body: { changes: { default_amount_minor: 3_200_050 } } });
    expect(payUnreadable(form({ pay: "550,000" }), "UGX")).toBe(false);
    expect(payUnreadable(form({ pay: "55,00" }), "UGX")).toBe(true);
    expect(payUnreadable(form({ pay: "550000" }), "UGX")).toBe(false);
    expect(payUnreadable(form({ type: "confirmation", pay: "x" }), "UGX")).toBe(false);
  });

  it.each([
    ["2026-03-19", "Schedule the change"],
    ["2026-03-18", "Record the change"],
    ["2025-12-01", "Record the change"],
  ])("dated %s: %s", (from, label) => expect(recordLabel(from, "2026-03-18")).toBe(label));

  it("answers scheduled or in force, and back pay in the singular and the plural", () => {
    expect(recordedText("scheduled")).toBe("Scheduled — it takes effect on its date.");
    expect(recordedText("applied")).toBe("Recorded and in force.");
    expect(backPayText({ amount_minor: 50_000, currency: "UGX", runs: 1 })).toBe("Back pay: 1 pay run was at the old rate — about UGX 50,000 is owed.");
    expect(backPayText({ amount_minor: 800_000, currency: "KES", runs: 2 })).toBe("Back pay: 2 pay runs were at the old rate — about KES 8,000 is owed.");
    expect(backPayText({ amount_minor: 0, currency: "UGX", runs: 0 })).toBeNull();
    expect(backPayText({ amount_minor: -20_000, currency: "UGX", runs: 1 })).toBeNull();
  });
});

describe("the history", () => {
  it.each([
    [{ field: "default_amount_minor", label: "Pay", before: 700_000, after: 900_000 }, "Pay: UGX 700,000 → UGX 900,000"],
    [{ field: "job_role_id", label: "Role", before: { id: "r1", name: "Shop assistant" }, after: { id: "r2", name: "Supervisor" } }, "Role: Shop assistant → Supervisor"],
    [{ field: "role_title", label: "Job title", before: null, after: "Head cashier" }, "Job title: — → Head cashier"],
    [{ field: "manager_employee_id", label: "Reports to", before: { id: "e1", name: "Sarah Nakato" }, after: null }, "Reports to: Sarah Nakato → —"],
  ])("%j", (f, line) => expect(fieldLine(f, "UGX")).toBe(line));

  it("calls an applied change in force and any other by its status", () => {
    expect([changeBadge("applied"), changeBadge("scheduled"), changeBadge("cancelled")]).toEqual(["In force", "Scheduled", "Cancelled"]);
  });
});

describe("how they are paid", () => {
  const G = { id: "g1", name: "Service", currency: "KES", min_minor: 2_000_000, max_minor: 3_000_000 };
  it("lists grades as a band, from either answer shape", () => {
    expect(gradeOption(G)).toBe("Service · KES 20,000–KES 30,000");
    expect(gradesOf({ grades: [G] })).toEqual([G]);
    expect(gradesOf([G])).toEqual([G]);
    expect(gradesOf(null)).toEqual([]);
  });

  it.each([
    ["salary", "Pay: KES 32,000 — change it with a dated change above."],
    ["daily", "Rate: KES 32,000 a day — change it with a dated change above."],
    ["hourly", "Rate: KES 32,000 an hour — change it with a dated change above."],
    ["piece", "Rate: KES 32,000 a piece — change it with a dated change above."],
  ])("%s: %s", (basis, line) => expect(payBasisLine(basis, 3_200_000, "KES")).toBe(line));

  it("shows a salary outside the chosen band, only for salary", () => {
    expect(outsideBand("salary", 3_200_000, G)).toBe("Outside the Service band.");
    expect(outsideBand("salary", 1_999_999, G)).toBe("Outside the Service band.");
    expect(outsideBand("salary", 3_000_000, G)).toBeNull();
    expect(outsideBand("daily", 3_200_000, G)).toBeNull();
    expect(outsideBand("salary", 3_200_000, null)).toBeNull();
  });
});
