// The nine kinds of record the import wizard brings in, and how each is shown.

export type ImportType = "products" | "transactions" | "bills" | "invoices" | "customers" | "suppliers" | "employees" | "money_locations" | "credit";

export interface ImportField {
  key: string;
  label: string;
  required?: boolean;
}

export interface ImportSettings {
  title: string;
  description: string;
  fields: ImportField[];
  location: { label: string; hint: string } | null;
  idField: string;
  newLabel: string;
  createLabel: string;
  verb: string;
  done: string;
  templateHeaders: string[];
}

const f = (key: string, label: string, required = false): ImportField => ({ key, label, required });
const FORMATS = "from CSV, Excel (.xlsx) or JSON.";

export const IMPORT_TYPES: Record<ImportType, ImportSettings> = {
  products: {
    title: "Import products & inventory",
    description: "Migrate your catalog from CSV, Excel (.xlsx) or JSON.",
    fields: [f("name", "Product name", true), f("category", "Category"), f("price", "Selling price"), f("cost_price", "Cost price"), f("sku", "SKU"), f("barcode", "Barcode"), f("stock_qty", "Stock quantity")],
    location: { label: "Default stock location", hint: "Imported stock quantities will be added to this location." },
    idField: "product_id", newLabel: "New products", createLabel: "Will create", verb: "created", done: "Done — view catalog",
    templateHeaders: ["Product Name", "Category", "Selling Price", "Cost Price", "SKU", "Barcode", "Stock Qty"],
  },
  transactions: {
    title: "Import transaction history",
    description: `Bring in past income & expenses ${FORMATS}`,
    fields: [f("occurred_at", "Date", true), f("type", "Type (income/expense)"), f("amount", "Amount", true), f("debit", "Debit"), f("credit", "Credit"), f("currency", "Currency"), f("category", "Category"), f("money_location", "Money location"), f("counterparty", "Counterparty"), f("note", "Note")],
    location: { label: "Default money location", hint: "Rows whose money location can't be matched will be recorded against this location." },
    idField: "transaction_id", newLabel: "New transactions", createLabel: "Will record", verb: "recorded", done: "Done — view transactions",
    templateHeaders: ["Date", "Type", "Amount", "Currency", "Category", "Money Location", "Counterparty", "Note"],
  },
  bills: {
    title: "Import supplier bills",
    description: `Bring in outstanding and historical bills ${FORMATS}`,
    fields: [f("bill_number", "Bill number"), f("supplier_name", "Supplier name", true), f("issued_at", "Issue date"), f("due_at", "Due date"), f("category", "Category"), f("total", "Total amount", true), f("currency", "Currency"), f("note", "Note")],
    location: null,
    idField: "bill_id", newLabel: "New bills", createLabel: "Will record", verb: "recorded", done: "Done — view bills",
    templateHeaders: ["Bill Number", "Supplier Name", "Date", "Due Date", "Category", "Total", "Currency", "Note"],
  },
  invoices: {
    title: "Import customer invoices",
    description: `Bring in outstanding and historical invoices ${FORMATS}`,
    fields: [f("customer_name", "Customer name", true), f("issued_at", "Issue date"), f("due_at", "Due date"), f("category", "Category"), f("total", "Total amount", true), f("currency", "Currency"), f("note", "Note")],
    location: null,
    idField: "invoice_id", newLabel: "New invoices", createLabel: "Will record", verb: "recorded", done: "Done — view invoices",
    templateHeaders: ["Customer Name", "Date", "Due Date", "Category", "Total", "Currency", "Note"],
  },
  customers: {
    title: "Import customers",
    description: `Bring in your customer contact list ${FORMATS}`,
    fields: [f("name", "Customer name", true), f("phone", "Phone"), f("email", "Email"), f("address", "Address"), f("notes", "Notes")],
    location: null,
    idField: "customer_id", newLabel: "New customers", createLabel: "Will add", verb: "added", done: "Done — view customers",
    templateHeaders: ["Name", "Phone", "Email", "Address", "Notes"],
  },
  suppliers: {
    title: "Import suppliers",
    description: `Bring in your supplier/vendor contact list ${FORMATS}`,
    fields: [f("name", "Supplier name", true), f("contact_person", "Contact person"), f("phone", "Phone"), f("email", "Email"), f("address", "Address"), f("payment_terms_days", "Payment terms (days)"), f("tax_id", "Tax ID"), f("notes", "Notes")],
    location: null,
    idField: "supplier_id", newLabel: "New suppliers", createLabel: "Will add", verb: "added", done: "Done — view suppliers",
    templateHeaders: ["Name", "Contact Person", "Phone", "Email", "Address", "Payment Terms Days", "Tax ID", "Notes"],
  },
  employees: {
    title: "Import employees",
    description: `Bring in your team ${FORMATS} Salary should be in major currency units (e.g. 1500000 for 1,500,000 UGX).`,
    fields: [f("full_name", "Full name", true), f("phone", "Phone"), f("email", "Email"), f("hire_date", "Hire date"), f("role_title", "Job title"), f("department", "Department"), f("salary", "Salary (major units)"), f("payment_cadence", "Pay cadence"), f("notes", "Notes")],
    location: null,
    idField: "employee_id", newLabel: "New employees", createLabel: "Will add", verb: "added", done: "Done — view HR",
    templateHeaders: ["Full Name", "Phone", "Email", "Hire Date", "Job Title", "Department", "Salary", "Payment Cadence", "Notes"],
  },
  money_locations: {
    title: "Import accounts & opening balances",
    description:
      "Bring in every place money sits — cash boxes, mobile money wallets and bank accounts — with what is in each one today. Do this first: every balance and report is measured against these.",
    fields: [f("label", "Account name", true), f("type", "Type (cash / mobile money / bank)"), f("provider_name", "Provider or bank"), f("currency", "Currency"), f("opening_balance", "Opening balance (major units)")],
    location: null,
    idField: "money_location_id", newLabel: "New accounts", createLabel: "Will add", verb: "added", done: "Done — view locations",
    templateHeaders: ["Account Name", "Type", "Provider", "Currency", "Opening Balance"],
  },
  credit: {
    title: "Import the credit book",
    description:
      "Bring across what each customer already owes you. One row per entry — a credit is goods taken, a payment reduces the balance. Customers that do not exist yet are created for you.",
    fields: [f("customer_name", "Customer", true), f("phone", "Phone"), f("entry_type", "Type (credit / payment)"), f("amount", "Amount (major units)", true), f("currency", "Currency"), f("occurred_at", "Date"), f("description", "Note"), f("reference", "Reference"), f("credit_limit", "Credit limit (optional)")],
    location: null,
    idField: "credit_entry_id", newLabel: "New entries", createLabel: "Will add", verb: "added", done: "Done — view credit book",
    templateHeaders: ["Customer Name", "Phone", "Type", "Amount", "Currency", "Date", "Note", "Credit Limit"],
  },
};

