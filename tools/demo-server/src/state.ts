import type { CategoryRecord, TransactionRecord } from "./seed-money.js";
import type { ClassRecord } from "./seed-classes.js";

// The demo's in-memory records. Amounts are integer minor units of the
// business's currency; identifiers are strings.
import type { CreditEntry } from "./seed-credit.js";

export interface User {
  id: string;
  email: string;
  password: string;
  display_name: string;
  phone_number: string | null;
  // Business ids the user belongs to, with the role in each.
  memberships: Record<string, string>;
  active_business_id: string | null;
}

export interface Business {
  id: string;
  name: string;
  business_type: string;
  country_code: string;
  base_currency: string;
  timezone: string;
  modules: string[];
  cash_rounding_minor: number;
  receipt_prefix: string;
  // Fiscal data goes with each sale (Uganda's receipting system).
  fiscal: boolean;
}

export interface LocationStock {
  location: string;
  qty: number;
  reserved_qty: number;
}

export interface Product {
  id: string;
  business_id: string;
  name: string;
  category_name: string | null;
  price_minor: number;
  currency: string;
  sku: string | null;
  barcode: string | null;
  unit_label: string | null;
  unit: string;
  unit_scale: number;
  track_stock: boolean;
  // Stock in the product's quantity steps (thousandths for a 1000 scale).
  stock_qty: number;
  is_active: boolean;
  // The products page's fields (seed-stock.ts fills them for the seed).
  kind?: "goods" | "service";
  cost_price_minor?: number | null;
  reorder_at?: number;
  track_batches?: boolean;
  efris_commodity_code?: string | null;
  efris_tax_category?: string | null;
  efris_unit_of_measure?: string | null;
  image_version?: number | null;
}

export interface Customer {
  id: string;
  business_id: string;
  name: string;
  phone: string | null;
  credit_balance_minor: number;
  credit_limit_minor: number | null;
  is_active: boolean;
}

export interface MoneyLocation {
  id: string;
  business_id: string;
  type: string;
  label: string;
  currency: string;
  balance_minor: number;
  // Absent: no provider named, and the location is in use.
  provider_name?: string | null;
  is_active?: boolean;
  // The branch whose till or drawer this is; none belongs to the whole business.
  branch_id?: string | null;
}

export interface SaleLine {
  product_id: string | null;
  name: string;
  qty: number;
  unit_price_minor: number;
  line_total_minor: number;
  line_note: string | null;
}

export interface Sale {
  transaction_id: string;
  business_id: string;
  receipt_number: string;
  client_ref: string | null;
  occurred_at: string;
  currency: string;
  customer_id: string | null;
  customer_name: string | null;
  money_location_id: string;
  on_account: boolean;
  payments: Array<{ money_location_id: string; amount_minor: number }>;
  lines: SaleLine[];
  total_minor: number;
  rounding_minor: number;
  shift_id: string | null;
  operator: string;
  fiscal: Record<string, string> | null;
  returned_at: string | null;
  return_reason: string | null;
}

export interface CashMovement {
  id: string;
  kind: "payout" | "drop" | "cash_in";
  reason: string | null;
  amount_minor: number;
  transaction_id: string;
  occurred_at: string;
}

export interface Shift {
  id: string;
  business_id: string;
  money_location_id: string;
  currency: string;
  opened_at: string;
  opened_by: string;
  opening_float_minor: number;
  closed_at: string | null;
  counted_cash_minor: number | null;
  variance_minor: number | null;
  variance_reason: string | null;
  // Expected cash frozen at close.
  closed_expected_cash_minor: number | null;
  cash_movements: CashMovement[];
}

export interface Proposal {
  id: string;
  status: "pending" | "confirming" | "confirmed" | "dismissed" | "undone";
  title: string;
  lines: Array<{ label: string; value: string }>;
  warning: string | null;
  result_detail: string | null;
  target_path: string | null;
  can_confirm: boolean;
  can_undo: boolean;
  // What confirming records: money out of a location.
  entry: { money_location_id: string; amount_minor: number; note: string };
}

