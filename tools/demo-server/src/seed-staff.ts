// The demo's staff: departments, job roles, branches and the people on the
// books of both businesses. Pages over people (the staff sheet, a person's
// file, the org chart, access) read these records; their own records sit in
// their own modules, keyed by employee id.

export interface Department {
  id: string;
  business_id: string;
  name: string;
  description: string | null;
  is_active: boolean;
}

export interface JobRole {
  id: string;
  business_id: string;
  title: string;
  description: string | null;
  is_active: boolean;
}

export interface Branch {
  id: string;
  business_id: string;
  name: string;
  // Shown on receipts and reports where the name will not fit.
  code: string | null;
  phone: string | null;
  address: string | null;
  // The branch everything that names none defaults to; one per business.
  is_primary: boolean;
  is_active: boolean;
}

export type PaymentCadence = "monthly" | "biweekly" | "weekly";
export type Standing = "probation" | "confirmed" | "extended" | "terminated";
// "offboarding" while an exit is under way; "terminated" once they have left.
export type EmploymentStatus = "active" | "offboarding" | "terminated";

export interface Employee {
  id: string;
  business_id: string;
  full_name: string;
  employee_code: string | null;
  job_role_id: string | null;
  role_title: string | null;
  department_id: string | null;
  manager_employee_id: string | null;
  phone: string | null;
  email: string | null;
  national_id: string | null;
  nssf_number: string | null;
  tin: string | null;
  mobile_money_number: string | null;
  // ISO instant, or null when not known.
  hire_date: string | null;
  date_of_birth: string | null;
  default_amount_minor: number | null;
  currency: string;
  payment_cadence: PaymentCadence;
  confirmation_status: Standing;
  probation_end_date: string | null;
  is_active: boolean;
  employment_status: EmploymentStatus;
  branch_id: string | null;
  last_paid_at: string | null;
}

export interface StaffBook {
  departments: Department[];
  jobRoles: JobRole[];
  branches: Branch[];
  employees: Employee[];
}

const DAY = 86_400_000;
const dayAt = (now: Date, daysAgo: number) => `${new Date(now.getTime() - daysAgo * DAY).toISOString().slice(0, 10)}T00:00:00Z`;

// [id, name, code, role id, department id, manager id, phone, pay, standing, status, started days ago, extra]
type Row = [
  id: string,
  name: string,
  code: string | null,
  role: string | null,
  dept: string | null,
  manager: string | null,
  phone: string | null,
  pay: number | null,
  standing: Standing,
  status: EmploymentStatus,
  startedDaysAgo: number | null,
  extra?: Partial<Employee>,
];

function people(businessId: string, currency: string, branch: string, roles: JobRole[], now: Date, rows: Row[]): Employee[] {
  return rows.map(([id, name, code, role, dept, manager, phone, pay, standing, status, started, extra]) => ({
    id,
    business_id: businessId,
    full_name: name,
    employee_code: code,
    job_role_id: role,
    role_title: roles.find((r) => r.id === role)?.title ?? null,
    department_id: dept,
    manager_employee_id: manager,
    phone,
    email: null,
    national_id: null,
    nssf_number: null,
    tin: null,
    mobile_money_number: phone,
    hire_date: started === null ? null : dayAt(now, started),
    date_of_birth: null,
    default_amount_minor: pay,
    currency,
    payment_cadence: "monthly",
    confirmation_status: standing,
    probation_end_date: standing === "probation" && started !== null ? dayAt(now, started - 90) : null,
    is_active: status !== "terminated",
    employment_status: status,
    branch_id: branch,
    last_paid_at: status === "terminated" || (started !== null && started < 30) ? null : dayAt(now, 17),
    ...extra,
  }));
}

const dept = (business_id: string, id: string, name: string, description: string | null, is_active = true): Department => ({ id, business_id, name, description, is_active });
const role = (business_id: string, id: string, title: string, description: string | null, is_active = true): JobRole => ({ id, business_id, title, description, is_active });

