// The access page's own words, and the modules it knows: short label, where
// each opens, and a hint per action.

export interface KnownModule {
  short: string;
  opens: string;
  path: string;
  hints: Record<string, string>;
}

export const MODULES: Record<string, KnownModule> = {
  hr_self_service: {
    short: "Staff Companion",
    opens: "Opens /employee",
    path: "/employee",
    hints: { view: "Clock in/out, view shifts & post orders, request leave or swaps, sign documents, and update emergency contacts." },
  },
  payroll_self_service: {
    short: "Payslips",
    opens: "Opens /employee (Pay)",
    path: "/employee",
    hints: { view: "See approved payslips, itemized earnings & statutory deductions, and print or download PDF/CSV payslips." },
  },
  team_management: {
    short: "Supervisor Team",
    opens: "Opens /employee/team",
    path: "/employee/team",
    hints: {
      view: "View direct reports, daily team attendance, and upcoming team shifts.",
      approve_leave: "Approve or turn down leave requests from direct reports with a response note.",
      manage_shifts: "Assign team shifts and approve or turn down shift swaps and attendance corrections.",
    },
  },
  pos: {
    short: "The Till (POS)",
    opens: "Opens /light/sell",
    path: "/light/sell",
    hints: {
      view: "Open the Point of Sale counter and view items and prices.",
      sell: "Ring up sales, record customer payments, and issue receipts.",
      manage: "Open and close till shifts, run cash-up, and void or refund sales.",
    },
  },
  products: {
    short: "Products",
    opens: "Opens /light/products",
    path: "/light/products",
    hints: {
      view: "Browse the product catalogue, selling prices, categories, and units.",
      update: "Create and edit products, update selling prices, and manage categories & units.",
    },
  },
  inventory: {
    short: "Stock",
    opens: "Opens /light/products",
    path: "/light/products",
    hints: {
      view: "View current stock on hand, low-stock alerts, and stock movement history.",
      update: "Record stock intake (purchases received), stock counts, and wastage/adjustments.",
    },
  },
  money: {
    short: "Money",
    opens: "Opens /light/money",
    path: "/light/money",
    hints: {
      view: "See every entry, receipt and how much is in each money account.",
      record: "Record money in and out, move money between accounts, and issue receipts.",
      fix: "Edit, split, void and reverse entries that are already in the books.",
    },
  },
  sales: {
    short: "Invoices",
    opens: "Opens /light/invoices",
    path: "/light/invoices",
    hints: {
      view: "See invoices, customers and what each customer owes.",
      create: "Create and send invoices, add customers, and record what customers pay.",
      void: "Void or delete invoices and customer credit entries.",
    },
  },
  purchases: {
    short: "Bills",
    opens: "Opens /light/bills",
    path: "/light/bills",
    hints: {
      view: "See supplier bills, suppliers and purchase orders.",
      record: "Record bills, add suppliers and raise purchase orders. You still approve bills.",
      pay: "Pay bills you have approved, and schedule payments.",
    },
  },
  reports: {
    short: "Reports",
    opens: "Opens /light/reports",
    path: "/light/reports",
    hints: { view: "Read profit & loss, the balance sheet, cash flow, the dashboard and account balances." },
  },
  hr_admin: {
    short: "Human resources",
    opens: "Opens /light/people",
    path: "/light/people",
    hints: {
      view: "See everyone's staff records, leave, attendance and rosters.",
      manage: "Add and edit staff, approve leave, run rosters, sites, licences, cases and recruitment.",
    },
  },
  payroll_admin: {
    short: "Payroll",
    opens: "Opens /light/payroll",
    path: "/light/payroll",
    hints: {
      view: "See everyone's pay details and pay runs.",
      prepare: "Set pay, add overtime, deductions and loans, and prepare pay runs. You still approve each run.",
      pay: "Pay pay runs you have approved.",
    },
  },
};

// A module the page has no entry for shows its key and opens the staff app.
export const shortLabel = (key: string) => MODULES[key]?.short ?? key;
export const moduleOpens = (key: string) => MODULES[key]?.opens ?? null;
export const modulePath = (key: string) => MODULES[key]?.path ?? "/employee";
export const actionHint = (key: string, action: string) => MODULES[key]?.hints[action] ?? null;

