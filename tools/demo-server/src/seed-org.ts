// Who can sign in to the staff app of each demo business, with which modules,
// kept beside the staff records (seed-staff.ts) by employee id. Also the
// module catalogue and the access levels (presets) the server offers.

export type AccessStatus = "none" | "active" | "pending_invite" | "suspended" | "revoked";

export interface StaffAccess {
  employee_id: string;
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
  access: StaffAccess[];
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

export const noAccess = (employee_id: string): StaffAccess => ({
  employee_id, status: "none", sign_in_email: null, sign_in_phone: null, never_signed_in: true, last_login_at: null, invited_at: null,
  devices_signed_in: 0, grants: {}, has_account: false, account_exclusive: true,
});

export function seedOrg(shop: string, cafe: string, now: Date): OrgBook {
  const ago = (hours: number) => new Date(now.getTime() - hours * 3_600_000).toISOString();
  const record = (id: string, access: Partial<StaffAccess>): StaffAccess => ({ ...noAccess(id), ...access });
  const active = (hours: number, devices: number, grants: Record<string, string[]>, email: string | null, phone: string | null): Partial<StaffAccess> => ({
    status: "active", sign_in_email: email, sign_in_phone: phone, never_signed_in: false, last_login_at: ago(hours), invited_at: ago(24 * 40),
    devices_signed_in: devices, grants, has_account: true,
  });
  const self = PRESETS[0]!.grants;
  return {
    access: [
      record("emp-kla-001", active(3, 2, PRESETS[1]!.grants, "sarah.nakato@gmail.com", "+256 772 410 201")),
      record("emp-kla-002", active(20, 1, PRESETS[2]!.grants, null, "+256 701 552 310")),
      record("emp-kla-003", { status: "pending_invite", sign_in_email: "ruth.namubiru@gmail.com", invited_at: ago(50), has_account: true, grants: { ...self } }),
      record("emp-kla-005", { ...active(24 * 9, 0, { ...self, inventory: ["update", "view"] }, "joan.atim@kirekaduka.ug", null), account_exclusive: false }),
      record("emp-kla-007", { status: "suspended", sign_in_phone: "+256 757 330 128", never_signed_in: false, last_login_at: ago(24 * 30), has_account: true, grants: PRESETS[2]!.grants }),
      record("emp-nbo-001", active(5, 1, PRESETS[1]!.grants, "wanjiku@kahawacorner.co.ke", "+254 712 880 331")),
      record("emp-nbo-002", { status: "pending_invite", sign_in_phone: "+254 722 145 600", invited_at: ago(30), has_account: true, grants: { ...self } }),
      record("emp-nbo-003", active(48, 1, PRESETS[2]!.grants, null, "+254 733 902 118")),
      record("emp-nbo-005", { status: "revoked", sign_in_phone: "+254 745 618 237", never_signed_in: false, last_login_at: ago(24 * 60), has_account: true }),
    ],
    reminders: { [shop]: { ...DEFAULT_REMINDERS }, [cafe]: { ...DEFAULT_REMINDERS, shift_reminder_minutes: 30, document_reminders: false } },
  };
}