// Generated people added to the shop, for measuring a large staff sheet.
export function generatedStaff(businessId: string, n: number, now: Date): Employee[] {
  const FIRST = ["Grace", "John", "Amina", "Kato", "Sarah", "Moses", "Ruth", "Peter", "Joan", "Brian"];
  const LAST = ["Nakato", "Okello", "Achieng", "Mugisha", "Namubiru", "Ssali", "Atim", "Wasswa", "Auma", "Kizza"];
  const depts = ["dep-kla-floor", "dep-kla-stores", "dep-kla-office", null];
  const roles: Array<[string, string]> = [["rol-kla-assistant", "Shop assistant"], ["rol-kla-cashier", "Cashier"], ["rol-kla-storekeeper", "Storekeeper"]];
  return Array.from({ length: n }, (_, i): Employee => {
    const [roleId, title] = roles[i % roles.length]!;
    return {
      id: `emp-bench-${i}`,
      business_id: businessId,
      full_name: `${FIRST[i % 10]} ${LAST[Math.floor(i / 10) % 10]} ${i}`,
      employee_code: `B${String(i).padStart(5, "0")}`,
      job_role_id: roleId,
      role_title: title,
      department_id: depts[i % depts.length] ?? null,
      manager_employee_id: null,
      phone: `+256 772 ${String(100000 + i).slice(-6)}`,
      email: null,
      national_id: null,
      nssf_number: null,
      tin: null,
      mobile_money_number: null,
      hire_date: dayAt(now, 30 + (i % 900)),
      date_of_birth: null,
      default_amount_minor: 300_000 + (i % 40) * 10_000,
      currency: "UGX",
      payment_cadence: "monthly",
      confirmation_status: i % 9 === 0 ? "probation" : "confirmed",
      probation_end_date: null,
      is_active: true,
      employment_status: "active",
      branch_id: "brn-kla-main",
      last_paid_at: dayAt(now, 17),
    };
  });
}

function branch(businessId: string, id: string, name: string, code: string | null, address: string | null, primary: boolean): Branch {
  return { id, business_id: businessId, name, code, phone: null, address, is_primary: primary, is_active: true };
}

