// Staff of each demo business as the org chart and the staff-app access pages
// see them: departments, job roles, who reports to whom, and who can sign in
// to the staff app with which modules. Also the module catalogue and the
// access levels (presets) the server offers.

export interface OrgDepartment {
  id: string;
  business_id: string;
  name: string;
  description: string | null;
}

export interface OrgRole {
  id: string;
  business_id: string;
  title: string;
  description: string | null;
}

export type AccessStatus = "none" | "active" | "pending_invite" | "suspended" | "revoked";

export interface OrgPerson {
  id: string;
  business_id: string;
  name: string;
  code: string;
  role_title: string | null;
  department_id: string | null;
  job_role_id: string | null;
  manager_employee_id: string | null;
  phone: string | null;
  email: string | null;
  // Staff-app access.
  status: AccessStatus;
  sign_in_email: string | null;
  sign_in_phone: string | null;
  never_signed_in: boolean;
  last_login_at: string | null;
  invited_at: string | null;
  devices_signed_in: number;
  grants: Record<string, string[]>;
  has_account: boolean;
  account_exclusive: boolean;
}

export interface ReminderSettings {
  shift_reminders: boolean;
  shift_reminder_minutes: number;
  document_reminders: boolean;
}

export interface OrgBook {
  departments: OrgDepartment[];
  roles: OrgRole[];
  people: OrgPerson[];
  reminders: Record<string, ReminderSettings>;
}

export interface ModuleCatalogEntry {
  module_key: string;
  label: string;
  detail: string;
  group: "self" | "office";
  actions: Array<{ value: string; label: string }>;
}

const v = { value: "view", label: "View" };
export const MODULES: ModuleCatalogEntry[] = [
  { module_key: "hr_self_service", label: "Staff Companion", detail: "Their own shifts, leave, documents and contacts.", group: "self", actions: [v] },
  { module_key: "payroll_self_service", label: "Payslips", detail: "Their own payslips.", group: "self", actions: [v] },
  {
    module_key: "team_management",
    label: "Supervisor Team",
    detail: "The people who report to them.",
    group: "self",
    actions: [v, { value: "approve_leave", label: "Approve leave" }, { value: "manage_shifts", label: "Manage shifts" }],
  },
  { module_key: "pos", label: "The Till (POS)", detail: "Selling at the counter.", group: "office", actions: [v, { value: "sell", label: "Sell" }, { value: "manage", label: "Manage the till" }] },
  { module_key: "products", label: "Products", detail: "The catalogue and prices.", group: "office", actions: [v, { value: "update", label: "Update" }] },
  { module_key: "inventory", label: "Stock", detail: "Stock on hand and movements.", group: "office", actions: [v, { value: "update", label: "Update" }] },
  {
    module_key: "money",
    label: "Money",
    detail: "Money in and out, and the accounts.",
    group: "office",
    actions: [v, { value: "record", label: "Record" }, { value: "fix", label: "Fix entries" }],
  },
  { module_key: "sales", label: "Invoices", detail: "Invoices and customers.", group: "office", actions: [v, { value: "create", label: "Create" }, { value: "void", label: "Void" }] },
  { module_key: "purchases", label: "Bills", detail: "Supplier bills and orders.", group: "office", actions: [v, { value: "record", label: "Record" }, { value: "pay", label: "Pay" }] },
  { module_key: "reports", label: "Reports", detail: "The business's reports.", group: "office", actions: [v] },
  { module_key: "hr_admin", label: "Human resources", detail: "Everyone's staff records.", group: "office", actions: [v, { value: "manage", label: "Manage" }] },
  { module_key: "payroll_admin", label: "Payroll", detail: "Everyone's pay.", group: "office", actions: [v, { value: "prepare", label: "Prepare" }, { value: "pay", label: "Pay" }] },
];

export interface Preset {
  value: string;
  label: string;
  detail: string;
  grants: Record<string, string[]>;
}

