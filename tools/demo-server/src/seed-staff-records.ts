// The benefit plans, with who is on them.

export interface BenefitPlan {
  id: string;
  business_id: string;
  name: string;
  benefit_type: string;
  provider_name: string | null;
  is_active: boolean;
  currency: string;
  employer_contribution_minor: number;
  employee_contribution_minor: number;
}

export interface BenefitEnrollment {
  id: string;
  business_id: string;
  benefit_plan_id: string;
  employee_id: string;
  status: "active" | "paused" | "ended";
  started_on: string;
  ended_on: string | null;
  note?: string | null;
}

export interface StaffRecordBook {
  plans: BenefitPlan[];
  enrollments: BenefitEnrollment[];
}

export function seedStaffRecords(shop: string, cafe: string, now: Date): StaffRecordBook {
  const started = new Date(now.getTime() - 120 * 86_400_000).toISOString();
  return {
    plans: [
      {
        id: "plan-kla-001", business_id: shop, name: "Medical cover", benefit_type: "health", provider_name: "Jubilee Health", is_active: true, currency: "UGX",
        employer_contribution_minor: 85_000, employee_contribution_minor: 15_000,
      },
      {
        id: "plan-kla-002", business_id: shop, name: "Transport allowance", benefit_type: "transport", provider_name: null, is_active: true, currency: "UGX",
        employer_contribution_minor: 60_000, employee_contribution_minor: 0,
      },
      {
        id: "plan-nbo-001", business_id: cafe, name: "Staff lunch", benefit_type: "meals", provider_name: null, is_active: true, currency: "KES",
        employer_contribution_minor: 300_000, employee_contribution_minor: 0,
      },
    ],
    enrollments: [
      { id: "enr-kla-001", business_id: shop, benefit_plan_id: "plan-kla-001", employee_id: "emp-kla-001", status: "active", started_on: started, ended_on: null },
      { id: "enr-kla-002", business_id: shop, benefit_plan_id: "plan-kla-002", employee_id: "emp-kla-002", status: "active", started_on: started, ended_on: null },
      { id: "enr-nbo-001", business_id: cafe, benefit_plan_id: "plan-nbo-001", employee_id: "emp-nbo-001", status: "active", started_on: started, ended_on: null },
    ],
  };
}
