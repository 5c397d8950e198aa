// An accounting practice's access request: what each asked area lets them
// do, the powerful actions worth a second look, and the approval body.

type ScopeRow = [module: string, label: string, actions: Record<string, string>];

const SCOPES: ScopeRow[] = [
  ["transactions", "Transactions", {
    read: "See your transactions",
    categorize: "Suggest categories for your transactions",
    comment: "Leave notes on transactions for you to read",
    approve: "Approve transaction changes without a second pair of eyes",
    create: "Record new transactions in your books",
  }],
  ["reconciliation", "Bank reconciliation", {
    read: "See your bank reconciliations",
    match: "Match your statement lines to transactions",
    propose: "Propose reconciliation adjustments for you to approve",
    approve: "Complete reconciliations without your approval",
  }],
  ["journals", "Journal entries", {
    read: "See your journal entries",
    create: "Draft journal entries — nothing posts until you approve it",
    approve: "Post journal entries straight to your books",
    post_adjustment: "Post adjusting entries directly",
  }],
  ["reports", "Reports", { read: "See your reports", generate: "Generate reports and report packs from your figures" }],
  ["documents", "Documents", { read: "See documents you have shared", request: "Ask you for documents they need" }],
  ["close", "Month-end close", {
    read: "See your month-end progress and what is blocking it",
    approve: "Sign off your month-end",
    lock_period: "Lock a period so it can no longer be edited",
    reopen: "Reopen a period you had closed",
  }],
  ["payroll", "Payroll", { read: "See your payroll", create: "Prepare payroll runs", approve: "Approve and finalise payroll" }],
  ["invoices", "Invoices", { read: "See your invoices", create: "Draft invoices", approve: "Send invoices to your customers" }],
  ["bills", "Bills", { read: "See your supplier bills", create: "Record supplier bills", approve: "Approve bills for payment" }],
];

export const POWERFUL_ACTIONS = ["approve", "post_adjustment", "lock_period", "reopen"];

export const NEVER_ABLE = [
  "Move your money, or change your bank or mobile money details",
  "Add, remove or pay your staff",
  "Change who owns the business, or invite anyone else to it",
  "Delete your records — anything reversed stays on the audit trail",
];

export interface ScopeArea {
  module: string;
  label: string;
  actions: string[];
  sentences: string[];
}

// The asked areas in the table's order (others after, by key); "read" first within each.
export function scopeAreas(requested: Record<string, readonly string[]>): ScopeArea[] {
  const order = (m: string) => {
    const i = SCOPES.findIndex(([k]) => k === m);
    return i < 0 ? SCOPES.length : i;
  };
  const modules = Object.keys(requested).sort((a, b) => order(a) - order(b) || (a < b ? -1 : a > b ? 1 : 0));
  return modules.map((module) => {
    const row = SCOPES.find(([k]) => k === module);
    const actions = [...(requested[module] ?? [])].sort((a, b) => (a === "read" ? -1 : b === "read" ? 1 : 0));
    const label = row ? row[1] : module.replace(/_/g, " ");
    const sentences = actions.map((a) => row?.[2][a] ?? `${label}: ${a}`);
    return { module, label, actions, sentences };
  });
}

export function hasPowerful(areas: readonly ScopeArea[], allowed: ReadonlySet<string>): boolean {
  return areas.some((a) => allowed.has(a.module) && a.actions.some((x) => POWERFUL_ACTIONS.includes(x)));
}

export interface ApproveBody {
  business_id: string;
  scope?: Array<{ module_key: string; actions: string[] }>;
}

// The whole request sends no scope; a narrowed one sends only the ticked areas.
export function approveBody(businessId: string, areas: readonly ScopeArea[], allowed: ReadonlySet<string>): ApproveBody {
  const kept = areas.filter((a) => allowed.has(a.module));
  if (kept.length === areas.length) return { business_id: businessId };
  return { business_id: businessId, scope: kept.map((a) => ({ module_key: a.module, actions: a.actions })) };
}

export const ACCESS = {
  requests: "Access requests",
  noRequests: "No pending requests.",
  steps: ["Who is asking", "What they can do", "Confirm"] as const,
  asked: (practice: string) => `${practice} has asked for access to your books.`,
  addressed: (address: string) => ` They addressed it to ${address} — check that is the person you dealt with.`,
  unknown: "If you do not recognise this practice, decline. They are told nothing about your books unless you approve.",
  see: "See what they are asking for",
  decline: "Decline",
  declineFailed: "Could not decline the request.",
  able: "They will be able to",
  allow: "Allow",
  never: "They will never be able to",
  secondLook: "Worth a second look.",
  secondLookDetail:
    " This request includes approving or posting without you in the loop. Most bookkeeping engagements do not need it — untick anything you are unsure about; they can always ask again.",
  continue: "Continue",
  back: "Back",
  allOff: "You have turned everything off. Decline the request instead.",
  whichBusiness: "Which business are you granting access to?",
  chooseBusiness: "Choose a business…",
  willGet: (practice: string, business: string) => `${practice} will get access to ${business}.`,
  narrowed: (k: number, n: number) => `You have narrowed this to ${k} of ${n} areas.`,
  everything: "You are granting everything they asked for.",
  yours: " You can change or remove it at any time, and your records stay yours either way.",
  grant: "Grant access",
  granting: "Granting access…",
  tryAgain: "Try again",
  grantFailed: "Could not grant access. Nothing has changed.",
  granted: (practice: string, business: string) => `${practice} now has access to ${business}.`,
  grantedLess: "You granted less than they asked for. They can see exactly what you allowed, and nothing else.",
  grantedAll: "They can do exactly what you allowed, and nothing else.",
  grantedYours: " Your records stay yours, and you can remove them whenever you like.",
  undo: "Undo",
  removing: "Removing…",
  undoFailed: "Could not undo. Their access is still active.",
  manage: "Manage their access",
  waitingTitle: "Your accountant is waiting on you",
  waitingDetail: "Reply here and they’ll see it straight away.",
  overdue: "overdue",
  askedBy: (business: string, practice: string | null | undefined) => `${business} · asked by ${practice || "your accountant"}`,
  due: (date: string) => ` · due ${date}`,
  notePlaceholder: "e.g. Emailed it over just now",
  markSent: "Mark as sent",
  sending: "Sending…",
  sent: "Sent to your accountant.",
  sendFailed: "Could not send",
  withAccess: "Accountants with access",
  can: (engagement: string, modules: readonly string[]) => `${engagement} · can: ${modules.length ? modules.join(", ") : "—"}`,
  remove: "Remove access",
  removeTitle: (practice: string) => `Remove ${practice}'s access?`,
  removeDetail: "Your records stay with you. The accounting firm will no longer be able to view or request documents from this business.",
  removed: (practice: string) => `${practice} removed. Your records are untouched.`,
  removeFailed: "Could not remove",
  noneWithAccess: "No accountant currently has access to your businesses.",
  history: "Access history",
  historyDetail: "Every time access is granted, changed or removed on your businesses, it is recorded here.",
  noHistory: "Nothing recorded yet.",
  loading: "Loading…",
};
