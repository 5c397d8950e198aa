// What waits on the owner on the people area's Today page (beside leave, in
// seed-leave.ts): time corrections, shift swaps and joining steps, and who was marked in today.

export type Decision = "pending" | "approved" | "rejected";

export interface CorrectionAsk {
  id: string;
  business_id: string;
  employee_id: string;
  requested_status: string | null;
  reason: string | null;
  created_at: string;
  status: Decision;
}

export interface SwapAsk {
  id: string;
  business_id: string;
  employee_id: string;
  cover_employee_id: string | null;
  reason: string | null;
  status: Decision;
}

export interface ChecklistStep {
  id: string;
  business_id: string;
  employee_id: string;
  title: string;
  checklist_type: "onboarding" | "offboarding";
  due_date: string | null;
  status: "open" | "completed";
}

export interface PeopleToday {
  corrections: CorrectionAsk[];
  swaps: SwapAsk[];
  checklist: ChecklistStep[];
}

const DAY = 86_400_000;
const day = (now: Date, offset: number) => new Date(now.getTime() + offset * DAY).toISOString().slice(0, 10);

export function seedPeopleToday(shopId: string, cafeId: string, now: Date): PeopleToday {
  return {
    corrections: [
      { id: "ac-kla-001", business_id: shopId, employee_id: "emp-kla-002", requested_status: "present", reason: "Forgot to clock in, was at the counter", created_at: new Date(now.getTime() - 5 * 3600_000).toISOString(), status: "pending" },
    ],
    swaps: [
      { id: "sw-kla-001", business_id: shopId, employee_id: "emp-kla-006", cover_employee_id: "emp-kla-002", reason: "Exam on Saturday", status: "pending" },
    ],
    checklist: [
      { id: "ck-kla-001", business_id: shopId, employee_id: "emp-kla-006", title: "Issue a uniform", checklist_type: "onboarding", due_date: day(now, 2), status: "open" },
      { id: "ck-kla-002", business_id: shopId, employee_id: "emp-kla-007", title: "Collect the shop keys", checklist_type: "offboarding", due_date: day(now, 5), status: "open" },
      { id: "ck-nbo-001", business_id: cafeId, employee_id: "emp-nbo-004", title: "Food handler's certificate", checklist_type: "onboarding", due_date: day(now, 7), status: "open" },
    ],
  };
}
