// The demo's starting data: one owner with a Kampala shop (UGX, cash rounded
// to 50) and a Nairobi café (KES), their catalogs, customers, money locations
// and an open shift at the shop.
import { seedClasses, tagSeededEntries } from "./seed-classes.js";
import { seedOrg } from "./seed-org.js";
import { seedCreditEntries } from "./seed-credit.js";
import { seedAffiliates } from "./seed-affiliate.js";
import { seedCollabBooks } from "./seed-collab-settings.js";
import { seedCustomerContacts } from "./seed-customers.js";
import { seedInvoices, seedMoneyIn } from "./seed-invoices.js";
import { markSessionsReconciled, seedReconciliation } from "./seed-reconciliation.js";
import { seedShowcase } from "./seed-showcase.js";
import { prepareJob } from "./state/exports.js";
import { businessTransactions, isListed } from "./state/money-register.js";
import { seedInstallments } from "./seed-installments.js";
import { seedReports } from "./seed-reports.js";
import { seedBills } from "./seed-bills.js";
import { seedFleetHistory } from "./seed-fleet.js";
import { seedAssets } from "./seed-assets.js";
import { emptySettingsBook } from "./seed-settings.js";
import { seedTillSettings } from "./seed-till-settings.js";
import { seedBillPage } from "./seed-bill-page.js";
import { seedPurchaseOrders } from "./seed-purchase-orders.js";
import { seedStock } from "./seed-stock.js";
import { seedBusinessProfiles } from "./seed-business-profile.js";
import { seedPlanSettings } from "./seed-plan-settings.js";
import { seedEfris } from "./seed-efris.js";
import { seedTax } from "./seed-tax.js";
import { emptyExportBook, seedExports } from "./seed-exports.js";
import { seedDocuments } from "./seed-documents.js";
import { seedExternal } from "./seed-external.js";
import { seedCollaboration } from "./seed-collaboration.js";
import { attachSeedTills, seedStaff } from "./seed-staff.js";
import { seedHiring } from "./seed-hiring.js";
import { seedHrConsole } from "./state/hr-console.js";
import { seedHiringMessages } from "./state/hiring-messages.js";
import { seedCandidateHiring } from "./state/candidate-hiring.js";
import { emptyPayrollBook, seedPayroll } from "./seed-payroll.js";
import { emptyRecycleBin, seedRecycleBin } from "./seed-recycle-bin.js";
import { seedPeopleToday } from "./seed-people-today.js";
import { seedEmployeeFiles } from "./seed-employee-file.js";
import { seedStaffRecords } from "./seed-staff-records.js";
import { seedEmployeeJob } from "./seed-employee-job.js";
import { seedProductSetup } from "./seed-product-setup.js";
import { seedStockTransfers } from "./seed-stock-transfers.js";
import { seedRota } from "./seed-rota.js";
import { seedSites } from "./seed-sites.js";
import { seedLeave } from "./seed-leave.js";
import { seedTime } from "./seed-time.js";
import { moneyLocationsExtra, seedCategories, seedTransactions } from "./seed-money.js";
import { newShift, type Business, type Customer, type DemoState, type MoneyLocation, type Product, type User } from "./state.js";

export interface SeedOptions {
  email?: string;
  password?: string;
  // The demo clock; the shift opens two hours before it.
  now?: () => Date;
  // The owner's business at the first sign-in; none by default, so the user picks one.
  activeBusiness?: string | null;
  // Generated products added to the shop's catalog, for measuring a large till.
  extraProducts?: number;
  // The shop also keeps a dollar account (off by default: the till lists every account as a tender).
  dollarAccount?: boolean;
  // Every state a newcomer should reach under `scripts/run` (seed-showcase.ts); off for the tests.
  showcase?: boolean;
  // Generated tasks and comments on the shop, for measuring the collaboration page.
  collaborationLoad?: import("./seed-collaboration.js").CollaborationLoad;
  // Generated people added to the shop's staff, for measuring a large staff sheet.
  extraStaff?: number;
}

export const DEMO_EMAIL = "owner@demo.vek.test";
export const DEMO_PASSWORD = "sell-all-day";

