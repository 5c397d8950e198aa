// The business pages' navigation groups, some pages offered only in certain
// countries, and the pages every sidebar keeps. The shell's launcher and the
// sidebar settings page both read it.

export interface NavItem {
  href: string;
  label: string;
  icon: string;
  countries?: readonly string[]; // shown only for these country codes
}

export interface NavGroup {
  group: string;
  items: readonly NavItem[];
}

export const NAV_GROUPS: readonly NavGroup[] = [
  {
    group: "Every day",
    items: [
      { href: "/light", label: "Home", icon: "home" },
      { href: "/light/brief", label: "Today's brief", icon: "brief" },
      { href: "/light/sell", label: "Sell", icon: "till" },
      { href: "/light/invoices", label: "Invoices", icon: "invoices" },
      { href: "/light/receipts", label: "Receipts", icon: "receipts" },
      { href: "/light/money", label: "Transactions", icon: "money" },
      { href: "/light/bills", label: "Bills", icon: "bills" },
      { href: "/light/purchase-orders", label: "Purchases", icon: "purchases" },
      { href: "/light/collaboration", label: "Team", icon: "team" },
      { href: "/light/payroll", label: "Pay staff", icon: "payroll" },
    ],
  },
  {
    group: "What you have",
    items: [
      { href: "/light/products", label: "Products", icon: "products" },
      { href: "/light/customers", label: "Customers", icon: "customers" },
      { href: "/light/suppliers", label: "Suppliers", icon: "suppliers" },
      { href: "/light/assets", label: "Assets", icon: "assets" },
      { href: "/light/locations", label: "Locations", icon: "locations" },
      { href: "/light/people", label: "People", icon: "people" },
      { href: "/light/documents", label: "Documents", icon: "documents" },
    ],
  },
  {
    group: "The books",
    items: [
      { href: "/light/ledger", label: "Ledger", icon: "ledger" },
      { href: "/light/balances", label: "Balances", icon: "balances" },
      { href: "/light/reconciliation", label: "Reconcile", icon: "reconcile" },
      { href: "/light/credit", label: "Credit book", icon: "credit" },
      { href: "/light/installments", label: "Installments", icon: "installments" },
    ],
  },
  {
    group: "How it is going",
    items: [
      { href: "/light/reports", label: "Reports", icon: "reports" },
      { href: "/light/classes", label: "Classes", icon: "classes" },
      { href: "/light/tax", label: "Tax", icon: "tax" },
      { href: "/light/export", label: "Export", icon: "export" },
      { href: "/light/recycle-bin", label: "Recycle bin", icon: "recycle-bin" },
    ],
  },
  {
    group: "Set up once",
    items: [
      { href: "/light/migration", label: "Move from QuickBooks", icon: "migration" },
      { href: "/light/efris", label: "EFRIS", icon: "efris", countries: ["UG"] },
      { href: "/light/settings", label: "Settings", icon: "settings" },
    ],
  },
];

export const ALWAYS_IN_SIDEBAR: readonly string[] = ["/light", "/light/brief", "/light/settings"];