export interface Conversation {
  id: string;
  user_id: string;
  business_id: string;
  title: string;
  updated_at: string;
  turns: Array<{ role: "user"; text: string } | { role: "assistant"; answer: unknown }>;
}

export interface ManualEntry {
  id: string;
  business_id: string;
  money_location_id: string;
  amount_minor: number;
  note: string;
  occurred_at: string;
}

export interface InvoiceLineRecord {
  id: string;
  name: string;
  description: string | null;
  qty: number;
  unit_price_minor: number;
  line_total_minor: number;
  line_kind: "goods" | "tax";
}

export interface InvoicePaymentRecord {
  id: string;
  occurred_at: string;
  note: string | null;
  currency: string;
  amount_minor: number;
  money_location_id: string;
}

export interface Invoice {
  id: string;
  business_id: string;
  invoice_number: string;
  customer_id: string | null;
  customer_name: string;
  currency: string;
  issued_at: string;
  due_at: string | null;
  note: string | null;
  // Kept: draft, void; the others follow from payments and the due date.
  state: "draft" | "issued" | "void";
  void_reason: string | null;
  lines: InvoiceLineRecord[];
  payments: InvoicePaymentRecord[];
  reminders_sent: number;
}

export interface IssuedReceipt {
  id: string;
  business_id: string;
  number: string;
  kind: "till" | "invoices" | "other";
  status: "issued" | "voided" | "replaced";
  is_fiscal: boolean;
  customer_name: string | null;
  customer_phone: string | null;
  customer_email: string | null;
  notes: string | null;
  currency: string;
  total_minor: number;
  issued_at: string;
  invoice_id: string | null;
  invoice_number: string | null;
  source_label: string;
  transaction_id: string;
  void_reason: string | null;
  money_location_id: string;
  operator_name: string;
  lines: Array<{ name: string; qty: number; unit_price_minor: number | null; product_id: string | null }>;
  template_id: string;
  share_token: string | null;
  replaced_by_id: string | null;
  replaces_id: string | null;
  history: Array<{ what: string; by: string | null; at: string; reason: string | null }>;
}

// Money in that no receipt covers yet.
export interface MoneyIn {
  transaction_id: string;
  business_id: string;
  counterparty_name: string | null;
  note: string | null;
  money_location_id: string;
  occurred_at: string;
  currency: string;
  amount_minor: number;
}

export interface StagedImportRow {
  row_index: number;
  normalized: Record<string, unknown>;
  action: "create_new" | "update_existing" | "skip" | "skip_duplicate";
  issues: Array<{ field: string; level: string; message: string }>;
  category_match: { status: string; matched_name: string | null; matched_category_id: string | null } | null;
}

export interface ImportJobRecord {
  id: string;
  business_id: string;
  import_type: string;
  filename: string;
  headers: string[];
  rows: string[][];
  column_map: Record<string, number | null>;
  default_money_location_id: string | null;
  staged: StagedImportRow[];
  status: "uploaded" | "reconciled" | "completed" | "completed_with_errors";
  created_at: string;
  created_count: number;
  updated_count: number;
  skipped_count: number;
  error_count: number;
  result_rows: Array<Record<string, unknown>>;
}

