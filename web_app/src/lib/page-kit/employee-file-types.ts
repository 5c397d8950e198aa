// What the server answers for one person's file.

export interface CompensationItem {
  label: string;
  item_type: "allowance" | "deduction";
  amount_minor: number;
  is_active: boolean;
}

export interface Employee {
  employee_id: string;
  employee_name: string;
  employee_code?: string | null;
  role_title?: string | null;
  job_role_id?: string | null;
  department_id?: string | null;
  department_name?: string | null;
  branch_id?: string | null;
  manager_employee_id?: string | null;
  manager_employee_name?: string | null;
  hire_date?: string | null;
  confirmation_status?: string | null;
  probation_end_at?: string | null;
  is_active: boolean;
  employment_status?: string | null;
  currency?: string | null;
  default_amount_minor?: number | null;
  payment_cadence?: string | null;
  expected_day_of_month?: number | null;
  payment_method?: string | null;
  payment_account_label?: string | null;
  compensation_items?: CompensationItem[] | null;
  notes?: string | null;
  last_paid_at?: string | null;
  pay_basis?: string | null;
  pay_grade_id?: string | null;
  phone?: string | null;
  email?: string | null;
  preboarding_sent_at?: string | null;
  preboarding_done_at?: string | null;
  [personal: string]: unknown;
}

export interface Access {
  status: "active" | "invited" | "suspended" | "revoked";
  invite_phone?: string | null;
  invite_email?: string | null;
  last_login_at?: string | null;
}

export interface ChecklistItem {
  id: string;
  title: string;
  status: string;
  checklist_type?: string | null;
}

export interface Asset {
  id: string;
  asset_label: string;
  asset_type: string;
  serial_number?: string | null;
  issued_on?: string | null;
  returned_on?: string | null;
  due_back_on?: string | null;
  status: string;
}

export interface Credential {
  id: string;
  credential_type: string;
  type_label?: string | null;
  title?: string | null;
  number?: string | null;
  issuer?: string | null;
  state?: string | null;
  days_left?: number | null;
  expires_on?: string | null;
}

export interface CaseRecord {
  id: string;
  kind: string;
  kind_label?: string | null;
  title: string;
  occurred_on: string;
  site_name?: string | null;
  details?: string | null;
  outcome?: string | null;
  status: string;
}

export interface LeaveBalance {
  leave_type: string;
  available_days: number;
  annual_days: number;
  carryover_days: number;
}

export interface LeaveRequest {
  id: string;
  leave_type: string;
  start_on: string;
  end_on: string;
  days_requested: number | null;
  status: string;
}

export interface AttendanceRecord {
  id: string;
  attendance_date: string;
  check_in_at?: string | null;
  check_out_at?: string | null;
  status: string;
}

export interface Shift {
  id: string;
  shift_date: string;
  shift_label?: string | null;
  location_label?: string | null;
  start_at?: string | null;
  end_at?: string | null;
}

export interface DocumentRecord {
  id: string;
  title: string;
  file_name?: string | null;
  document_type: string;
  created_at?: string | null;
  requires_acknowledgement?: boolean;
  acknowledgement_status?: string | null;
}

export interface Review {
  id: string;
  overall_rating?: number | null;
  period_end?: string | null;
  created_at?: string | null;
  strengths?: string | null;
  improvement_areas?: string | null;
}

export interface PayLine {
  run_id: string;
  label: string;
  period_end?: string | null;
  scheduled_for?: string | null;
  currency: string;
  gross_minor: number;
  statutory_minor: number;
  deductions_minor: number;
  net_minor: number;
  paid_at?: string | null;
  line_status?: string | null;
}

export interface Manager {
  employee_id: string;
  employee_name: string;
  role_title?: string | null;
}

export interface CustomField {
  key: string;
  label: string;
  field_type: "text" | "number" | "date" | "choice" | "yes_no";
  options?: string[] | null;
}

export interface EmployeeFile {
  employee: Employee;
  departments?: Array<{ id: string; name: string; is_active?: boolean }>;
  job_roles?: Array<{ id: string; title: string; is_active?: boolean }>;
  branches?: Array<{ id: string; name: string }>;
  managers?: Manager[];
  custom_fields?: CustomField[];
  custom_values?: Record<string, string>;
  direct_reports?: number;
  checklist?: ChecklistItem[];
  access?: Access | null;
  leave?: { year: number; balances: LeaveBalance[]; requests: LeaveRequest[] } | null;
  attendance?: { summary: Record<string, number>; records: AttendanceRecord[] } | null;
  upcoming_shifts?: Shift[];
  documents?: DocumentRecord[];
  assets?: Asset[];
  reviews?: Review[];
  pay?: PayLine[];
  credentials?: Credential[];
  cases?: CaseRecord[];
}

export interface Letter {
  id: string;
  title: string;
  status: string;
  signed_at?: string | null;
  requires_signature?: boolean;
  issued_at?: string | null;
  issued_by_name?: string | null;
  void_reason?: string | null;
}

export interface TemplateChoice {
  ref: string;
  title: string;
  source: "yours" | "built_in";
}

export interface LetterPreview {
  title: string;
  body: string;
  requires_signature: boolean;
  kind?: string | null;
  missing: Array<{ name: string; label: string }>;
}

export interface FinalPayLine {
  key: string;
  label: string;
  kind: string;
  amount_minor: number;
  note: string | null;
}

export interface Separation {
  id: string;
  status: "open" | "completed" | "cancelled";
  kind_label: string;
  last_day: string;
  reason?: string | null;
  notice_given_on?: string | null;
  eligible_for_rehire?: boolean | null;
  final_run_id?: string | null;
  exit_interview?: { reasons: string[]; would_recommend: number | null; liked: string | null; improve: string | null } | null;
}

export interface SeparationAnswer {
  separation: Separation | null;
  kinds: Record<string, string>;
  final_pay: {
    currency: string;
    lines: FinalPayLine[];
    already_paid_this_month: boolean;
    years_of_service: number;
    country_code: string;
    loans_outstanding_minor: number;
  } | null;
  final_pay_saved?: boolean;
  clearance: Array<{ id: string; status: string; title: string }>;
  kit_out: Array<{ id: string; name: string }>;
  access: string | null;
}

// The Job & pay tab's dated changes.
export type ChangeValue = string | number | { id: string; name: string } | null;

export interface EmploymentChange {
  id: string;
  change_label: string;
  change_type: string;
  status: string;
  effective_on: string;
  fields: Array<{ field: string; label: string; before: ChangeValue; after: ChangeValue }>;
  reason?: string | null;
}

export interface ChangesAnswer {
  current: { role_title?: string | null; default_amount_minor?: number | null; currency?: string | null };
  change_types: Array<{ value: string; label: string }>;
  changes: EmploymentChange[];
}

export interface BackPay {
  amount_minor: number;
  currency: string;
  runs: number;
}

export interface PayGrade {
  id: string;
  name: string;
  currency: string;
  min_minor: number;
  max_minor: number;
}
