// What each demo business owes its suppliers: the suppliers it buys from, the
// bills they sent and the bills the server makes again on a schedule. The
// bills list, the bill page, the suppliers page, purchase orders and the
// reports' "what you owe" all read these records.

export interface SupplierRecord {
  id: string;
  business_id: string;
  name: string;
  contact_person: string | null;
  phone: string | null;
  email: string | null;
  tax_id: string | null;
  payment_terms_days: number;
  is_active: boolean;
  created_at: string;
}

export interface BillPayment {
  id: string;
  occurred_at: string;
  amount_minor: number;
  withholding_minor: number;
  note: string | null;
  money_location_id: string | null;
}

export interface BillPaymentSchedule {
  id: string;
  status: string;
  amount_minor: number;
  scheduled_for: string;
  money_location_id: string | null;
  note: string | null;
}

export interface BillLine {
  id: string;
  description: string;
  qty: number;
  unit_price_minor: number;
  category_code: string | null;
  vat_rate_pct: number;
  vat_minor: number;
  total_minor: number;
}

export interface BillRecord {
  id: string;
  business_id: string;
  bill_number: string;
  supplier_id: string | null;
  supplier_name: string;
  supplier_reference: string | null;
  issued_at: string;
  due_at: string;
  // "void" for a cancelled bill.
  status: string;
  // "pending_owner", "pending_second" or "none".
  approval_status: string;
  currency: string;
  total_minor: number;
  subtotal_minor: number;
  vat_minor: number;
  amount_paid_minor: number;
  credited_minor: number;
  withheld_minor: number;
  wht_rate_pct: number | null;
  expense_category_code: string | null;
  note: string | null;
  repeat_id: string | null;
  repeat_period: string | null;
  voided_at: string | null;
  void_reason: string | null;
  payments: BillPayment[];
  payment_schedules: BillPaymentSchedule[];
  lines: BillLine[];
  has_document: boolean;
  document_file_name: string | null;
  approvals: { by: string; at: string }[];
  history: { what: string; by: string; at: string; reason: string | null }[];
  approval_note: string | null;
  created_at: string;
}

export interface BillRepeat {
  id: string;
  business_id: string;
  supplier_id: string | null;
  supplier_name: string;
  status: "active" | "paused";
  currency: string;
  amount_minor: number;
  cadence: "weekly" | "monthly" | "quarterly" | "yearly";
  next_issue_at: string;
  terms_days: number;
  note: string | null;
  last_error: string | null;
  last_bill_id: string | null;
  paused_at: string | null;
  pause_reason: string | null;
  expense_category_code: string | null;
}

export interface BillBook {
  suppliers: SupplierRecord[];
  bills: BillRecord[];
  repeats: BillRepeat[];
}

// What is still owed on a bill: its total less payments, withholding and credits.
export function billBalance(bill: BillRecord): number {
  if (bill.status === "void") return 0;
  return bill.total_minor - bill.amount_paid_minor - bill.withheld_minor - bill.credited_minor;
}

const DAY = 86_400_000;

interface SeedSupplier {
  id: string;
  name: string;
  contact_person: string | null;
  phone: string | null;
  email: string | null;
  terms: number;
}

interface SeedBill {
  id: string;
  number: string;
  supplier: string;
  reference: string | null;
  issuedDaysAgo: number;
  termsDays: number;
  subtotal: number;
  vatRate: number;
  paid: number;
  category: string;
  note: string | null;
  // a bill cancelled with this reason
  voidReason?: string;
}

const SHOP_SUPPLIERS: SeedSupplier[] = [
  { id: "sup-kla-001", name: "Mukwano Industries", contact_person: "Grace Nansubuga", phone: "+256772410221", email: "orders@mukwano.example", terms: 30 },
  { id: "sup-kla-002", name: "Bidco", contact_person: "Ronald Ssali", phone: "+256701556780", email: null, terms: 14 },
  { id: "sup-kla-003", name: "Kakira Sugar depot", contact_person: null, phone: "+256392001122", email: null, terms: 0 },
];

const CAFE_SUPPLIERS: SeedSupplier[] = [
  { id: "sup-nbo-001", name: "Dormans Coffee", contact_person: "Wanjiru Kamau", phone: "+254722300411", email: "accounts@dormans.example", terms: 30 },
  { id: "sup-nbo-002", name: "Brookside", contact_person: "Otieno Odhiambo", phone: "+254733812090", email: null, terms: 7 },
];

// Unpaid figures agree with what the reports showed before bills had a page:
// 380,000 due in 9 days, 210,000 12 days late, 95,000 45 days late.
const SHOP_BILLS: SeedBill[] = [
  { id: "bil-kla-001", number: "BILL-0001", supplier: "sup-kla-001", reference: "MI-55102", issuedDaysAgo: 21, termsDays: 30, subtotal: 322_034, vatRate: 18, paid: 0, category: "stock", note: "Soap and cooking oil" },
  { id: "bil-kla-002", number: "BILL-0002", supplier: "sup-kla-002", reference: "BD-8841", issuedDaysAgo: 26, termsDays: 14, subtotal: 210_000, vatRate: 0, paid: 0, category: "stock", note: null },
  { id: "bil-kla-003", number: "BILL-0003", supplier: "sup-kla-003", reference: null, issuedDaysAgo: 45, termsDays: 0, subtotal: 95_000, vatRate: 0, paid: 0, category: "stock", note: "Sugar, 2 bags" },
  { id: "bil-kla-004", number: "BILL-0004", supplier: "sup-kla-001", reference: "MI-54870", issuedDaysAgo: 60, termsDays: 30, subtotal: 150_000, vatRate: 0, paid: 150_000, category: "stock", note: null },
  { id: "bil-kla-005", number: "BILL-0005", supplier: "sup-kla-002", reference: "BD-8790", issuedDaysAgo: 40, termsDays: 14, subtotal: 64_000, vatRate: 0, paid: 0, category: "stock", note: "Entered twice", voidReason: "Same as BD-8841" },
];