const SELF = { hr_self_service: ["view"], payroll_self_service: ["view"] };
export const PRESETS: Preset[] = [
  { value: "self_service", label: "Self-Service", detail: "Their own shifts, leave and payslips.", grants: { ...SELF } },
  { value: "supervisor", label: "Supervisor", detail: "Self-service, and runs a team.", grants: { ...SELF, team_management: ["approve_leave", "manage_shifts", "view"] } },
  { value: "cashier", label: "Cashier", detail: "Self-service, and sells at the till.", grants: { ...SELF, pos: ["sell", "view"] } },
  {
    value: "store_manager",
    label: "Store manager",
    detail: "The till, products and stock.",
    grants: { ...SELF, pos: ["manage", "sell", "view"], products: ["update", "view"], inventory: ["update", "view"] },
  },
  {
    value: "bookkeeper",
    label: "Bookkeeper",
    detail: "Records money, invoices and bills; reads reports.",
    grants: { ...SELF, money: ["record", "view"], sales: ["create", "view"], purchases: ["record", "view"], reports: ["view"] },
  },
];

// Each module's actions without blanks or repeats, sorted, with "view" added
// to any module that has an action; modules without actions go.
export function normalGrants(grants: Record<string, readonly string[]>): Record<string, string[]> {
  const out: Record<string, string[]> = {};
  for (const key of Object.keys(grants).sort()) {
    const actions = new Set((grants[key] ?? []).map((a) => a.trim()).filter((a) => a !== ""));
    if (actions.size === 0) continue;
    actions.add("view");
    out[key] = [...actions].sort();
  }
  return out;
}

export function presetOf(grants: Record<string, readonly string[]>): string {
  const mine = JSON.stringify(normalGrants(grants));
  return PRESETS.find((p) => JSON.stringify(normalGrants(p.grants)) === mine)?.value ?? "custom";
}

export const DEFAULT_REMINDERS: ReminderSettings = { shift_reminders: true, shift_reminder_minutes: 60, document_reminders: true };

type Seed = [id: string, name: string, code: string, role: string | null, dept: string | null, manager: string | null, phone: string | null, email: string | null, access: Partial<OrgPerson>];