export const SHOP_ID = "biz-kampala-duka";
export const CAFE_ID = "biz-nairobi-cafe";

// EAN-13 with its check digit, from the twelve digits before it.
export function ean13(first12: string): string {
  let sum = 0;
  for (let i = 0; i < 12; i++) sum += Number(first12[i]) * (i % 2 === 0 ? 1 : 3);
  return first12 + String((10 - (sum % 10)) % 10);
}

type Row = [
  name: string,
  category: string,
  price: number,
  stock: number | null,
  unitLabel: string | null,
  extra?: Partial<Product>,
];

const SHOP_ROWS: Row[] = [
  ["Sugar, Kakira (loose)", "Groceries", 4800, 45_500, "per kg", { unit: "kg", unit_scale: 1000 }],
  ["Rice, Super (loose)", "Groceries", 5200, 62_000, "per kg", { unit: "kg", unit_scale: 1000 }],
  ["Posho, maize flour 2kg", "Groceries", 6500, 30, "2kg bag"],
  ["Beans, Nambale 1kg", "Groceries", 5500, 24, "1kg pack"],
  ["Salt, Kensalt 1kg", "Groceries", 2000, 40, "1kg pack"],
  ["Cooking oil, Mukwano 1L", "Groceries", 8500, 18, "1L bottle"],
  ["Cooking oil, Fortune 3L", "Groceries", 24000, 7, "3L jerrycan"],
  ["Blue Band 500g", "Groceries", 9000, 2, "500g tub"],
  ["Tea leaves, Kericho Gold 250g", "Groceries", 6000, 15, "250g pack"],
  ["Milk, Fresh Dairy 500ml", "Groceries", 2000, 36, "500ml packet"],
  ["Eggs, tray of 30", "Groceries", 13500, 9, "tray"],
  ["Bread, Hot Loaf 500g", "Bakery", 4500, 14, "loaf"],
  ["Chapati", "Bakery", 1000, null, "piece"],
  ["Mandazi", "Bakery", 500, null, "piece"],
  ["Rolex (chapati and eggs)", "Bakery", 3000, null, "piece"],
  ["Soda, Coca-Cola 500ml", "Drinks", 2000, 48, "bottle"],
  ["Soda, Fanta Orange 500ml", "Drinks", 2000, 30, "bottle"],
  ["Water, Rwenzori 500ml", "Drinks", 1000, 60, "bottle"],
  ["Water, Rwenzori 1.5L", "Drinks", 2500, 20, "bottle"],
  ["Juice, Minute Maid 400ml", "Drinks", 3000, 12, "bottle"],
  ["Energy drink, Rockboom 500ml", "Drinks", 2500, 24, "bottle"],
  ["Soap, Geisha 175g", "Personal care", 3500, 20, "bar"],
  ["Toothpaste, Colgate 100ml", "Personal care", 5000, 11, "tube"],
  ["Vaseline 100ml", "Personal care", 6000, 8, "jar"],
  ["Sanitary pads, Always", "Personal care", 5500, 10, "pack"],
  ["Bar soap, Mukwano 1kg", "Household", 7000, 16, "bar"],
  ["Omo washing powder 1kg", "Household", 9500, 13, "1kg bag"],
  ["Jik bleach 750ml", "Household", 5000, 9, "bottle"],
  ["Matches, Kasuku (10 boxes)", "Household", 1500, 25, "pack"],
  ["Candles, pack of 6", "Household", 3000, 14, "pack"],
  ["Paraffin", "Household", 5000, null, "per litre"],
  ["Charcoal, small sack", "Household", 15000, 6, "sack"],
  ["Toilet paper, Nice & Lovely 10", "Household", 12000, 5, "pack"],
  ["Exercise book, 96 pages", "Stationery", 1500, 50, "book"],
  ["Pen, Bic blue", "Stationery", 500, 80, "pen"],
  ["Airtime, MTN 5,000", "Airtime", 5000, null, "voucher"],
  ["Airtime, Airtel 2,000", "Airtime", 2000, null, "voucher"],
  ["Phone charging", "Services", 500, null, "charge"],
  ["Matooke bunch (old stock)", "Groceries", 25000, 0, "bunch", { is_active: false }],
];

