// The receipt panel's and its dialogs' fixed texts.

export const PRINT_BLOCKED = "Your browser blocked the print window. Allow pop-ups for this site.";
export const FAILED = "That did not work.";
export const LOADING = "Loading…";
export const PANEL_LABEL = "Receipt";
export const receiptTitle = (number: string) => `Receipt ${number}`;

export const PDF_DONE = "PDF downloaded.";
export const PDF_FAILED = "The PDF could not be made right now.";
export const LINK_COPIED = "Link copied. Anyone with it can see this one receipt.";
export const shareThisLink = (url: string) => `Share this link: ${url}`;
export const sentTo = (to: string) => `Sent to ${to}, with the PDF attached.`;
export const LOOK_KEPT = "This receipt now uses that look — for its PDF and its link too.";
export const LINK_WITHDRAWN = "Link withdrawn. Anyone who had it can no longer open the receipt.";

export const ACTIONS = {
  pdf: "PDF",
  print: "Print",
  copyLink: "Copy link",
  whatsapp: "WhatsApp",
  email: "Email",
  invoice: "Invoice",
  emailAddress: "Email address",
  send: "Send",
  edit: "Edit details",
  money: "Change the money",
  void: "Void",
  replacedBy: "Open the receipt that replaced this one",
  replaces: "This replaces an earlier receipt — open it",
  look: "Look",
  template: "Template",
  keepLook: "Keep this look for this receipt",
  editTemplates: "Edit templates",
  preview: "Receipt preview",
  withdraw: "Withdraw link",
} as const;

export const FACTS = {
  customer: "Customer",
  walkIn: "Walk-in",
  paidBy: "Paid by",
  discount: "Discount given",
  servedBy: "Served by",
  history: "What happened to it",
} as const;

// The printable receipt made here when the server sent none.
export const PRINTED = {
  invoice: "Invoice",
  taxWithheld: "Tax withheld",
  balance: "Balance on invoice",
  paid: "Paid",
  onAccount: "On account",
  nowOwed: "Now owed",
  servedBy: "Served by",
  voided: "VOIDED",
  replaced: "REPLACED",
} as const;

export const DIALOGS = {
  cancel: "Cancel",
  close: "Close",
  back: "Back",
  why: "Why",
  checking: "Checking…",
  couldNotCheck: "Could not check that.",
  editTitle: (number: string) => `Edit receipt ${number}`,
  editIntro: "Who it is for and its note. This does not touch the money or your books.",
  editLocked: "Filed with URA with the customer as it stands, so the customer cannot be changed. The note can.",
  couldNotSave: "Could not save.",
  customer: "Customer",
  phone: "Phone",
  email: "Email",
  note: "Note on the receipt",
  saving: "Saving…",
  save: "Save",
  moneyTitle: (number: string) => `Change the money on ${number}`,
  moneyIntro:
    "Your books are a record: the original is reversed (and kept) and the corrected sale recorded, with a new receipt in its place. Owner or accountant only.",
  changeFailed: "The change could not be made.",
  date: "Date",
  paidInto: "Paid into",
  asItWas: "As it was",
  moneyWhy: "Why — kept with the record (e.g. customer took 8, not 10)",
  seeChanges: "See what changes",
  thisWill: "This will:",
  moneyUnderstand: " I understand this changes the money in my books.",
  sayWhy: "Say why first.",
  changing: "Changing…",
  makeChange: "Make the change",
  voidTitle: (number: string) => `Void receipt ${number}`,
  voidFailed: "It could not be voided.",
  voidingWill: "Voiding will:",
  voidWhy: "Why — kept with the record",
  voidUnderstand: " I understand this reverses the money in my books.",
  voiding: "Voiding…",
  voidIt: "Void it",
} as const;

// The receipts list.
export const LIST = {
  title: "Receipts",
  newReceipt: "New receipt",
  search: "Search receipts",
  when: "When",
  from: "From",
  to: "To",
  loadWhat: "receipts",
  receipt: "Receipt",
  customer: "Customer",
  for: "For",
  paidBy: "Paid by",
  issued: "When",
  total: "Total",
  fiscalMark: "URA",
  walkIn: "Walk-in",
} as const;

// The dialog that issues a receipt for a new payment or for money already recorded.
export const NEW_RECEIPT = {
  title: "New receipt",
  intro: "Sales at the till and invoice payments get receipts by themselves. This is for everything else.",
  newPayment: "A new payment",
  newPaymentDetail: "A client pays you, with nothing recorded before: the money goes into your books with this receipt.",
  existing: "Money already recorded",
  existingDetail: "Money already in your books with no receipt yet — a sale typed into Transactions, a mobile-money payment. Nothing new is recorded.",
  alreadyReceipted: "That payment already has a receipt, or it is not money in.",
  notLoaded: "That payment could not be loaded.",
  failed: "The receipt could not be made.",
  payment: "Payment",
  change: "Change",
  searchMoney: "Search money",
  searchPlaceholder: "Search by what it was, who paid, or the amount",
  nothingFound: (searching: boolean) => `Nothing without a receipt${searching ? " matches" : ""}.`,
  paidInto: "Paid into",
  loading: "Loading…",
  chooseAccount: "Choose an account",
  date: "Date",
  category: "Category",
  autoCategory: "Auto-detect (Smart match)",
  reference: "Payment reference",
  referencePlaceholder: "e.g. MoMo or bank transaction ID",
  customer: "Customer",
  phone: "Phone",
  email: "Email",
  note: "Note on the receipt (optional)",
  cancel: "Cancel",
  making: "Making…",
  recordAndIssue: (amount: string) => `Record ${amount} and issue`,
  issue: "Issue the receipt",
} as const;

// The lines of a new payment.
export const LINES = {
  whatFor: "What for",
  qty: "Qty",
  price: (currency: string) => `Price (${currency})`,
  whatForOf: (n: number) => `What for ${n}`,
  qtyOf: (n: number) => `Qty ${n}`,
  priceOf: (n: number) => `Price ${n}`,
  removeLine: (n: number) => `Remove line ${n}`,
  placeholder: "Item or service",
  linked: "Linked to product inventory",
  addLine: "Add a line",
  total: (amount: string) => `Total ${amount}`,
} as const;
