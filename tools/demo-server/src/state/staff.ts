// The people on the books of the caller's business, and the answer shape every
// people page lists them in.
import { notFound, type Context } from "../http.js";
import type { Employee, StaffBook } from "../seed-staff.js";
import type { Business } from "../state.js";
import { activeBusiness } from "../routes/common.js";

export function staffOf(ctx: Context): { business: Business; book: StaffBook; people: Employee[] } {
  const business = activeBusiness(ctx);
  const book = ctx.state.staff;
  return { business, book, people: book.employees.filter((e) => e.business_id === business.id) };
}

export function findEmployee(ctx: Context, id: string | undefined): Employee {
  const { people } = staffOf(ctx);
  const e = people.find((x) => x.id === id);
  if (!e) throw notFound("Employee");
  return e;
}

export function employeeAnswer(book: StaffBook, e: Employee) {
  const dept = book.departments.find((d) => d.id === e.department_id);
  const manager = book.employees.find((m) => m.id === e.manager_employee_id);
  return {
    employee_id: e.id,
    employee_name: e.full_name,
    employee_code: e.employee_code,
    role_title: e.role_title,
    job_role_id: e.job_role_id,
    department_id: e.department_id,
    department_name: dept?.name ?? null,
    manager_employee_id: e.manager_employee_id,
    manager_employee_name: manager?.full_name ?? null,
    phone: e.phone,
    email: e.email,
    national_id: e.national_id,
    nssf_number: e.nssf_number,
    tin: e.tin,
    mobile_money_number: e.mobile_money_number,
    hire_date: e.hire_date,
    default_amount_minor: e.default_amount_minor,
    currency: e.currency,
    payment_cadence: e.payment_cadence,
    confirmation_status: e.confirmation_status,
    is_active: e.is_active,
    employment_status: e.employment_status,
    branch_id: e.branch_id,
    last_paid_at: e.last_paid_at,
  };
}
