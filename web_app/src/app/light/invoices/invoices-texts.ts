// The invoices page's fixed texts: its sheet, its menus and its bulk actions.
import { plural } from "@web/lib/page-kit/count-text";

export const PRINT_BLOCKED = "Your browser blocked the print window. Allow pop-ups for this site and try again.";
export const PAYMENT_WAITS = "A payment for this invoice is waiting on this computer; it goes to the server when you are back online.";
export const NOT_HERE = "That invoice is not in this sheet — it may be in a branch you are not viewing.";
export const REMINDERS_FAILED = "Could not send reminders.";
export const NOT_THROUGH = "That did not go through.";
export const COULD_NOT_SAVE = "Could not save";
export const savedNotice = (number: string, created: boolean) => `${number} ${created ? "created" : "updated"}.`;

export const PAGE = {
  title: "Invoices",
  newInvoice: "New invoice",
  search: "Search invoices",
  searchPlaceholder: "Search invoice, customer, note",
  exportCsv: "Export CSV",
  chase: "Chase overdue",
  sending: "Sending…",
  currencyCount: (count: number, currency: string) => `${plural(count, "invoice")} in ${currency}`,
  selectedToolbar: "Selected invoices",
  selected: (n: number) => `${n} selected`,
  clear: "Clear",
  void: "Void",
  delete: "Delete",
  voidSelected: (n: number) => `Void ${n} selected…`,
  deleteSelected: (n: number) => `Delete ${n} selected…`,
  noInvoices: "No invoices yet.",
  noMatch: "Nothing matches that filter.",
  voidLocked: "A void invoice cannot be changed",
  footTotal: (t: string) => `Total ${t}`,
  footPaid: (t: string) => `Paid ${t}`,
  footOwed: (t: string) => `Still owed ${t}`,
  loadWhat: "your invoices",
} as const;

export function bulkAsk(action: "void" | "delete", n: number) {
  return {
    title: action === "void" ? `Void ${plural(n, "invoice")}?` : `Delete ${plural(n, "invoice")}?`,
    detail:
      action === "void"
        ? "They stay on the books, cancelled, keeping their numbers."
        : "They leave the books entirely and appear in no report. Void them instead to keep the record.",
    reason: { label: "Why", placeholder: action === "void" ? "Wrong customer" : "Entered twice" },
    confirmLabel: action === "void" ? "Void them" : "Delete them",
  };
}

export const COLUMNS = {
  invoice: "Invoice",
  customer: "Customer",
  customerHint: "Change the customer in the invoice editor",
  issued: "Issued",
  issuedHint: "The issue date is fixed once an invoice exists",
  due: "Due",
  dueHint: "Type a date — 3/10/2026, 3 Oct 2026 or 2026-10-03",
  total: (currency: string) => `Total (${currency})`,
  totalHint: "Change the lines in the invoice editor",
  paid: "Paid",
  paidHint: "Record a payment from the invoice",
  balance: "Balance",
  status: "Status",
  statusHint: "Issue, void or record a payment from the invoice itself",
  note: "Note",
  noteHint: "Printed on the invoice",
  fiscal: "URA",
} as const;

export const ROW_MENU = {
  thisCustomer: "this customer",
  issue: "Issue it",
  pay: "Record a payment",
  link: "Copy payment link",
  sendWhatsApp: "Send on WhatsApp",
  shareWhatsApp: "Share on WhatsApp",
  print: "Print / PDF",
  edit: "Edit",
  duplicate: "Duplicate",
  newFor: (who: string) => `New invoice for ${who}`,
  allFor: (who: string) => `All invoices for ${who}`,
  copyNumber: "Copy invoice number",
  void: "Void…",
  delete: "Delete…",
} as const;

// One invoice's side panel: its figures, its payment form and what can be done with it.
export const PANEL = {
  label: (number: string) => `Invoice ${number}`,
  copied: (url: string) => `Copied — ${url}`,
  linkFailed: "Could not make a payment link.",
  messageFailed: "Could not prepare the message.",
  issueTitle: (number: string) => `Issue ${number}?`,
  issueMessage: "It becomes a real invoice from here — numbered, chased, and filed with URA if you fiscalise. A draft cannot be un-issued.",
  issueConfirm: "Issue it",
  issueFailed: "Could not issue that invoice.",
  voidTitle: (number: string) => `Void ${number}?`,
  voidDetail: "It stays on the books, cancelled, and keeps its number.",
  voidReason: { label: "Why", placeholder: "Wrong customer" },
  voidConfirm: "Void it",
  voidFailed: "Could not void that invoice.",
  deleteTitle: (number: string) => `Delete ${number}?`,
  deleteMessage: "It leaves the books entirely and appears in no report. To cancel the invoice but keep the record, void it instead.",
  deleteConfirm: "Delete it",
  deleteFailed: "Could not delete that invoice.",
  payFailed: "Could not record that payment.",
  total: "Total",
  paid: "Paid",
  balance: "Balance",
  lines: "Lines",
  qtyTimes: (qty: number) => `${qty} ×`,
  payments: "Payments",
  fiscal: "URA",
  whereLanded: "Where did the money land?",
  loading: " Loading…",
  noAccount: (currency: string) => ` No ${currency} account`,
  howMuch: (currency: string) => `How much (${currency})`,
  saving: "Saving…",
  recordIt: "Record it",
  issue: "Issue invoice",
  recordPayment: "Record payment",
  copyLink: "Copy payment link",
  sendWhatsApp: "Send on WhatsApp",
  shareWhatsApp: "Share on WhatsApp",
  print: "Print",
  edit: "Edit",
  duplicate: "Duplicate",
  void: "Void",
  delete: "Delete",
} as const;

// The invoice editor: a new invoice, an edit, or a copy.
export const EDITOR = {
  saveFailed: "That did not save.",
  title: (mode: "new" | "edit" | "duplicate", number: string) =>
    mode === "new" ? "New invoice" : mode === "edit" ? `Edit ${number}` : `Copy of ${number}`,
  escToClose: "Esc to close",
  customer: "Customer",
  customerPlaceholder: "Search, or type a new name",
  loading: "Loading…",
  newCustomer: "New customer — will be added to your books",
  issued: "Issued",
  due: "Due",
  currency: "Currency",
  currencyLocked: "The amounts are stored in this currency",
  item: "Item",
  description: "Description",
  qty: "Qty",
  unitPrice: (currency: string) => `Unit price (${currency})`,
  discount: "Disc %",
  amount: "Amount",
  descriptionOf: (n: number) => `Description ${n}`,
  qtyOf: (n: number) => `Qty ${n}`,
  unitPriceOf: (n: number) => `Unit price ${n}`,
  discountOf: (n: number) => `Discount ${n}`,
  removeLine: (n: number) => `Remove line ${n}`,
  linesLocked: "Lines cannot change once a payment has been recorded — void and reissue instead.",
  addLine: "+ Add line",
  lineCount: (n: number, max: number) => `${n} of ${max}`,
  note: "Note on the invoice",
  notePlaceholder: "Payment terms, thanks, a reference number…",
  tax: "Tax",
  otherTax: "Other",
  taxPercentage: "Tax percentage",
  subtotal: "Subtotal",
  total: "Total",
  cancel: "Cancel",
  saving: "Saving…",
  saveChanges: "Save changes",
  saveDraft: "Save draft",
  saveInvoice: "Save invoice",
  productPlaceholder: "Type, or pick from your products",
} as const;