// The review table's columns per type: heading and the staged value's key.
export const REVIEW_COLUMNS: Record<ImportType, Array<[string, string]>> = {
  transactions: [["Date", "occurred_at"], ["Type", "type"], ["Amount", "amount_minor"], ["Category", "category_label"], ["Location", "money_location_label"], ["Counterparty", "counterparty_name"]],
  bills: [["Bill #", "bill_number"], ["Supplier", "supplier_name"], ["Issued", "issued_at"], ["Due", "due_at"], ["Category", "category_label"], ["Total", "total_minor"], ["Note", "note"]],
  invoices: [["Customer", "customer_name"], ["Issued", "issued_at"], ["Due", "due_at"], ["Category", "category_label"], ["Total", "total_minor"], ["Note", "note"]],
  customers: [["Name", "name"], ["Phone", "phone"], ["Email", "email"], ["Address", "address"], ["Notes", "notes"]],
  suppliers: [["Name", "name"], ["Contact person", "contact_person"], ["Phone", "phone"], ["Email", "email"], ["Address", "address"], ["Terms (days)", "payment_terms_days"], ["Tax ID", "tax_id"], ["Notes", "notes"]],
  employees: [["Full name", "full_name"], ["Phone", "phone"], ["Email", "email"], ["Hire date", "hire_date"], ["Job title", "role_title"], ["Department", "department"], ["Salary", "salary_minor"], ["Cadence", "payment_cadence"], ["Notes", "notes"]],
  money_locations: [["Account name", "label"], ["Type", "type"], ["Provider", "provider_name"], ["Currency", "currency"], ["Opening balance", "opening_balance_minor"]],
  credit: [["Customer", "customer_name"], ["Phone", "phone"], ["Type", "entry_type"], ["Amount", "amount_minor"], ["Currency", "currency"], ["Date", "occurred_at"], ["Note", "description"]],
  products: [["Name", "name"], ["Category", "category_label"], ["Price", "price_minor"], ["SKU", "sku"], ["Stock", "stock_qty"]],
};