export interface DemoState {
  users: User[];
  businesses: Business[];
  products: Product[];
  stock: import("./seed-stock.js").StockBook;
  customers: Customer[];
  customerContacts: import("./seed-customers.js").CustomerContact[];
  locations: MoneyLocation[];
  sales: Sale[];
  shifts: Shift[];
  conversations: Conversation[];
  proposals: Map<string, Proposal>;
  manualEntries: ManualEntry[];
  invoices: Invoice[];
  receipts: IssuedReceipt[];
  moneyIn: MoneyIn[];
  importJobs: ImportJobRecord[];
  transactions: TransactionRecord[];
  categories: CategoryRecord[];
  classes: ClassRecord[];
  creditEntries: CreditEntry[];
  affiliates: import("./seed-affiliate.js").AffiliatePartner[];
  reconciliation: import("./seed-reconciliation.js").ReconciliationState;
  installments: import("./seed-installments.js").InstallmentBook;
  reports: import("./seed-reports.js").ReportsBook;
  efris: import("./seed-efris.js").EfrisLink[];
  tax: import("./seed-tax.js").TaxBook;
  exports: import("./seed-exports.js").ExportBook;
  documents: import("./seed-documents.js").DocumentBook;
  external: import("./seed-external.js").ExternalBook;
  collaboration: import("./seed-collaboration.js").CollaborationBook;
  collab: import("./seed-collab-settings.js").CollabBook[];
  staff: import("./seed-staff.js").StaffBook;
  peopleToday: import("./seed-people-today.js").PeopleToday;
  leave: import("./seed-leave.js").LeaveBook;
  time: import("./seed-time.js").TimeBook;
  rota: import("./seed-rota.js").RotaBook;
  org: import("./seed-org.js").OrgBook;
  employeeFiles: import("./seed-employee-file.js").EmployeeFileBook;
  employeeJob: import("./seed-employee-job.js").EmployeeJobBook;
  staffRecords: import("./seed-staff-records.js").StaffRecordBook;
  sites: import("./seed-sites.js").SiteBook;
  bills: import("./seed-bills.js").BillBook;
  fleetHistory: import("./seed-fleet.js").FleetHistory;
  assets: import("./seed-assets.js").AssetRecord[];
  settings: import("./seed-settings.js").SettingsBook;
  productSetup: import("./seed-product-setup.js").ProductSetup;
  transfers: import("./seed-stock-transfers.js").TransferBook;
  hiring: import("./seed-hiring.js").HiringBook;
  hrConsole: import("./state/hr-console.js").HrConsoleBook;
  hiringMessages: import("./state/hiring-messages.js").HiringMessagesBook;
  candidateHiring: import("./state/candidate-hiring.js").CandidateHiringBook;
  billPage: import("./seed-bill-page.js").BillPageBook;
  purchaseOrders: import("./seed-purchase-orders.js").PurchaseOrderBook;
  payroll: import("./seed-payroll.js").PayrollBook;
  recycleBin: import("./seed-recycle-bin.js").RecycleBin;
  businessProfiles: import("./seed-business-profile.js").BusinessProfileBook;
  planSettings: import("./seed-plan-settings.js").PlanSettingsBook;
  tillSettings: import("./seed-till-settings.js").TillSettingsBook;
  // Counters behind receipt numbers and ids.
  counters: Record<string, number>;
  // The clock of the demo, so tests can fix it.
  now: () => Date;
}

export function nextNumber(state: DemoState, counter: string): number {
  const n = (state.counters[counter] ?? 0) + 1;
  state.counters[counter] = n;
  return n;
}

export function nextId(state: DemoState, prefix: string): string {
  return `${prefix}-${String(nextNumber(state, prefix)).padStart(4, "0")}`;
}

export function nowText(state: DemoState): string {
  return state.now().toISOString();
}

// A shift just opened: nothing counted, moved or closed yet.
export function newShift(
  open: Pick<Shift, "id" | "business_id" | "money_location_id" | "currency" | "opened_at" | "opened_by" | "opening_float_minor">,
): Shift {
  return {
    ...open,
    closed_at: null,
    counted_cash_minor: null,
    variance_minor: null,
    variance_reason: null,
    closed_expected_cash_minor: null,
    cash_movements: [],
  };
}

export function businessOf(state: DemoState, id: string): Business | undefined {
  return state.businesses.find((b) => b.id === id);
}

export function locationOf(state: DemoState, businessId: string, id: string): MoneyLocation | undefined {
  return state.locations.find((l) => l.business_id === businessId && l.id === id);
}

export function activeShift(state: DemoState, businessId: string): Shift | undefined {
  return state.shifts.find((s) => s.business_id === businessId && s.closed_at === null);
}
