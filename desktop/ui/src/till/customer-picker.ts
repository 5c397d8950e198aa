// The ticket's customer picker: who is listed for the typed text, what Enter
// picks, and the line under the picked name.
import type { SelectedCustomer } from "./holds";
import type { Customer } from "./records";

export const PICKER_LIMIT = 8;

export function fromCustomer(c: Customer): SelectedCustomer {
  return { id: c.id, name: c.name, phone: c.phone, owes: c.credit_balance_minor };
}

// Up to eight customers whose lower-cased name holds the text or whose phone
// holds it; all of them (the first eight) when the text is empty.
export function pickerList(customers: readonly Customer[], text: string): Customer[] {
  const needle = text.toLowerCase();
  const out: Customer[] = [];
  for (const c of customers) {
    if (out.length === PICKER_LIMIT) break;
    if (needle === "" || c.name.toLowerCase().includes(needle) || (c.phone ?? "").includes(text)) out.push(c);
  }
  return out;
}

// "New customer “{text}”" is offered unless a listed name equals the text.
export function offersNewCustomer(listed: readonly Customer[], text: string): boolean {
  if (text.trim() === "") return false;
  const lower = text.toLowerCase();
  return !listed.some((c) => c.name.toLowerCase() === lower);
}

export function newCustomerLabel(text: string): string {
  return `New customer “${text}”`;
}

// Enter: the first listed customer when its name equals the text (ignoring
// case), else a walk-in name that is not on the books.
export function pickOnEnter(listed: readonly Customer[], text: string): SelectedCustomer | null {
  const first = listed[0];
  if (first && first.name.toLowerCase() === text.toLowerCase()) return fromCustomer(first);
  const name = text.trim();
  return name === "" ? null : { id: null, name, phone: null, owes: 0 };
}

export interface PickerHead {
  title: string;
  detail: string;
}

// The picker's face: walk-in, or the name with what they owe, their phone, or
// whether they are on the books.
export function pickerHead(
  customer: SelectedCustomer | null,
  currency: string,
  formatAmount: (minor: number, currency: string) => string,
): PickerHead {
  if (!customer) return { title: "Walk-in customer", detail: "Pick a customer to sell on account or send a receipt" };
  let detail: string;
  if (customer.owes > 0) detail = `Owes ${currency} ${formatAmount(customer.owes, currency)}`;
  else if (customer.phone) detail = customer.phone;
  else detail = customer.id !== null ? "On your books" : "New: added when the sale syncs";
  return { title: customer.name, detail };
}

// One listed customer's second line: the phone or "No phone", and the balance.
export function pickerRowDetail(c: Customer, currency: string, formatAmount: (minor: number, currency: string) => string): string {
  const phone = c.phone || "No phone";
  return c.credit_balance_minor > 0 ? `${phone} · owes ${formatAmount(c.credit_balance_minor, currency)}` : phone;
}

export const PICKER_EMPTY = "No customers yet. Type a name to add one.";