const CAFE_ROWS: Row[] = [
  ["Espresso", "Hot drinks", 18000, null, "cup"],
  ["Cappuccino", "Hot drinks", 25000, null, "cup"],
  ["Café latte", "Hot drinks", 28000, null, "cup"],
  ["Kenyan tea (chai)", "Hot drinks", 12000, null, "cup"],
  ["Dawa (ginger, lemon, honey)", "Hot drinks", 20000, null, "cup"],
  ["Hot chocolate", "Hot drinks", 26000, null, "cup"],
  ["Iced latte", "Cold drinks", 32000, null, "glass"],
  ["Passion juice, fresh", "Cold drinks", 22000, null, "glass"],
  ["Water, Keringet 500ml", "Cold drinks", 8000, 40, "bottle"],
  ["Soda, Stoney Tangawizi 350ml", "Cold drinks", 10000, 3, "bottle"],
  ["Samosa, beef", "Food", 8000, null, "piece"],
  ["Samosa, vegetable", "Food", 7000, null, "piece"],
  ["Chicken wrap", "Food", 55000, null, "plate"],
  ["Beef burger and chips", "Food", 85000, null, "plate"],
  ["Pilau with kachumbari", "Food", 65000, null, "plate"],
  ["Mandazi (2 pieces)", "Bakery", 6000, null, "plate"],
  ["Banana bread slice", "Bakery", 15000, 12, "slice"],
  ["Croissant", "Bakery", 18000, 10, "piece"],
  ["Coffee beans, house roast", "Retail", 180000, 8_250, "per kg", { unit: "kg", unit_scale: 1000 }],
  ["Mug, Kahawa Corner", "Retail", 95000, 6, "mug"],
];

function products(businessId: string, prefix: string, currency: string, ean: string, rows: Row[]): Product[] {
  return rows.map(([name, category, price, stock, unitLabel, extra], i) => {
    const n = String(i + 1).padStart(3, "0");
    return {
      id: `${prefix}-${n}`,
      business_id: businessId,
      name,
      category_name: category,
      price_minor: price,
      currency,
      sku: `${prefix.toUpperCase()}-${n}`,
      barcode: ean13(`${ean}${String(i + 1).padStart(12 - ean.length, "0")}`),
      unit_label: unitLabel,
      unit: "each",
      unit_scale: 1,
      track_stock: stock !== null,
      stock_qty: stock ?? 0,
      is_active: true,
      ...extra,
    };
  });
}

const WORDS = ["Sugar", "Rice", "Soap", "Tea", "Juice", "Flour", "Salt", "Biscuits", "Candles", "Matches", "Pens", "Nails"];
const KINDS = ["small", "large", "family", "pack", "tin", "box", "bottle", "sachet"];

// `count` shop products named "<word> <kind> <n>", each with its own SKU and
// barcode (prefix 616009, apart from the seeded ones).
export function generatedProducts(count: number): Product[] {
  const out: Product[] = [];
  for (let i = 0; i < count; i++) {
    const n = String(i + 1).padStart(5, "0");
    out.push({
      id: `kla-gen-${n}`,
      business_id: SHOP_ID,
      name: `${WORDS[i % WORDS.length]} ${KINDS[Math.floor(i / WORDS.length) % KINDS.length]} ${n}`,
      category_name: `Aisle ${(i % 20) + 1}`,
      price_minor: 500 + (i % 200) * 100,
      currency: "UGX",
      sku: `KLA-GEN-${n}`,
      barcode: ean13(`616009${String(i + 1).padStart(6, "0")}`),
      unit_label: "piece",
      unit: "each",
      unit_scale: 1,
      track_stock: true,
      stock_qty: 1000,
      is_active: true,
    });
  }
  return out;
}

function customer(businessId: string, id: string, name: string, phone: string, owes: number, limit: number | null): Customer {
  return { id, business_id: businessId, name, phone, credit_balance_minor: owes, credit_limit_minor: limit, is_active: true };
}

function location(businessId: string, id: string, type: string, label: string, currency: string, balance: number): MoneyLocation {
  return { id, business_id: businessId, type, label, currency, balance_minor: balance };
}