const CAFE_BILLS: SeedBill[] = [
  { id: "bil-nbo-001", number: "BILL-0001", supplier: "sup-nbo-001", reference: "DC-2210", issuedDaysAgo: 50, termsDays: 30, subtotal: 1_450_000, vatRate: 0, paid: 0, category: "stock", note: "Beans, 20 kg" },
  { id: "bil-nbo-002", number: "BILL-0002", supplier: "sup-nbo-002", reference: null, issuedDaysAgo: 2, termsDays: 7, subtotal: 360_000, vatRate: 0, paid: 0, category: "stock", note: "Milk for the month" },
];

function supplierRecord(business_id: string, s: SeedSupplier, now: Date): SupplierRecord {
  return {
    id: s.id, business_id, name: s.name, contact_person: s.contact_person, phone: s.phone, email: s.email,
    tax_id: null, payment_terms_days: s.terms, is_active: true,
    created_at: new Date(now.getTime() - 200 * DAY).toISOString(),
  };
}

function billRecord(business_id: string, currency: string, b: SeedBill, suppliers: SeedSupplier[], now: Date): BillRecord {
  const supplier = suppliers.find((s) => s.id === b.supplier)!;
  const issued = new Date(now.getTime() - b.issuedDaysAgo * DAY);
  const due = new Date(issued.getTime() + b.termsDays * DAY);
  const vat = Math.round((b.subtotal * b.vatRate) / 100);
  const total = b.subtotal + vat;
  const payments: BillPayment[] = b.paid > 0
    ? [{ id: `${b.id}-pay-1`, occurred_at: new Date(due.getTime() - 3 * DAY).toISOString(), amount_minor: b.paid, withholding_minor: 0, note: null, money_location_id: null }]
    : [];
  return {
    id: b.id, business_id, bill_number: b.number, supplier_id: supplier.id, supplier_name: supplier.name,
    supplier_reference: b.reference, issued_at: issued.toISOString(), due_at: due.toISOString(),
    status: b.voidReason ? "void" : b.paid >= total ? "paid" : "unpaid", approval_status: "none", currency,
    total_minor: total, subtotal_minor: b.subtotal, vat_minor: vat, amount_paid_minor: b.paid,
    credited_minor: 0, withheld_minor: 0, wht_rate_pct: null, expense_category_code: b.category, note: b.note,
    repeat_id: null, repeat_period: null, voided_at: b.voidReason ? new Date(issued.getTime() + 2 * DAY).toISOString() : null,
    void_reason: b.voidReason ?? null, payments, payment_schedules: [],
    lines: [], has_document: false, document_file_name: null, approvals: [],
    history: [{ what: "Recorded", by: "Owner", at: issued.toISOString(), reason: null }],
    approval_note: null, created_at: issued.toISOString(),
  };
}

export function seedBills(shop: string, cafe: string, now: Date): BillBook {
  return {
    suppliers: [
      ...SHOP_SUPPLIERS.map((s) => supplierRecord(shop, s, now)),
      ...CAFE_SUPPLIERS.map((s) => supplierRecord(cafe, s, now)),
    ],
    bills: [
      ...SHOP_BILLS.map((b) => billRecord(shop, "UGX", b, SHOP_SUPPLIERS, now)),
      ...CAFE_BILLS.map((b) => billRecord(cafe, "KES", b, CAFE_SUPPLIERS, now)),
    ],
    repeats: [
      {
        id: "rep-kla-001", business_id: shop, supplier_id: "sup-kla-002", supplier_name: "Bidco", status: "active",
        currency: "UGX", amount_minor: 120_000, cadence: "monthly",
        next_issue_at: new Date(now.getTime() + 12 * DAY).toISOString(), terms_days: 14, note: "Cooking oil, standing order",
        last_error: null, last_bill_id: null, paused_at: null, pause_reason: null, expense_category_code: "stock",
      },
      {
        id: "rep-nbo-001", business_id: cafe, supplier_id: null, supplier_name: "Safaricom Home Fibre", status: "paused",
        currency: "KES", amount_minor: 499_900, cadence: "monthly",
        next_issue_at: new Date(now.getTime() + 5 * DAY).toISOString(), terms_days: 0, note: "Internet",
        last_error: null, last_bill_id: null, paused_at: new Date(now.getTime() - 10 * DAY).toISOString(),
        pause_reason: "Moved to another provider", expense_category_code: "utilities",
      },
    ],
  };
}

export interface UnpaidBill {
  id: string;
  supplier_name: string;
  currency: string;
  // What is still owed.
  amount_minor: number;
  due_at: string;
}

// The bills of a business that still have something to pay, as the reports read them.
export function unpaidBills(book: BillBook, businessId: string): UnpaidBill[] {
  return book.bills
    .filter((b) => b.business_id === businessId && billBalance(b) > 0)
    .map((b) => ({ id: b.id, supplier_name: b.supplier_name, currency: b.currency, amount_minor: billBalance(b), due_at: b.due_at }));
}
