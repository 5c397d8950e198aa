// Paying a run: the server's payout record, the sections it is shown in and
// their texts.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { people } from "./payroll-logic";

export interface Payout {
  id: string;
  employee_id: string;
  employee_name: string;
  rail: string;
  rail_words: string;
  status: "ready" | "sent" | "paid" | "failed";
  destination: string | null;
  bank_name: string | null;
  failure_reason: string | null;
  amount_minor: number;
  currency: string;
  paid_at: string | null;
}

export interface PayoutState {
  label: string;
  currency: string;
  can_pay: boolean;
  to_pay: Array<{ rail: string; words: string; count: number; amount_minor: number }>;
  payouts: Payout[];
  paid_outside: Array<{ line_id: string; employee_name: string; amount_minor: number }>;
  live_providers: string[];
}

export const PAYOUT_STATUS: Record<Payout["status"], string> = { ready: "To pay", sent: "On its way", paid: "Paid", failed: "Failed" };

export const WALLET_RAILS = new Set(["mtn_momo", "airtel_money"]);

export interface RailSection {
  title: string;
  rails: readonly string[];
  text: string;
  file: "bank" | "momo" | null;
}

export const SECTIONS: readonly RailSection[] = [
  { title: "Bank", rails: ["bank_file"], text: "Download the file, upload it in your bank's bulk-payment page, then confirm.", file: "bank" },
  {
    title: "Mobile money (file)",
    rails: ["momo_file"],
    text: "Numbers VEK does not send to directly. Upload the file in your MoMo or Airtel bulk-payment portal, then confirm.",
    file: "momo",
  },
  { title: "Cash", rails: ["cash"], text: "Hand it over, then confirm.", file: null },
  {
    title: "No account in their file",
    rails: ["manual"],
    text: "Add a bank account or mobile-money number to their file — or pay them another way and confirm.",
    file: null,
  },
];

const open = (p: Payout) => p.status === "ready" || p.status === "sent" || p.status === "failed";

// A section is shown while it has payouts ready, sent or failed.
export function sectionPayouts(state: PayoutState, s: RailSection): Payout[] {
  return state.payouts.filter((p) => s.rails.includes(p.rail) && open(p));
}

// The ones "Confirm {n} paid" sends: ready or on their way.
export const confirmable = (list: readonly Payout[]) => list.filter((p) => p.status === "ready" || p.status === "sent");

export const sum = (list: readonly Payout[]) => list.reduce((t, p) => t + p.amount_minor, 0);

export function toPayLines(state: PayoutState): string[] {
  if (state.to_pay.length === 0) return ["Everybody in this run is paid."];
  return state.to_pay.map((t) => `${t.words}: ${t.count} · ${formatMoneyMinor(t.amount_minor, state.currency)}`);
}

export function payoutWhere(p: Payout): string {
  const where = [p.bank_name, p.destination].filter((x) => x).join(" ");
  return where ? ` · ${where}` : "";
}

export const FILE_BUTTON: Record<"bank" | "momo", string> = { bank: "Download the bank file", momo: "Download the mobile-money file" };

export function confirmQuestion(list: readonly Payout[], currency: string): string {
  return `${people(list.length)} · ${formatMoneyMinor(sum(list), currency)} left which account?`;
}

export const PAYING = {
  getting: "Getting everyone ready…",
  title: (label: string | null) => (label ? `Pay ${label}` : "Pay the run"),
  intro: "Everyone goes out the way their file says. Your books record each person when the money is confirmed gone — a failed transfer leaves nothing to undo.",
  addAccount: "Add their account to their file",
  tryAgain: "Try again",
  itFailed: "It failed",
  whatWentWrong: "What went wrong — e.g. wrong number",
  save: "Save",
  walletTitle: "Sent by VEK from your wallet",
  walletText: "Straight from your own MTN MoMo or Airtel Money account to their phones.",
  send: (n: number, amount: string) => `Send ${n} · ${amount}`,
  checkArrived: "Check what arrived",
  didNotGo: "Did not go through",
  confirmPaid: (n: number) => `Confirm ${n} paid`,
  chooseAccount: "Choose an account",
  reference: "Bank or batch reference (optional)",
  paidFolded: (n: number) => `Paid · ${n}`,
  recordedPaid: "· recorded paid",
  noProviders:
    "Connect your MTN MoMo or Airtel Money business wallet under Settings → Paying out, and VEK sends to those numbers for you. ",
  paidOutside: "Paid everyone already, outside VEK?",
  recordWhole: "Record the whole run as paid",
  close: "Close",
  fileFailed: "The file could not be made.",
  notices: {
    retried: (name: string) => `${name} is ready to try again.`,
    failed: (name: string) => `${name} marked as not paid.`,
    sent: (n: number) => `Sent ${n} by mobile money.`,
    checked: "Checked with the wallet.",
    confirmed: (n: number) => `${n} confirmed paid.`,
  },
};

// "Pay {label}": the whole run recorded as paid from one account.
// What "Record the whole run as paid" moves: every line not yet paid (each has
// a payout once the run is prepared; those paid outside VEK have none).
export function unpaidOf(state: Pick<PayoutState, "payouts">): { total: number; count: number } {
  const left = state.payouts.filter((p) => p.status !== "paid");
  return { total: left.reduce((t, p) => t + p.amount_minor, 0), count: left.length };
}

export const WHOLE = {
  summary: (total: string, n: number) => `${total} to ${people(n)}. This records the money leaving your books.`,
  outOf: "Out of",
  loading: "Loading accounts…",
  choose: "Choose an account",
  short: "That account holds less than the run comes to. You can still pay it — the balance will go negative, which is worth knowing before it does.",
  note: "Note (optional)",
  pay: "Pay it",
  paying: "Paying…",
  done: (label: string) => `${label} recorded as paid.`,
};