export function seedState(opts: SeedOptions = {}): DemoState {
  const now = opts.now ?? (() => new Date());
  const owner: User = {
    id: "usr-demo-owner",
    email: opts.email ?? DEMO_EMAIL,
    password: opts.password ?? DEMO_PASSWORD,
    display_name: "Amina Nakato",
    phone_number: "+256 772 000 111",
    memberships: { [SHOP_ID]: "owner", [CAFE_ID]: "owner" },
    active_business_id: opts.activeBusiness ?? null,
  };
  const businesses: Business[] = [
    {
      id: SHOP_ID,
      name: "Nakato General Store",
      business_type: "retail_shop",
      country_code: "UG",
      base_currency: "UGX",
      timezone: "Africa/Kampala",
      modules: ["business"],
      cash_rounding_minor: 50,
      receipt_prefix: "KLA",
      fiscal: true,
    },
    {
      id: CAFE_ID,
      name: "Kahawa Corner Café",
      business_type: "restaurant",
      country_code: "KE",
      base_currency: "KES",
      timezone: "Africa/Nairobi",
      modules: ["accounts", "inventory", "hr"],
      cash_rounding_minor: 0,
      receipt_prefix: "NBO",
      fiscal: false,
    },
  ];
  const shopCash = "loc-kla-cash";
  const shift = newShift({
    id: "shf-kla-0001",
    business_id: SHOP_ID,
    money_location_id: shopCash,
    currency: "UGX",
    opened_at: new Date(now().getTime() - 2 * 3600_000).toISOString(),
    opened_by: owner.display_name,
    opening_float_minor: 50_000,
  });
  const state: DemoState = {
    users: [owner],
    businesses,
    products: [
      ...products(SHOP_ID, "kla", "UGX", "616001", SHOP_ROWS),
      ...products(CAFE_ID, "nbo", "KES", "616002", CAFE_ROWS),
      ...generatedProducts(opts.extraProducts ?? 0),
    ],
    customers: [
      customer(SHOP_ID, "cus-kla-001", "Mama Grace (boda stage)", "+256 701 234 567", 45_000, 200_000),
      customer(SHOP_ID, "cus-kla-002", "Ssekandi Hardware", "+256 782 345 678", 120_000, 500_000),
      customer(SHOP_ID, "cus-kla-003", "Pastor John", "+256 752 456 789", 0, 100_000),
      customer(SHOP_ID, "cus-kla-004", "Nansubuga Salon", "+256 775 567 890", 18_500, null),
      customer(CAFE_ID, "cus-nbo-001", "Wanjiru (office order)", "+254 712 345 678", 345_000, 1_000_000),
      customer(CAFE_ID, "cus-nbo-002", "Otieno Motors", "+254 733 456 789", 0, 500_000),
      customer(CAFE_ID, "cus-nbo-003", "Kilimani Co-working", "+254 722 567 890", 1_280_000, 3_000_000),
    ],
    customerContacts: seedCustomerContacts(),
    locations: attachSeedTills([
      location(SHOP_ID, shopCash, "cash", "Cash drawer", "UGX", 50_000),
      location(SHOP_ID, "loc-kla-momo", "mobile_money", "MTN Mobile Money", "UGX", 320_000),
      location(SHOP_ID, "loc-kla-bank", "bank", "Stanbic Bank", "UGX", 2_450_000),
      location(SHOP_ID, "loc-kla-receivable", "receivable", "Customers owe", "UGX", 183_500),
      location(CAFE_ID, "loc-nbo-cash", "cash", "Cash drawer", "KES", 500_000),
      location(CAFE_ID, "loc-nbo-mpesa", "mobile_money", "M-Pesa till", "KES", 1_845_000),
      location(CAFE_ID, "loc-nbo-bank", "bank", "KCB Bank", "KES", 12_500_000),
      location(CAFE_ID, "loc-nbo-receivable", "receivable", "Customers owe", "KES", 1_625_000),
      ...(opts.dollarAccount ? moneyLocationsExtra(SHOP_ID) : []),
    ]),
    sales: [],
    shifts: [shift],
    conversations: [],
    proposals: new Map(),
    manualEntries: [],
    invoices: seedInvoices(SHOP_ID, CAFE_ID, now()),
    receipts: [],
    moneyIn: seedMoneyIn(SHOP_ID, now()),
    importJobs: [],
    transactions: [],
    categories: seedCategories([SHOP_ID, CAFE_ID]),
    classes: seedClasses(SHOP_ID, CAFE_ID, now()),
    creditEntries: seedCreditEntries(SHOP_ID, CAFE_ID, now()),
    affiliates: seedAffiliates(owner.id, owner.display_name, owner.email, now()),
    reconciliation: seedReconciliation(SHOP_ID, CAFE_ID, now()),
    installments: seedInstallments(SHOP_ID, CAFE_ID, now()),
    reports: seedReports(SHOP_ID, CAFE_ID, now()),
    efris: [],
    tax: seedTax(SHOP_ID, CAFE_ID, now()),
    exports: emptyExportBook(),
    stock: { places: [], lots: [], moves: [], entries: [], images: [] },
    documents: seedDocuments(SHOP_ID, CAFE_ID, now()),
    external: seedExternal(SHOP_ID, now()),
    collaboration: seedCollaboration(owner.id, SHOP_ID, CAFE_ID, now(), opts.collaborationLoad ?? null),
    collab: seedCollabBooks(SHOP_ID, CAFE_ID, now()),
    staff: seedStaff(SHOP_ID, CAFE_ID, now(), opts.extraStaff ?? 0),
    peopleToday: seedPeopleToday(SHOP_ID, CAFE_ID, now()),
    leave: seedLeave(SHOP_ID, CAFE_ID, now()),
    time: seedTime(SHOP_ID, CAFE_ID, now()),
    rota: seedRota(SHOP_ID, CAFE_ID, now(), opts.extraStaff ?? 0),
    org: seedOrg(SHOP_ID, CAFE_ID, now()),
    employeeFiles: seedEmployeeFiles(SHOP_ID, CAFE_ID, now()),
    employeeJob: seedEmployeeJob(SHOP_ID, CAFE_ID, now()),
    staffRecords: seedStaffRecords(SHOP_ID, CAFE_ID, now()),
    sites: seedSites(SHOP_ID, CAFE_ID, now()),
    bills: seedBills(SHOP_ID, CAFE_ID, now()),
    fleetHistory: seedFleetHistory(SHOP_ID, CAFE_ID, now()),
    assets: seedAssets(SHOP_ID, CAFE_ID, now()),
    settings: emptySettingsBook(),
    productSetup: seedProductSetup(SHOP_ID, CAFE_ID),
    transfers: seedStockTransfers(SHOP_ID, now()),
    hiring: seedHiring(SHOP_ID, CAFE_ID, now()),
    hrConsole: seedHrConsole(SHOP_ID, CAFE_ID, now()),
    hiringMessages: seedHiringMessages(),
    candidateHiring: seedCandidateHiring(),
    billPage: seedBillPage(),
    purchaseOrders: seedPurchaseOrders(SHOP_ID, CAFE_ID, now()),
    payroll: emptyPayrollBook(),
    recycleBin: emptyRecycleBin(),
    businessProfiles: seedBusinessProfiles(SHOP_ID, CAFE_ID),
    planSettings: seedPlanSettings(SHOP_ID, CAFE_ID, now()),
    tillSettings: seedTillSettings(SHOP_ID, CAFE_ID),
    counters: {},
    now,
  };
  state.transactions = seedTransactions(SHOP_ID, CAFE_ID, now(), state.locations, state.moneyIn);
  tagSeededEntries(state.transactions);
  state.efris = seedEfris(state, SHOP_ID, CAFE_ID);
  state.exports = seedExports(state, SHOP_ID, CAFE_ID, prepareJob);
  state.stock = seedStock(state, now());
  state.payroll = seedPayroll(SHOP_ID, CAFE_ID, state.staff, state.employeeFiles, now());
  state.recycleBin = seedRecycleBin(state, SHOP_ID, CAFE_ID);
  if (opts.showcase) seedShowcase(state, SHOP_ID, CAFE_ID, now());
  markSessionsReconciled(state.reconciliation, state.businesses.flatMap((b) => businessTransactions(state, b)).filter(isListed));
  return state;
}
