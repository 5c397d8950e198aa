// The bills page's own words.
import type { Cadence } from "./bill-form/bill-types";
import { nounFor } from "@web/lib/page-kit/count-text";

export type TabKey = "due" | "overdue" | "week" | "approval" | "repeating" | "paid" | "cancelled" | "all";

export const TABS: readonly { key: TabKey; label: string }[] = [
  { key: "due", label: "To pay" },
  { key: "overdue", label: "Late" },
  { key: "week", label: "Due this week" },
  { key: "approval", label: "Waiting approval" },
  { key: "repeating", label: "Repeating" },
  { key: "paid", label: "Paid" },
  { key: "cancelled", label: "Cancelled" },
  { key: "all", label: "All" },
];

export const CADENCES: readonly { key: Cadence; label: string; monthly: number }[] = [
  { key: "weekly", label: "Every week", monthly: 4.333333333333333 },
  { key: "monthly", label: "Every month", monthly: 1 },
  { key: "quarterly", label: "Every 3 months", monthly: 0.3333333333333333 },
  { key: "yearly", label: "Every year", monthly: 0.08333333333333333 },
];

export type SortKey = "due" | "biggest" | "supplier" | "newest";
export const SORTS: readonly { key: SortKey; label: string }[] = [
  { key: "due", label: "Soonest due" },
  { key: "biggest", label: "Biggest first" },
  { key: "supplier", label: "Supplier A–Z" },
  { key: "newest", label: "Newest bill" },
];


export const PAGE = {
  title: "Bills",
  loadWhat: "your bills",
  headingBefore: "What you owe your suppliers.",
  headingLine: (unpaid: number, late: number) => `${unpaid} unpaid · ${late} late`,
  ask: "What should I pay?",
  askQuestion: "Looking at my supplier bills, what should I pay first this week and what can wait? Say why.",
  newBill: "New bill",
  ageing: "Ageing",
  ageingPath: "/light/bills/ageing",
  exportCsv: "Export CSV",
  printList: "Print list",
  importBills: "Import bills",
  search: "Search supplier, number or note",
  sort: "Sort bills",
  tiles: ["Owed now", "Late", "Due this week", "Waiting approval", "Repeating, a month"] as const,
  loading: "Loading your bills…",
  noMatchTitle: "Nothing matches",
  noMatchDetail: "Try another filter, or search a different name.",
  noneTitle: "Nothing to pay",
  noneDetail: "Bills you record appear here, newest due first, with what is late at the top.",
  recordBill: "Record a bill",
  dismiss: "Dismiss",
  saveFailed: "That did not save.",
  chosen: (n: number) => `${n} chosen`,
  owed: (amount: string) => `${amount} owed`,
  payThem: "Pay them",
  cancelThem: "Cancel them",
  clear: "Clear",
  cancelThemHint: "Something was paid on one of them; record a supplier credit note instead",
  cancelled: (n: number) => `${n} ${nounFor(n, "bill", "bills")} cancelled. What they put in your books was reversed; they are kept under Cancelled.`,
  refused: "refused",
} as const;

export const ROW = {
  choose: (supplier: string, number: string) => `Choose ${supplier} ${number} to pay`,
  their: (ref: string) => ` · their ${ref}`,
  waiting: "Waiting approval",
  second: "Needs a second approval",
  cancelled: "Cancelled",
  repeats: (label: string) => `Repeats ${label}`,
  repeatStopped: "Repeat stopped",
  scheduled: "Scheduled",
  cancelledOn: (date: string) => `Cancelled ${date}`,
  reason: (r: string) => ` — ${r}`,
  paidSoFar: (amount: string) => ` · ${amount} paid so far`,
  of: (total: string) => `of ${total}`,
  schedule: "Schedule",
  pay: "Pay",
  approveToPay: "Approve to pay",
  bringBack: "Bring back",
  openBill: "Open the bill",
  billAgain: "Bill again",
  repeat: "Repeat this bill",
  seeRepeat: "See the repeat",
  cancelBill: "Cancel bill",
  category: "Category",
  issued: "Issued",
  note: "Note",
  payments: "Payments",
  scheduledHead: "Scheduled",
  scheduledLine: (amount: string, date: string) => `${amount} on ${date}`,
  payNow: "Pay now",
  cancel: "Cancel",
  approve: "Approve",
  reject: "Reject",
  schedulePayment: "Schedule a payment",
  share: "Share, print or attach",
  newFrom: (supplier: string) => `New bill from ${supplier}`,
  allFrom: (supplier: string) => `All bills from ${supplier}`,
  copyNumber: "Copy bill number",
  cancelBillMenu: "Cancel bill…",
  bringBackMenu: "Bring back…",
} as const;

export const REPEATS = {
  stopped: "Stopped",
  stoppedOn: (date: string) => `Stopped ${date}`,
  next: (date: string) => `Next bill ${date}`,
  dueLater: (n: number) => `, due ${n} days later`,
  dueSame: ", due the same day",
  lastError: (e: string) => `The last bill could not be made: ${e}`,
  lastBill: "Last bill",
  changeAmount: "Change amount",
  resume: "Resume",
  skip: "Skip next",
  stop: "Stop",
  noneTitle: "Nothing repeats yet",
  noneDetail:
    "Subscriptions, rent, internet, retainers: open one of their bills and choose “Repeat this bill”. Each period's bill is then made on its date — and you can stop or resume it any time.",
  pick: "Pick a bill to repeat",
} as const;