export function seedOrg(shop: string, cafe: string, now: Date): OrgBook {
  const ago = (hours: number) => new Date(now.getTime() - hours * 3_600_000).toISOString();
  const person = (business_id: string, [id, name, code, role, dept, manager, phone, email, access]: Seed): OrgPerson => ({
    id, business_id, name, code, role_title: role, department_id: dept, job_role_id: role ? `role-${business_id === shop ? "kla" : "nbo"}-${role.toLowerCase().replace(/\W+/g, "-")}` : null,
    manager_employee_id: manager, phone, email,
    status: "none", sign_in_email: null, sign_in_phone: null, never_signed_in: true, last_login_at: null, invited_at: null,
    devices_signed_in: 0, grants: {}, has_account: false, account_exclusive: true, ...access,
  });
  const active = (hours: number, devices: number, grants: Record<string, string[]>, email: string | null, phone: string | null): Partial<OrgPerson> => ({
    status: "active", sign_in_email: email, sign_in_phone: phone, never_signed_in: false, last_login_at: ago(hours), invited_at: ago(24 * 40),
    devices_signed_in: devices, grants, has_account: true,
  });
  const self = PRESETS[0]!.grants;
  const shopPeople: Seed[] = [
    ["emp-kla-001", "Grace Namubiru", "KD-001", "Supervisor", "dep-kla-floor", null, "+256 772 410 221", "grace@kampaladuka.ug", active(3, 2, PRESETS[1]!.grants, "grace@kampaladuka.ug", "+256 772 410 221")],
    ["emp-kla-002", "Brian Ssekandi", "KD-002", "Cashier", "dep-kla-floor", "emp-kla-001", "+256 701 332 904", null, active(20, 1, PRESETS[2]!.grants, null, "+256 701 332 904")],
    ["emp-kla-003", "Aisha Nakato", "KD-003", "Cashier", "dep-kla-floor", "emp-kla-001", "+256 783 119 450", "aisha.nakato@gmail.com", { status: "pending_invite", sign_in_email: "aisha.nakato@gmail.com", invited_at: ago(50), has_account: true, grants: { ...self } }],
    ["emp-kla-004", "Joseph Okello", "KD-004", "Driver", "dep-kla-deliveries", null, "+256 752 600 118", null, {}],
    ["emp-kla-005", "Ruth Achieng", "KD-005", "Storekeeper", "dep-kla-store", null, null, "ruth.a@kampaladuka.ug", { ...active(24 * 9, 0, { ...self, inventory: ["update", "view"] }, "ruth.a@kampaladuka.ug", null), account_exclusive: false }],
    ["emp-kla-006", "Peter Mugisha", "KD-006", null, null, null, null, null, {}],
    ["emp-kla-007", "Sarah Atim", "KD-007", "Cashier", "dep-kla-floor", "emp-kla-001", "+256 774 502 330", null, { status: "suspended", sign_in_phone: "+256 774 502 330", never_signed_in: false, last_login_at: ago(24 * 30), has_account: true, grants: PRESETS[2]!.grants }],
  ];
  const cafePeople: Seed[] = [
    ["emp-nbo-001", "Wanjiru Kamau", "NC-001", "Head chef", "dep-nbo-kitchen", null, "+254 712 880 431", "wanjiru@nairobicafe.co.ke", active(5, 1, PRESETS[1]!.grants, "wanjiru@nairobicafe.co.ke", "+254 712 880 431")],
    ["emp-nbo-002", "Otieno Ouma", "NC-002", "Cook", "dep-nbo-kitchen", "emp-nbo-001", "+254 722 105 667", null, { status: "pending_invite", sign_in_phone: "+254 722 105 667", invited_at: ago(30), has_account: true, grants: { ...self } }],
    ["emp-nbo-003", "Faith Wambui", "NC-003", "Waiter", "dep-nbo-floor", null, "+254 733 402 118", "faith.w@gmail.com", active(48, 1, PRESETS[2]!.grants, "faith.w@gmail.com", null)],
    ["emp-nbo-004", "Kevin Mutua", "NC-004", "Waiter", "dep-nbo-floor", null, null, null, {}],
    ["emp-nbo-005", "Mercy Njeri", "NC-005", "Barista", null, null, "+254 701 220 984", null, { status: "revoked", sign_in_phone: "+254 701 220 984", never_signed_in: false, last_login_at: ago(24 * 60), has_account: true }],
  ];
  const dep = (business_id: string, id: string, name: string, description: string | null): OrgDepartment => ({ id, business_id, name, description });
  const role = (business_id: string, title: string, description: string | null): OrgRole => ({
    id: `role-${business_id === shop ? "kla" : "nbo"}-${title.toLowerCase().replace(/\W+/g, "-")}`, business_id, title, description,
  });
  return {
    departments: [
      dep(shop, "dep-kla-floor", "Shop floor", "The counter and the shelves"),
      dep(shop, "dep-kla-store", "Store", "Goods in, stock counts"),
      dep(shop, "dep-kla-deliveries", "Deliveries", null),
      dep(cafe, "dep-nbo-kitchen", "Kitchen", "Cooking and the pass"),
      dep(cafe, "dep-nbo-floor", "Front of house", null),
    ],
    roles: [
      role(shop, "Supervisor", "Runs the shop floor"),
      role(shop, "Cashier", null),
      role(shop, "Driver", "Deliveries by motorbike"),
      role(shop, "Storekeeper", null),
      role(cafe, "Head chef", null),
      role(cafe, "Cook", null),
      role(cafe, "Waiter", null),
      role(cafe, "Barista", null),
    ],
    people: [...shopPeople.map((s) => person(shop, s)), ...cafePeople.map((s) => person(cafe, s))],
    reminders: { [shop]: { ...DEFAULT_REMINDERS }, [cafe]: { ...DEFAULT_REMINDERS, shift_reminder_minutes: 30, document_reminders: false } },
  };
}
