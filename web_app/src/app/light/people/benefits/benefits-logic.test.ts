import { describe, expect, it } from "vitest";
import { emptyPlanForm, headingDetail, moneyList, offPlan, planAmountsLine, planBody, planCurrency, planKindLine, readBenefits } from "./benefits-logic";

const a = readBenefits({
  summary: { plan_count: 2, enrolled_count: 1, employer_monthly_minor: [{ currency: "UGX", amount_minor: 85000 }, { currency: "KES", amount_minor: 30000 }], employee_monthly_minor: [] },
  plans: [
    { id: "p1", name: "Medical cover", benefit_type: "health", provider_name: "Jubilee", is_active: true, currency: "UGX", employer_contribution_minor: 85000, employee_contribution_minor: 15000 },
    { id: "p2", name: "Bus", benefit_type: "transport", provider_name: null, is_active: false, currency: "UGX", employer_contribution_minor: 0, employee_contribution_minor: 0 },
  ],
  enrollments: [{ id: "n1", benefit_plan_id: "p1", employee_id: "e1", employee_name: "Sarah", status: "active" }],
  employees: [{ employee_id: "e1", employee_name: "Sarah" }, { employee_id: "e2", employee_name: "Moses" }],
});

describe("benefits", () => {
  it("words the heading, the tiles and each plan", () => {
    expect(headingDetail(a)).toBe("2 plans · 1 person on one");
    expect(headingDetail({ ...a, planCount: 1, enrolledCount: 2 })).toBe("1 plan · 2 people on one");
    expect(headingDetail({ ...a, planCount: 0 })).toBe("What you give staff beyond their pay.");
    expect(moneyList(a.employerMonthly)).toMatch(/^UGX 85,000 \+ KES 300$/);
    expect(moneyList([])).toBe("—");
    expect(a.plans.map(planKindLine)).toEqual(["health · Jubilee", "transport · not offered"]);
    expect(planAmountsLine(a.plans[0]!, 1)).toMatch(/^You UGX 85,000 · they UGX 15,000 · 1 person$/);
    expect(offPlan(a, a.plans[0]!).map((e) => e.name)).toEqual(["Moses"]);
    expect([planCurrency("KES"), planCurrency(null)]).toEqual(["KES", "UGX"]);
  });

  it.each([
    [{ name: "M" }, null],
    [{ name: "Medical", employer: "12,00" }, null],
    [{ name: "Medical", employer: "12,000" }, { employer_contribution_minor: 12_000 }],
    [{ name: "Medical", employer: "-5" }, null],
    [{ name: " Medical ", provider: " ", employer: "85000" }, { name: "Medical", provider_name: null, employer_contribution_minor: 85000, employee_contribution_minor: 0 }],
    [{ name: "Pension", type: "pension", provider: "NSSF", employer: "1000", employee: "300" }, { benefit_type: "pension", provider_name: "NSSF", employer_contribution_minor: 1000, employee_contribution_minor: 300 }],
  ])("plan form %o", (over, want) => {
    const body = planBody({ ...emptyPlanForm(), ...over }, "UGX");
    if (want === null) expect(body).toBeNull();
    else expect(body).toMatchObject({ currency: "UGX", ...want });
  });
});
