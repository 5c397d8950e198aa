// Looking after the books as a whole: the recycle bin (what was deleted, kept
// for each business's retention days and put back on request) and the opening
// entries brought across from QuickBooks, which can be removed again.
import type { Employee } from "./seed-staff.js";
import { transactionRecord } from "./seed-money.js";
import type { DemoState, Invoice } from "./state.js";

export interface BinEntry {
  id: string;
  business_id: string;
  entity_type: string;
  entity_label: string;
  entity_snapshot_json: Record<string, unknown> | null;
  deleted_at: string;
  deleted_by_display_name: string | null;
  deleted_reason: string | null;
  expires_at: string | null;
  restored_at: string | null;
  permanently_deleted_at: string | null;
  // the record itself, put back on restore
  invoice: Invoice | null;
  // a deleted money entry stays in the register, marked deleted, until restored
  transaction_id?: string | null;
  employee?: Employee | null;
}

export interface MigrationJournal {
  id: string;
  business_id: string;
  as_of: string;
  accounts: string[];
  lines: number;
  total_debit_minor: number;
  total_credit_minor: number;
}

export interface RecycleBin {
  retention: Array<{ business_id: string; retention_days: number }>;
  entries: BinEntry[];
  migrations: MigrationJournal[];
}

export const emptyRecycleBin = (): RecycleBin => ({ retention: [], entries: [], migrations: [] });

const DAY = 86_400_000;
const at = (t: number) => new Date(t).toISOString().replace(/\.\d{3}Z$/, "Z");

export function invoiceSnapshot(inv: Invoice) {
  const total = inv.lines.reduce((t, l) => t + l.line_total_minor, 0);
  return { customer_name: inv.customer_name, total_minor: total, currency: inv.currency, status: inv.state === "issued" ? "unpaid" : inv.state };
}

export function binEntryFor(id: string, inv: Invoice, deletedAt: number, retentionDays: number, by: string | null, reason: string | null): BinEntry {
  return {
    id,
    business_id: inv.business_id,
    entity_type: "invoice",
    entity_label: `Invoice ${inv.invoice_number}`,
    entity_snapshot_json: invoiceSnapshot(inv),
    deleted_at: at(deletedAt),
    deleted_by_display_name: by,
    deleted_reason: reason,
    expires_at: at(deletedAt + retentionDays * DAY),
    restored_at: null,
    permanently_deleted_at: null,
    invoice: inv,
  };
}

// Each business keeps deleted things 14 days and has one invoice deleted three
// days ago, numbered after the others (a new invoice may take the number
// meanwhile; putting it back then gives it the next one).
export function seedRecycleBin(state: DemoState, shop: string, cafe: string): RecycleBin {
  const now = state.now().getTime();
  const entries = [shop, cafe].map((business_id, n) => {
    const prefix = n === 0 ? "kla" : "nbo";
    const highest = state.invoices
      .filter((i) => i.business_id === business_id)
      .reduce((m, i) => Math.max(m, Number(/(\d+)$/.exec(i.invoice_number)?.[1] ?? 0)), 0);
    const seq = highest + 1;
    const currency = n === 0 ? "UGX" : "KES";
    const inv: Invoice = {
      id: `inv-${prefix}-${String(seq).padStart(4, "0")}`,
      business_id,
      invoice_number: `INV-${String(seq).padStart(4, "0")}`,
      customer_id: null,
      customer_name: n === 0 ? "Kato Hardware" : "Otieno Catering",
      currency,
      issued_at: at(now - 5 * DAY),
      due_at: at(now + 9 * DAY),
      note: null,
      state: "issued",
      void_reason: null,
      lines: [{ id: "l1", name: n === 0 ? "Paint 4L" : "Pastry tray", description: null, qty: 2, unit_price_minor: n === 0 ? 45_000 : 180_000, line_total_minor: n === 0 ? 90_000 : 360_000, line_kind: "goods" }],
      payments: [],
      reminders_sent: 0,
    };
    return binEntryFor(`bin-${prefix}-001`, inv, now - 3 * DAY, 14, "Amina Nakato", "Sent to the wrong customer");
  });
  entries.push(...deletedEntries(state, shop, "kla", "UGX", now), ...deletedEntries(state, cafe, "nbo", "KES", now));
  return { retention: [{ business_id: shop, retention_days: 14 }, { business_id: cafe, retention_days: 14 }], entries, migrations: [] };
}

// A money entry and a person deleted two days ago, in each business.
function deletedEntries(state: DemoState, business_id: string, prefix: string, currency: string, now: number): BinEntry[] {
  const deletedAt = at(now - 2 * DAY);
  const cash = `loc-${prefix}-cash`;
  const amount = currency === "UGX" ? 12_000 : 45_000;
  const t = transactionRecord({
    id: `txn-${prefix}-deleted`, business_id, type: "expense", category_code: "transport", amount_minor: amount, currency, money_location_id: cash,
    occurred_at: at(now - 4 * DAY), counterparty_name: prefix === "kla" ? "Boda Musa" : "Uber", note: "Entered on the wrong day",
    is_deleted: true, deleted_at: deletedAt, delete_reason: "Entered on the wrong day", deleted_by: "Amina Nakato",
  });
  state.transactions.push(t);
  const base = state.staff.employees.find((e) => e.business_id === business_id);
  const entries: BinEntry[] = [{
    id: `bin-${prefix}-002`, business_id, entity_type: "transaction", entity_label: `Money out · ${t.counterparty_name}`,
    entity_snapshot_json: { amount_minor: amount, currency, type: "expense", note: t.note }, deleted_at: deletedAt, deleted_by_display_name: "Amina Nakato",
    deleted_reason: t.delete_reason, expires_at: at(now + 12 * DAY), restored_at: null, permanently_deleted_at: null, invoice: null, transaction_id: t.id,
  }];
  if (base) {
    const name = prefix === "kla" ? "Joseph Mukasa" : "Kevin Omondi";
    const employee: Employee = { ...base, id: `emp-${prefix}-deleted`, full_name: name, employee_code: null, manager_employee_id: null, phone: null, email: null };
    entries.push({
      id: `bin-${prefix}-003`, business_id, entity_type: "employee", entity_label: name, entity_snapshot_json: { full_name: name, role_title: employee.role_title },
      deleted_at: deletedAt, deleted_by_display_name: "Amina Nakato", deleted_reason: "Added twice", expires_at: at(now + 12 * DAY), restored_at: null,
      permanently_deleted_at: null, invoice: null, employee,
    });
  }
  return entries;
}