// Choices of the select cells: shown label and stored value.
export const SELECT_CELLS: Record<string, Array<[string, string]>> = {
  "transactions.type": [["Income", "income"], ["Expense", "expense"]],
  "employees.payment_cadence": [["Monthly", "monthly"], ["Biweekly", "biweekly"], ["Weekly", "weekly"]],
  "credit.entry_type": [["Credit (owes)", "credit"], ["Payment", "payment"], ["Adjustment", "adjustment"]],
  "money_locations.type": [["Cash", "cash"], ["Mobile money", "mobile_money"], ["Bank", "bank"]],
};

export const GUIDES: Partial<Record<ImportType, { steps: string[]; cautions: string[] }>> = {
  products: {
    steps: [
      "Export your current list (from Excel, another POS, or a notebook) with one product per row.",
      "Make sure there's a name column — price, category, SKU, barcode and stock are optional but recommended.",
      "Upload the file. VEK auto-detects columns; correct any mis-matched ones on the mapping step.",
      "On review, resolve new categories (create them or map to existing ones) and fix flagged rows.",
      "Import. Stock quantities land in the location you picked; you can adjust per-item later.",
    ],
    cautions: [
      "Barcodes that show like “6291041500213.0” are an Excel artifact — Auto-clean fixes them.",
      "Duplicate SKUs/barcodes match to existing products, so re-importing updates instead of duplicating.",
      "Prices should be plain numbers in your currency (no “UGX” text inside the cell).",
    ],
  },
  money_locations: {
    steps: [
      "List every place money actually sits: each cash box or till float, each mobile money wallet, and each bank account — one per row.",
      "Give each one the balance that is genuinely there right now. Count the cash and check the wallet; do not round it to look tidy.",
      "Set the type as cash, mobile money, or bank. If you leave it blank, a provider like “MTN” or “Stanbic Bank” is enough to work it out.",
      "Set the currency per row — a USD account stays in USD, and reports convert it for you.",
      "Import this before anything else. Transactions, reconciliation and every report are measured against these balances.",
    ],
    cautions: [
      "One row per real place. A till and a safe are two locations; MTN and Airtel are two wallets. Merging them hides which one is short.",
      "Opening balances are in major units — type 450000 for 450,000 shillings, not the minor-unit figure.",
      "Zero-decimal currencies (UGX, RWF) and 2-decimal ones (USD, KES) are handled per row, so a mixed-currency file is fine.",
      "An overdrawn account imports as 0 — record an overdraft as a liability instead of a negative balance.",
      "Re-running the same file is safe: accounts that already exist are flagged as duplicates and skipped.",
    ],
  },
  invoices: {
    steps: [
      "Export your invoices with one invoice per row: the customer, the dates and the total.",
      "Upload the file and check that the customer name and total columns are matched on the mapping step.",
      "Review new customers and flagged rows, then import. Customers that do not exist yet are added for you.",
    ],
    cautions: ["Totals should be plain numbers in the invoice's currency; leave the currency blank to use your base currency."],
  },
  customers: {
    steps: [
      "Export your contacts with one customer per row; only the name is required.",
      "Upload the file and check the phone and email columns on the mapping step.",
      "Review the rows flagged as duplicates of customers you already have, then import.",
    ],
    cautions: ["Phone numbers with spaces or dashes are fine — Auto-clean tidies them."],
  },
};

// The import button's rule: with the balances read every type opens; without
// them only the types that need no money location.
export function canOpen(type: ImportType, balancesRead: boolean): boolean {
  return balancesRead || type === "products" || type === "customers" || type === "credit";
}
