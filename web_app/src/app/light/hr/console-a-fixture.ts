// A small HR workspace for the console's operations and policies tests, with
// days placed around today so the calendar and the coming week show them.
import { addDays, utcDay } from "@web/lib/page-helpers";

export const today = utcDay(new Date());

const person = (id: string, full_name: string, extra: Record<string, unknown> = {}) => ({
  id, full_name, employee_code: `KD00${id.slice(1)}`, role_title: "Cashier", department_id: "d1", department_name: "Shop floor", manager_employee_id: "e1", manager_employee_name: "Sarah Nakato",
  phone: null, email: null, hire_date: "2024-01-02T00:00:00Z", probation_end_at: null, confirmation_status: "confirmed", employment_status: "active",
  offboarding_started_at: null, offboarded_at: null, is_active: true, payment_method: "mobile_money", payment_account_label: "MTN", last_paid_at: null, ...extra,
});

const at = (days: number) => `${addDays(today, days)}T00:00:00Z`;

export function consoleWorkspace(): Record<string, unknown> {
  return {
    summary: { active_employee_count: 3, pending_leave_request_count: 2 },
    settings: { employee_code_prefix: "KD", next_employee_code_preview: "KD004" },
    departments: [{ id: "d1", name: "Shop floor", description: null, is_active: true }, { id: "d2", name: "Stores", description: null, is_active: true }],
    job_roles: [],
    employees: [
      person("e1", "Sarah Nakato", { role_title: "Supervisor", manager_employee_id: null, manager_employee_name: null }),
      person("e2", "Moses Okello"),
      person("e3", "Peter Ssali", { department_id: "d2", department_name: "Stores" }),
    ],
    leave_policies: [],
    leave_balances: [],
    leave_requests: [
      { id: "lv1", employee_id: "e2", employee_name: "Moses Okello", leave_type: "annual", start_on: at(0), end_on: at(2), days_requested: 3, reason: "Wedding", status: "pending", created_at: at(-3) },
      { id: "lv2", employee_id: "e3", employee_name: "Peter Ssali", leave_type: "sick", start_on: at(0), end_on: at(0), days_requested: 1, reason: null, status: "approved", created_at: at(-4) },
      { id: "lv3", employee_id: "e1", employee_name: "Sarah Nakato", leave_type: "annual", start_on: at(0), end_on: at(0), days_requested: 1, reason: null, status: "rejected", created_at: at(-5) },
    ],
    attendance_correction_requests: [],
    shift_swap_requests: [],
    checklist_items: [],
    attendance_records: [{ id: "at1", employee_id: "e1", employee_name: "Sarah Nakato", attendance_date: at(0), status: "present" }],
    shift_schedules: [
      { id: "sh1", employee_id: "e1", employee_name: "Sarah Nakato", department_id: "d1", shift_date: `${addDays(today, 1)}T08:00:00`, shift_label: "Morning", location_label: "Kampala Road", status: "scheduled" },
      { id: "sh2", employee_id: "e3", employee_name: "Peter Ssali", department_id: "d2", shift_date: `${addDays(today, 1)}T08:00:00`, shift_label: "Late", location_label: "Stores yard", status: "scheduled" },
    ],
    location_performance: [
      { location_label: "Kampala Road", scheduled_shift_count: 12, assigned_employee_count: 3, pending_leave_request_count: 1 },
      { location_label: "Stores yard", scheduled_shift_count: 1, assigned_employee_count: 1, pending_leave_request_count: 0 },
    ],
    documents: [],
    document_acknowledgements: [],
    benefit_enrollments: [{ id: "be1", employee_id: "e1", benefit_plan_name: "Medical cover", status: "active" }],
    benefit_plans: [],
    asset_assignments: [],
    performance_reviews: [{ id: "pr1", employee_id: "e2", status: "completed" }],
  };
}
