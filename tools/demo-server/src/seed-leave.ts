// Leave: one record set for every page that reads it (people today, HR home,
// the employee file, the leave page and the roster's shading), the policy of
// each kind of leave, and each business's working calendar.

export const LEAVE_TYPES = ["annual", "sick", "maternity", "paternity", "study", "unpaid", "other"] as const;

export interface LeaveRequest {
  id: string;
  business_id: string;
  employee_id: string;
  leave_type: string;
  // calendar dates, YYYY-MM-DD, both days taken
  start_on: string;
  end_on: string;
  days_requested: number;
  reason: string | null;
  // "pending", "pending_owner", "pending_manager", "approved" or "rejected"
  status: string;
  response_note: string | null;
  created_at: string | null;
  decided_at: string | null;
}

export interface LeavePolicy {
  business_id: string;
  leave_type: string;
  annual_days: number;
  carryover_days: number;
  carryover_expires_months: number | null;
  accrual_method: "upfront" | "monthly";
  pro_rata_joiners: boolean;
  counts: "working_days" | "calendar_days";
  requires_approval: boolean;
  approval_flow: "owner_only" | "manager_then_owner";
  is_active: boolean;
  notes: string | null;
}

export interface OwnHoliday {
  id: string;
  date: string;
  name: string;
}

export interface WorkCalendar {
  business_id: string;
  // Monday = 0
  work_days: number[];
  added: OwnHoliday[];
  // built-in holidays the business took off, by date
  removed: OwnHoliday[];
}

export interface LeaveBook {
  requests: LeaveRequest[];
  policies: LeavePolicy[];
  calendars: WorkCalendar[];
}

const DAY = 86_400_000;
const day = (now: Date, offset: number) => new Date(now.getTime() + offset * DAY).toISOString().slice(0, 10);

const policy = (business_id: string, leave_type: string, annual_days: number, rest: Partial<LeavePolicy> = {}): LeavePolicy => ({
  business_id, leave_type, annual_days, carryover_days: 0, carryover_expires_months: null, accrual_method: "upfront", pro_rata_joiners: false,
  counts: "working_days", requires_approval: true, approval_flow: "owner_only", is_active: true, notes: null, ...rest,
});

export function seedLeave(shopId: string, cafeId: string, now: Date): LeaveBook {
  const request = (id: string, business_id: string, employee_id: string, leave_type: string, from: number, to: number, days: number, reason: string | null, status: string): LeaveRequest => ({
    id, business_id, employee_id, leave_type, start_on: day(now, from), end_on: day(now, to), days_requested: days, reason, status, response_note: null,
    created_at: new Date(now.getTime() + Math.min(from, -2) * DAY).toISOString(), decided_at: status.startsWith("pending") ? null : new Date(now.getTime() + Math.min(from, -1) * DAY).toISOString(),
  });
  return {
    requests: [
      request("lv-kla-001", shopId, "emp-kla-003", "annual", 9, 13, 5, "Sister's wedding in Mbarara", "pending"),
      request("lv-kla-002", shopId, "emp-kla-004", "sick", -1, 1, 3, null, "approved"),
      request("lv-kla-003", shopId, "emp-kla-001", "annual", -60, -56, 5, "Family visit", "approved"),
      request("lv-kla-004", shopId, "emp-kla-005", "annual", -40, -38, 3, "Harvest at home", "rejected"),
      request("lv-nbo-001", cafeId, "emp-nbo-003", "annual", 20, 21, 2, null, "pending"),
      request("lv-nbo-002", cafeId, "emp-nbo-002", "annual", -30, -26, 5, "Safari with the children", "approved"),
    ],
    policies: [
      policy(shopId, "annual", 21, { carryover_days: 5, carryover_expires_months: 3, pro_rata_joiners: true, counts: "working_days" }),
      policy(shopId, "sick", 30, { requires_approval: false }),
      policy(cafeId, "annual", 21, { carryover_days: 5, pro_rata_joiners: true, approval_flow: "manager_then_owner" }),
      policy(cafeId, "sick", 30, { requires_approval: false }),
    ],
    // both work Monday to Saturday
    calendars: [
      { business_id: shopId, work_days: [0, 1, 2, 3, 4, 5], added: [], removed: [] },
      { business_id: cafeId, work_days: [0, 1, 2, 3, 4, 5], added: [], removed: [] },
    ],
  };
}