export const ACCESS = {
  title: "Access & Permissions",
  emptyDetail: "Who can sign in to the staff app, and what they can do there.",
  companionLink: "Open Staff Companion (/employee)",
  hubLink: "Supervisor Hub (/employee/team)",
  loadWhat: "staff access",
  search: "Name, staff number, role, phone or email",
  chooseAll: "Choose everybody shown",
  footnote:
    "Switching somebody on uses the email or phone on their record and sends their login details. Nobody is ever sent a password. Switching off works on their next tap.",
  noPeopleHint: "Add your staff on the People sheet first.",
  columns: ["Person", "Can sign in", "Signs in with", "Last in", "Access level & modules", "Manage"] as const,
  noContact: "No email or phone",
  edit: "Edit →",
  switchOn: "Switch on",
  permissions: "Permissions",
  actions: "Actions",
  custom: "Custom",
  customLong: "Custom permissions",
  loading: "Loading…",
} as const;

export const CARDS = {
  canSignIn: { title: "Can sign in", note: "Active or invited staff" },
  waiting: { title: "Not signed in yet", note: "Resend login link or SMS" },
  presets: { title: "Role Presets & Modules", note: "Configure staff capabilities" },
  off: { title: "Switched off", note: "Suspended or removed" },
} as const;

export const EMPTY = {
  waiting: "Everybody invited has signed in",
  off: "Nobody is switched off",
  none: "Nobody matches",
} as const;

export const SIGN_IN_FORM = {
  title: (name: string) => `How does ${name} sign in?`,
  detail: "Their record has no email or phone. Give one (a phone is enough — they sign in with a texted code).",
  phone: "Phone",
  email: "Email",
  send: "Switch on and send",
  cancel: "Cancel",
};

export const PERSON_ACTIONS = {
  send: ["Send login details", "Link to choose a password, or a text."],
  reset: ["Reset login", "Forgot password, lost phone."],
  signOut: ["Sign out of every device", "They can sign in again."],
  permissions: ["Permissions & Role", "Choose preset or customize modules."],
  remove: ["Remove access", "Records stay."],
  shared: (name: string) =>
    `${name} also uses VEK outside this business, so only they can reset their password (Forgot password on the sign-in page). Switching access off still works at once.`,
} as const;

export const BULK = {
  level: "Access level",
  on: "Switch on",
  preset: "Set level",
  send: "Send login details",
  off: "Switch off",
  clear: "Clear",
} as const;

export const PERMS = {
  noPeopleTitle: "No staff records yet",
  noPeopleBody: "Add your staff on the People page first, then switch on their access and choose what they can do.",
  whose: "Whose permissions",
  whoseDetail: "Choose a staff member to view or adjust what they can access",
  pickerLabel: "Find a person",
  cannotTitle: (name: string) => `${name} cannot sign in yet`,
  cannotBody: "Switch their access on first to send their sign-in link and configure what modules they can use.",
  switchAccessOn: "Switch access on",
  reset: "Reset changes",
  saveNow: "Save permissions now",
  save: "Save permissions",
  discard: "Discard changes",
  step1: "Step 1 · Role presets",
  step1Detail: "Start from a standard role preset, or click Apply & Save",
  saved: "Saved",
  selected: "Selected",
  loaded: "✓ Loaded in editor",
  select: "Select preset",
  currentSaved: "Current saved level",
  applySave: "Apply & Save",
  step2: "Step 2 · Module permissions & capabilities",
  enableAll: "Enable all modules",
  selfOnly: "Reset to Self-Service only",
  office: "The back office",
  on: "On",
  off: "Off",
  noneOn: "Leave at least one permission on, or switch their access off on the Everyone tab instead.",
  previewDetail: "Unlocked workspaces & screens in VEK",
  open: "Open →",
  staffApp: "Staff app",
  noModules: "No modules selected yet.",
} as const;

export const REMINDERS = {
  title: "Email reminders to staff",
  detail: "Sent to the email they sign in with (or the one on their record). Nobody who is switched off gets them. Text messages are planned for later.",
  shift: "Before each shift — where, when, and the post orders,",
  before: "before it starts",
  documents: "Documents to read and sign — when added, and once more three days later if still unsigned",
  minutesLabel: "How long before",
  saved: "Saved.",
  failed: "That did not save.",
} as const;