export const NOTICES = {
  paid: (supplier: string) => `Paid ${supplier}.`,
  scheduled: (supplier: string) => `Payment scheduled for ${supplier}.`,
  ranSchedule: "Payment recorded.",
  cancelledSchedule: "Scheduled payment cancelled.",
  approved: "Bill approved.",
  rejected: "Bill rejected.",
  restored: (number: string) => `${number} is back and owed again.`,
  repeats: (supplier: string, label: string) => `${supplier} now repeats ${label.toLowerCase()}. Each bill is made on its date and shows up here.`,
  stopped: (supplier: string) => `${supplier} stopped. Nothing more will be billed until you resume it.`,
  resumed: (supplier: string, date: string) => `${supplier} resumed. The next bill is on ${date}.`,
  skipped: "Skipped. The next one comes as usual.",
  amountChanged: (supplier: string, amount: string) => `${supplier} will be billed ${amount} from the next bill.`,
} as const;

export const ASK = {
  cancelOne: {
    title: (number: string) => `Cancel ${number}?`,
    detail: (supplier: string) =>
      `For a bill you no longer owe ${supplier}. What it put in your books is reversed; it stays under Cancelled and can be brought back.`,
    repeating: " Its repeat keeps running — stop that from Repeating if the service has ended.",
    confirm: "Cancel bill",
  },
  cancelMany: {
    title: (n: number) => `Cancel ${n} ${nounFor(n, "bill", "bills")}?`,
    detail: "For bills you no longer owe. What they put in your books is reversed; they stay under Cancelled and can be brought back.",
    confirm: "Cancel them",
  },
  cancelReason: { label: "Why", placeholder: "Plan cancelled with the supplier" },
  bringBack: {
    title: (number: string) => `Bring back ${number}?`,
    detail: (supplier: string) => `It is owed to ${supplier} again and goes back in your books with a new entry dated today. The cancellation stays on its history.`,
    reason: { label: "Why (optional)", placeholder: "Supplier billed it after all", optional: true },
    confirm: "Bring it back",
  },
  reject: {
    title: (number: string) => `Reject ${number}?`,
    detail: "It stays on your books, marked rejected, with your reason.",
    reason: { label: "Why", placeholder: "Wrong amount" },
    confirm: "Reject bill",
  },
  cancelSchedule: {
    title: "Cancel this scheduled payment?",
    detail: "The bill stays; only the plan to pay it on that date goes.",
    confirm: "Cancel payment",
  },
  stop: {
    title: (supplier: string) => `Stop ${supplier}?`,
    detail: "No more bills are made for it. Bills already made stay as they are. You can resume it any time.",
    reason: { label: "Why (optional)", placeholder: "Cancelled the subscription", optional: true },
    confirm: "Stop repeating",
  },
  skip: {
    title: (supplier: string) => `Skip the next ${supplier} bill?`,
    detail: (date: string) => `The one due ${date} is left out; the one after comes as usual.`,
    confirm: "Skip it",
  },
} as const;

export const DIALOGS = {
  cancel: "Cancel",
  saving: "Saving…",
  payTitle: (supplier: string) => `Pay ${supplier}`,
  payDetail: (number: string, balance: string) => `${number} · ${balance} still owed`,
  amount: (code: string) => `Amount (${code})`,
  payFrom: "Pay from",
  loadingAccounts: "Loading accounts…",
  chooseAccount: "Choose an account",
  paidOn: "Paid on",
  note: "Note (optional)",
  stillOwed: (rest: string) => `${rest} will still be owed.`,
  partPayment: "Record part payment",
  payment: "Record payment",
  withholding: (supplier: string, gets: string, withheld: string, rate: number) => `${supplier} receives ${gets}; ${withheld} (${rate}%) is withheld and owed to URA.`,
  scheduleTitle: (supplier: string) => `Schedule a payment to ${supplier}`,
  scheduleDetail: "It waits until that date. Nothing leaves your account before you say so.",
  payOn: "Pay on",
  schedule: "Schedule payment",
  repeatTitle: (supplier: string) => `Repeat ${supplier}`,
  repeatDetail: (total: string) => `A new bill for ${total} is made on each date, posted to your books like one you typed in, and shows up here. Stop or resume it any time.`,
  firstOn: "First new bill on (optional)",
  firstHint: "Leave empty for the next date after this bill.",
  repeatIt: "Repeat it",
  resumeTitle: (supplier: string) => `Resume ${supplier}`,
  resumeDetail: "The next bill is made on this date, then it carries on as before. Nothing is billed for the time it was stopped.",
  nextOn: "Next bill on",
  resume: "Resume",
  changeTitle: (supplier: string) => `Change what ${supplier} costs`,
  changeDetail: "From the next bill on. Bills already made keep their amount.",
  save: "Save",
} as const;
