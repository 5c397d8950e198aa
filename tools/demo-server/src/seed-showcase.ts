// What `scripts/run` adds to the seed so a newcomer can reach every state of
// the pages: a dollar account with a transfer into it, stock kept in two
// branches, a café with a second branch and a transfer to it, and each
// business's shares, schedules, threads, routing rules and letters.
import { guestToken } from "./seed-external.js";
import { moneyLocationsExtra, SHOP_USD_RATE, transactionRecord, TRANSFER_CATEGORY } from "./seed-money.js";
import type { DemoState, MoneyLocation } from "./state.js";

const DAY = 86_400_000;

function place(state: DemoState, productId: string, locationId: string, qty: number): void {
  state.stock.places.push({ product_id: productId, money_location_id: locationId, qty, reserved_qty: 0 });
}

export function seedShowcase(state: DemoState, shop: string, cafe: string, now: Date): void {
  const ago = (days: number) => new Date(now.getTime() - days * DAY).toISOString();
  const location = (l: MoneyLocation) => {
    if (!state.locations.some((x) => x.id === l.id)) state.locations.push(l);
    return state.locations.find((x) => x.id === l.id)!;
  };

  // UGX 370,000 from the bank bought USD 100.00 at 3,700.
  const usd = location(moneyLocationsExtra(shop)[0]!);
  const bank = state.locations.find((l) => l.id === "loc-kla-bank")!;
  const leg = { business_id: shop, category_code: TRANSFER_CATEGORY, occurred_at: ago(6), note: "Dollars for the Dubai order", transfer_id: "trf-kla-fx01", source_type: "transfer" };
  state.transactions.push(
    transactionRecord({ ...leg, id: "txn-kla-fx-out", type: "expense", amount_minor: 370_000, currency: "UGX", money_location_id: bank.id }),
    transactionRecord({ ...leg, id: "txn-kla-fx-in", type: "income", amount_minor: 10_000, currency: "USD", money_location_id: usd.id, fx_rate: SHOP_USD_RATE, base_amount_minor: 370_000 }),
  );
  bank.balance_minor -= 370_000;
  usd.balance_minor += 10_000;

  // The Ntinda shop's drawer holds what the transfers brought there.
  location({ id: "loc-kla-ntinda", business_id: shop, type: "cash", label: "Ntinda drawer", currency: "UGX", balance_minor: 35_000, branch_id: "brn-kla-ntinda" });
  for (const s of state.transfers.stock.filter((x) => x.business_id === shop && x.branch_id === "brn-kla-ntinda")) place(state, s.product_id, "loc-kla-ntinda", s.qty);

  // The café's second branch, stocked by one transfer.
  state.staff.branches.push({ id: "brn-nbo-westlands", business_id: cafe, name: "Westlands kiosk", code: "WLD", phone: null, address: "Westlands, Mpaka Road", is_primary: false, is_active: true });
  location({ id: "loc-nbo-westlands", business_id: cafe, type: "cash", label: "Westlands drawer", currency: "KES", balance_minor: 120_000, branch_id: "brn-nbo-westlands" });
  const water = state.products.find((p) => p.business_id === cafe && p.name.startsWith("Water, Keringet"));
  if (water) {
    state.transfers.transfers.push({
      id: "trf-nbo-0001", business_id: cafe, reference: "TRF-0001", status: "received", from_branch_id: "brn-nbo-main", to_branch_id: "brn-nbo-westlands",
      note: "Opening stock for the kiosk", created_at: ago(5), sent_at: ago(5), received_at: ago(4), cancelled_reason: null,
      lines: [{ product_id: water.id, product_name: water.name, qty_sent: 12, qty_received: 12, variance_note: null }],
    });
    state.transfers.stock.push({ business_id: cafe, branch_id: "brn-nbo-westlands", product_id: water.id, qty: 12 });
    place(state, water.id, "loc-nbo-westlands", 12);
  }

  // Shares, schedules, a thread with somebody outside and routing rules, in each business.
  for (const [business, name, who] of [[shop, "March figures for the bank", "Stanbic"], [cafe, "Figures for the landlord", "Yaya Centre"]] as const) {
    state.reports.shares.push({
      id: `rsh-${business}-1`, business_id: business, created_by: "Amina Nakato", range_key: "30d", from_date: null, to_date: null, compare_to: "previous_period",
      range_label: "Last 30 days", label: name, note: `For ${who}`, created_at: ago(2), expires_at: new Date(now.getTime() + 12 * DAY).toISOString(), revoked_at: null, view_count: 1,
    });
    state.exports.schedules.push({
      id: `exs-${business}-1`, business_id: business, label: "Transactions every Monday", export_type: "transactions_csv", cadence: "weekly", delivery_channel: "in_app",
      recipient_email: null, next_run_at: new Date(now.getTime() + 3 * DAY).toISOString(), is_active: true,
      request: { export_type: "transactions_csv", range_key: "30d", review_status: null, transaction_type: null, money_location_id: null, supplier_name: null, date_from: null, date_to: null, include_inactive: false, limit: 250 },
    });
  }
  state.external.threads.push({
    id: "ext-nbo-001", business_id: cafe, title: "Missing delivery from Brookside", description: "Two crates of milk on the invoice never arrived.",
    thread_type: "supplier_issue", status: "open", external_participant_name: "Peter Mwangi", external_participant_email: "peter@brookside.example",
    external_participant_role: "supplier", guest_token: guestToken(), expires_at: new Date(now.getTime() + 30 * DAY).toISOString(), created_at: ago(2),
    messages: [{ id: "exm-nbo-001", sender_name: "Peter Mwangi", sender_type: "guest", body: "Our driver's sheet shows them signed for — can you check?", message_type: "comment", created_at: ago(1) }],
    evidence: [],
  });
  const cafeBook = state.collab.find((b) => b.business_id === cafe);
  cafeBook?.rules.push({ id: "rr-nbo-0001", name: "Supplier queries to the manager", trigger_type: "task_created", condition_field: "task_type", condition_value: "evidence_request", action_type: "assign_role", action_value: "accountant", is_active: true });

  // Kilimani Co-working paid part of the café's March invoice by M-Pesa, so the
  // café's receipts list holds a receipt (the café has no till sales of its own).
  const march = state.invoices.find((i) => i.id === "inv-nbo-0001");
  const mpesa = state.locations.find((l) => l.id === "loc-nbo-mpesa");
  if (march && mpesa && march.payments.length === 0) {
    march.payments.push({ id: "inv-nbo-0001-pay-1", occurred_at: ago(2), note: null, currency: "KES", amount_minor: 640_000, money_location_id: mpesa.id });
    mpesa.balance_minor += 640_000;
    const customer = state.customers.find((c) => c.id === march.customer_id);
    if (customer) customer.credit_balance_minor = Math.max(0, customer.credit_balance_minor - 640_000);
  }

  // A contract letter sent to the café's barista and not signed yet.
  state.employeeFiles.letters.push({
    id: "let-nbo-001", business_id: cafe, employee_id: "emp-nbo-002", title: "Employment contract", body: "This contract is between Kahawa Corner Café and Otieno Ochieng, employed as Barista.",
    kind: "contract", status: "issued", requires_signature: true, signed_at: null, issued_at: ago(3), issued_by_name: "Amina Nakato", void_reason: null, template_ref: "builtin:contract",
  });
}
