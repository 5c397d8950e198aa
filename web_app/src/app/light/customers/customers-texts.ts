// The customers page's fixed texts: its sheet, menus, panel and form.
import { plural } from "@web/lib/page-kit/count-text";

export const NOT_ON_BOOKS = "That customer is no longer on your books.";
export const COULD_NOT_SAVE = "Could not save";
export const NOT_ADDED = "not added";
export const DID_NOT_SAVE = "That did not save.";
export const NAME_NEEDED = "Give the customer a name.";
export const savedNotice = (name: string, created: boolean) => `${name} ${created ? "added" : "updated"}.`;

export const PAGE = {
  title: "Customers",
  newCustomer: "New customer",
  search: "Search customers",
  searchPlaceholder: "Search name, phone, email, TIN",
  exportCsv: "Export CSV",
  loading: "Loading…",
  nothing: "Nothing to show.",
  noCustomers: "No customers yet. Paste a list of them here — name, phone, email — to start.",
  noMatch: "Nothing matches that search.",
  loadWhat: "your customers",
} as const;

export const ROW_MENU = {
  edit: "Edit",
  newInvoice: "New invoice for them",
  recordMoney: "Record money from them",
  theirInvoices: "Their invoices",
  copyName: "Copy name",
} as const;

export const COLUMNS = {
  customer: "Customer",
  phone: "Phone",
  email: "Email",
  tin: "TIN",
  tinHint: "Needed on a business-to-business fiscal invoice",
  address: "Address",
  notes: "Notes",
} as const;

export const PANEL = {
  close: "Close",
  details: "Details",
  email: "Email",
  tin: "TIN",
  address: "Address",
  notes: "Notes",
  invoices: "Invoices",
  billed: (currency: string) => `Billed (${currency})`,
  owed: "Still owed",
  looking: "Looking…",
  nothingBilled: "Nothing billed yet.",
  onFile: (n: number) => `${plural(n, "invoice")} on file.`,
  edit: "Edit",
  theirInvoices: "Their invoices",
} as const;

export const FORM = {
  newTitle: "New customer",
  escToClose: "Esc to close",
  cancel: "Cancel",
  saveChanges: "Save changes",
  add: "Add customer",
  saving: "Saving…",
  name: "Name",
  phone: "Phone",
  email: "Email",
  tin: "TIN",
  address: "Address",
  notes: "Notes",
  optional: "Optional",
  tinPlaceholder: "Needed on a fiscal invoice to a business",
  notesPlaceholder: "Payment terms, who to ask for, anything worth remembering",
} as const;

export const LINKS = {
  newInvoice: (id: string) => `/light/invoices?new=1&customer=${encodeURIComponent(id)}`,
  recordMoney: "/light/money?record=income",
  invoices: "/light/invoices",
} as const;