export function seedStaff(shopId: string, cafeId: string, now: Date, extraShopStaff = 0): StaffBook {
  const departments = [
    dept(shopId, "dep-kla-floor", "Shop floor", "Serving customers and keeping the shelves full."),
    dept(shopId, "dep-kla-stores", "Stores", "Deliveries, the store room and stock counts."),
    dept(shopId, "dep-kla-office", "Office", "Books, banking and suppliers."),
    dept(shopId, "dep-kla-delivery", "Deliveries", "Boda deliveries to regular customers.", false),
    dept(cafeId, "dep-nbo-kitchen", "Kitchen", "Cooking and baking."),
    dept(cafeId, "dep-nbo-service", "Service", "The counter, the floor and the coffee machine."),
    dept(cafeId, "dep-nbo-mgmt", "Management", null),
  ];
  const jobRoles = [
    role(shopId, "rol-kla-supervisor", "Supervisor", "Runs the shop floor and opens and closes the till."),
    role(shopId, "rol-kla-assistant", "Shop assistant", "Serves customers and stacks shelves."),
    role(shopId, "rol-kla-cashier", "Cashier", "Takes money at the till."),
    role(shopId, "rol-kla-storekeeper", "Storekeeper", "Receives deliveries and keeps the store room."),
    role(shopId, "rol-kla-bookkeeper", "Bookkeeper", "Keeps the books and pays suppliers."),
    role(shopId, "rol-kla-askari", "Askari", "Night watch.", false),
    role(cafeId, "rol-nbo-manager", "Café manager", "Runs the café."),
    role(cafeId, "rol-nbo-barista", "Barista", "Makes the coffee."),
    role(cafeId, "rol-nbo-cook", "Cook", "Breakfast and lunch."),
    role(cafeId, "rol-nbo-waiter", "Waiter", "Takes orders and serves the tables."),
  ];
  const branches: Branch[] = [
    branch(shopId, "brn-kla-main", "Kireka shop", "KRK", "Kireka, Kamuli Road", true),
    branch(shopId, "brn-kla-ntinda", "Ntinda shop", "NTD", "Ntinda, Kiwatule Road", false),
    { ...branch(shopId, "brn-kla-bweyo", "Bweyogerere kiosk", "BWY", null, false), is_active: false },
    branch(cafeId, "brn-nbo-main", "Kilimani café", "KLM", "Argwings Kodhek Road", true),
  ];
  const shopRoles = jobRoles.filter((r) => r.business_id === shopId);
  const cafeRoles = jobRoles.filter((r) => r.business_id === cafeId);
  const shop = people(shopId, "UGX", "brn-kla-main", shopRoles, now, [
    ["emp-kla-001", "Sarah Nakato", "KD001", "rol-kla-supervisor", "dep-kla-floor", null, "+256 772 410 201", 900_000, "confirmed", "active", 1100,
      { email: "sarah.nakato@gmail.com", national_id: "CF85012345ABCD", nssf_number: "NS10234567", tin: "1002345678" }],
    ["emp-kla-002", "Moses Okello", "KD002", "rol-kla-assistant", "dep-kla-floor", "emp-kla-001", "+256 701 552 310", 450_000, "confirmed", "active", 640,
      { date_of_birth: `1996-${new Date(now.getTime() + 3 * DAY).toISOString().slice(5, 10)}` }],
    ["emp-kla-003", "Ruth Namubiru", "KD003", "rol-kla-cashier", "dep-kla-floor", "emp-kla-001", "+256 753 118 904", 500_000, "confirmed", "active", 420,
      { national_id: "CF92034567EFGH" }],
    ["emp-kla-004", "Peter Ssali", "KD004", "rol-kla-storekeeper", "dep-kla-stores", "emp-kla-001", "+256 782 660 417", 480_000, "confirmed", "active", 800],
    ["emp-kla-005", "Joan Atim", "KD005", "rol-kla-bookkeeper", "dep-kla-office", null, "+256 776 903 552", 750_000, "confirmed", "active", 560,
      { email: "joan.atim@kirekaduka.ug" }],
    ["emp-kla-006", "Brian Wasswa", "KD006", "rol-kla-assistant", "dep-kla-floor", "emp-kla-001", "+256 704 221 986", 400_000, "probation", "active", 40,
      { branch_id: "brn-kla-ntinda" }],
    ["emp-kla-007", "Amina Auma", "KD007", "rol-kla-assistant", null, null, "+256 757 330 128", 380_000, "confirmed", "offboarding", 300],
    ["emp-kla-008", "Kato Kizza", "KD008", "rol-kla-askari", "dep-kla-delivery", null, "+256 789 014 663", 350_000, "terminated", "terminated", 700,
      { is_active: false }],
  ]);
  const cafe = people(cafeId, "KES", "brn-nbo-main", cafeRoles, now, [
    ["emp-nbo-001", "Wanjiku Kamau", "KC01", "rol-nbo-manager", "dep-nbo-mgmt", null, "+254 712 880 331", 6_500_000, "confirmed", "active", 900,
      { email: "wanjiku@kahawacorner.co.ke", national_id: "28765432", nssf_number: "2034567891", tin: "A012345678Z" }],
    ["emp-nbo-002", "Otieno Ochieng", "KC02", "rol-nbo-barista", "dep-nbo-service", "emp-nbo-001", "+254 722 145 600", 3_200_000, "confirmed", "active", 500],
    ["emp-nbo-003", "Achieng Atieno", "KC03", "rol-nbo-cook", "dep-nbo-kitchen", "emp-nbo-001", "+254 733 902 118", 3_000_000, "confirmed", "active", 350],
    ["emp-nbo-004", "Mwangi Njoroge", "KC04", "rol-nbo-waiter", "dep-nbo-service", "emp-nbo-002", "+254 701 774 052", 2_200_000, "probation", "active", 20],
    ["emp-nbo-005", "Fatuma Hassan", "KC05", "rol-nbo-waiter", "dep-nbo-service", "emp-nbo-002", "+254 745 618 237", 2_200_000, "confirmed", "active", 260],
  ]);
  return { departments, jobRoles, branches, employees: [...shop, ...cafe, ...generatedStaff(shopId, extraShopStaff, now)] };
}

// The tills and drawers each business's main branch sells through.
export function attachSeedTills<T extends { id: string; branch_id?: string | null }>(locations: T[]): T[] {
  const tills: Record<string, string> = { "loc-kla-cash": "brn-kla-main", "loc-kla-momo": "brn-kla-main", "loc-nbo-cash": "brn-nbo-main", "loc-nbo-mpesa": "brn-nbo-main" };
  return locations.map((l) => ({ ...l, branch_id: tills[l.id] ?? null }));
}
