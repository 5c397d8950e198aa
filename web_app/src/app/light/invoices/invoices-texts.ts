// The invoices page's fixed texts: its sheet, its menus and its bulk actions.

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
  currencyCount: (count: number, currency: string) => `${count} invoice(s) in ${currency}`,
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
    title: action === "void" ? `Void ${n} invoice(s)?` : `Delete ${n} invoice(s)?`,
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
