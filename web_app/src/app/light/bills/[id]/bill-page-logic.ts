// The bill page's rules: which actions a bill offers, the texts of its
// heading, lines, totals, payments and history, the forms' checks and bodies,
// and the notices of each action.
import { amountText, formatMoneyMinor, readTypedAmount, readTime, utcDay, wordsForCode } from "@web/lib/page-helpers";
import { shortDay } from "@web/lib/page-kit/day-text";
import type { Bill } from "../bill-form/bill-types";
import { withholdingSplit } from "../bill-form/withholding";
import { shownAmount, text } from "@web/lib/page-kit/answer";

export interface CreditNote {
  id: string;
  issued_at: string;
  reason: string;
  supplier_reference: string | null;
  amount_minor: number;
}

export const billPath = (id: string) => `/bills/${encodeURIComponent(id)}`;
export const creditNotesPath = (id: string) => `${billPath(id)}/credit-notes`;
export const statementHref = (name: string) => `/light/bills/statement?supplier=${encodeURIComponent(name)}`;

// A figure the answer lacks shows as "—".
export const money = (minor: number, bill: Pick<Bill, "currency">) => shownAmount(minor, (m) => formatMoneyMinor(m, text(bill.currency) || null));

const isVoid = (b: Pick<Bill, "status">) => b.status === "void";
const isPending = (b: Pick<Bill, "approval_status">) => b.approval_status === "pending_owner" || b.approval_status === "pending_second";
// What the supplier has been paid and what was withheld from them for URA.
export const paidOf = (b: Pick<Bill, "amount_paid_minor" | "withheld_minor">) => (b.amount_paid_minor ?? 0) + (b.withheld_minor ?? 0);
const nothingPaid = (b: Bill) => paidOf(b) === 0 && (b.payments ?? []).length === 0;

export type ActionKey =
  | "approve"
  | "reject"
  | "pay"
  | "print"
  | "share"
  | "open-file"
  | "download-file"
  | "file-to-library"
  | "from-library"
  | "edit"
  | "credit"
  | "cancel"
  | "attach";

export interface ActionButton {
  key: ActionKey;
  label: string;
}

// The bill's buttons, in order.
export function actionButtons(b: Bill, businessActive: boolean): ActionButton[] {
  const out: ActionButton[] = [];
  const live = !isVoid(b);
  const owed = b.balance_due_minor > 0;
  if (live && isPending(b)) out.push({ key: "approve", label: "Approve" }, { key: "reject", label: "Reject" });
  else if (live && owed) out.push({ key: "pay", label: "Pay" });
  out.push({ key: "print", label: "Print / PDF" }, { key: "share", label: "Share" });
  if (b.has_document) out.push({ key: "open-file", label: "Their invoice" }, { key: "download-file", label: "Download it" }, { key: "file-to-library", label: "Save to Documents" });
  if (businessActive) out.push({ key: "from-library", label: b.has_document ? "Replace from Documents" : "From Documents" });
  if (live && nothingPaid(b) && (b.credited_minor ?? 0) === 0) out.push({ key: "edit", label: "Edit" });
  if (live && owed) out.push({ key: "credit", label: "Credit note" });
  if (live && nothingPaid(b)) out.push({ key: "cancel", label: "Cancel bill" });
  out.push({ key: "attach", label: b.has_document ? "Replace the invoice" : "Attach their invoice" });
  return out;
}

export function factsLine(b: Bill): string {
  return `${b.bill_number}${b.supplier_reference ? ` · their invoice ${b.supplier_reference}` : ""} · dated ${shortDay(b.issued_at)} · due ${shortDay(b.due_at)}`;
}

export function voidText(b: Bill): string {
  return `Cancelled${b.void_reason ? `: ${b.void_reason}` : ""}. What it put in your books was reversed; it is kept here as a record.`;
}

export function repeatText(b: Bill): string {
  return `Part of a repeating bill${b.repeat_period ? ` (${b.repeat_period})` : ""}.`;
}

export const REPEAT_LINK = "Stop, resume or change it under Bills → Repeating.";

export function lineCells(l: Bill["lines"][number], b: Bill): string[] {
  return [
    l.description,
    String(l.qty),
    money(l.unit_price_minor, b),
    wordsForCode(l.category_code) || "—",
    l.vat_rate_pct > 0 ? `${l.vat_rate_pct}% · ${money(l.vat_minor, b)}` : "—",
    money(l.total_minor, b),
  ];
}

export const noLinesText = (b: Bill) => `Entered as a total, before bills had lines: ${wordsForCode(b.expense_category_code)}.`;

// One VAT rate above 0 on every line, else null.
export function sharedVatRate(b: Bill): number | null {
  const rates = new Set((b.lines ?? []).map((l) => l.vat_rate_pct));
  const [only] = [...rates];
  return rates.size === 1 && only !== undefined && only > 0 ? only : null;
}

export function totalRows(b: Bill): [string, string][] {
  const rate = sharedVatRate(b);
  const rows: [string, string][] = [
    ["Before VAT", money(b.subtotal_minor ?? b.total_minor, b)],
    [`VAT${rate !== null ? ` (${rate}%)` : ""}`, money(b.vat_minor ?? 0, b)],
    ["Total", money(b.total_minor, b)],
    ["Paid", money(paidOf(b), b)],
  ];
  if ((b.withheld_minor ?? 0) > 0) rows.push(["of which withheld for URA", money(b.withheld_minor, b)]);
  if ((b.credited_minor ?? 0) > 0) rows.push(["Credited by the supplier", `−${money(b.credited_minor, b)}`]);
  rows.push(["Owed", money(b.balance_due_minor, b)]);
  return rows;
}

export const withholdingNote = (b: Bill) => (b.wht_rate_pct ? `${b.wht_rate_pct}% withholding tax is kept back from each payment and owed to URA.` : null);

// A payment's own line: the date with its note, and what the supplier got with what was withheld.
export function paymentLine(p: Bill["payments"][number], b: Bill): { when: string; amount: string } {
  const withheld = p.withholding_minor ?? 0;
  return {
    when: `${shortDay(p.occurred_at)}${p.note ? ` · ${p.note}` : ""}`,
    amount: `${money(p.amount_minor - withheld, b)}${withheld > 0 ? ` + ${money(withheld, b)} withheld` : ""}`,
  };
}

export function scheduledText(b: Bill): string | null {
  const waiting = (b.payment_schedules ?? []).filter((s) => s.status === "scheduled");
  return waiting.length ? `Scheduled: ${waiting.map((s) => `${money(s.amount_minor, b)} on ${shortDay(s.scheduled_for)}`).join(", ")}` : null;
}

export function creditLine(c: CreditNote, b: Bill): { what: string; amount: string } {
  return { what: [shortDay(c.issued_at), c.reason, c.supplier_reference].filter((v) => v).join(" · "), amount: `−${money(c.amount_minor, b)}` };
}

export function approvalsText(b: Bill): string | null {
  const a = b.approvals ?? [];
  return a.length ? `${a.map((x) => `Approved by ${x.by} (${shortDay(x.at)})`).join(" and ")}.` : null;
}

export function historyLines(b: Bill): string[] {
  return (b.history ?? []).map((h) => `${h.what} · ${h.by} · ${shortDay(h.at)}${h.reason ? ` “${h.reason}”` : ""}`);
}

// ---- forms

// A typed amount by the one amount reader; text that does not read counts 0, which the forms refuse.
export const readTyped = (text: string, currency: string) => readTypedAmount(text, currency) ?? 0;

export const today = (now: Date = new Date()) => utcDay(now);

export interface PayState {
  amount: string;
  accountId: string;
  day: string;
  withhold: boolean;
}

export interface PayOutcome {
  amount: number;
  withheld: number;
  supplierGets: number;
}

export function payFigures(b: Bill, form: PayState): PayOutcome {
  const amount = readTyped(form.amount, b.currency);
  const split = b.wht_rate_pct && form.withhold ? withholdingSplit(amount, b) : { withheld: 0, supplierGets: amount };
  return { amount, withheld: split.withheld, supplierGets: split.supplierGets };
}

export function withholdLabel(b: Bill, f: PayOutcome): string {
  const supplier = b.supplier_name;
  return `Withhold ${b.wht_rate_pct}%: ${supplier} receives ${money(f.supplierGets, b)}${f.withheld > 0 ? `, URA is owed ${money(f.withheld, b)}` : ""}.`;
}

export const canPay = (form: PayState, f: PayOutcome) => form.accountId !== "" && f.amount > 0;

export function payBody(b: Bill, form: PayState) {
  return {
    money_location_id: form.accountId,
    amount_minor: payFigures(b, form).amount,
    occurred_at: `${form.day}T12:00:00Z`,
    withhold: b.wht_rate_pct ? form.withhold : null,
  };
}

export function paidNotice(b: Bill, f: PayOutcome): string {
  const paid = `Paid ${money(f.supplierGets, b)} to ${b.supplier_name}`;
  return f.withheld > 0 ? `${paid}; ${money(f.withheld, b)} owed to URA.` : `${paid}.`;
}

export const REASON_MIN = 3;
export const canCancel = (reason: string) => reason.trim().length >= REASON_MIN;

export interface CreditState {
  amount: string;
  reason: string;
  reference: string;
}

export function canCredit(b: Bill, f: CreditState): boolean {
  const amount = readTypedAmount(f.amount, b.currency) ?? 0;
  return amount > 0 && amount <= b.balance_due_minor && f.reason.trim().length >= REASON_MIN;
}

export function creditBody(b: Bill, f: CreditState) {
  return { amount_minor: readTypedAmount(f.amount, b.currency) ?? 0, reason: f.reason.trim(), supplier_reference: f.reference.trim() || null };
}

export const creditDetail = (b: Bill) =>
  `The supplier takes something off what you owe — goods returned, a discount, an overcharge. Up to ${money(b.balance_due_minor, b)}.`;

export const FORMS = {
  payAmount: (code: string) => `Settles (${code})`,
  from: "From",
  loading: "Loading…",
  chooseAccount: "Choose an account",
  paidOn: "Paid on",
  payButton: (amount: string) => `Pay ${amount}`,
  paying: "Paying…",
  payFailed: "The payment could not be recorded.",
  cancelTitle: "Cancel this bill",
  cancelDetail: "For a bill you no longer owe, before anything is paid on it. What it put in your books is reversed; it stays here, marked cancelled, and can be brought back.",
  cancelReason: "Why — kept with the bill",
  cancelButton: "Cancel bill",
  creditTitle: "Supplier credit note",
  creditAmount: (code: string) => `Amount (${code})`,
  creditReason: "What it is for",
  creditReference: "Their credit note number",
  creditButton: "Record credit",
} as const;

export const NOTICES = {
  approved: "Approved. It can be paid now.",
  rejected: "Rejected.",
  cancelled: "Cancelled.",
  restored: "Brought back. It is owed again and back in your books with a new entry dated today.",
  credited: "Credit note recorded.",
  saved: "Saved.",
  attached: "Invoice attached.",
  filed: "Filed in Documents, in the Bills folder.",
  fromLibrary: (title: string) => `${title} attached from Documents.`,
  failed: "That did not work.",
  notAttached: "The file could not be attached.",
  notOpened: "The invoice could not be opened.",
  notDownloaded: "The invoice could not be downloaded.",
} as const;

// ---- their invoice

export const fileNameOf = (b: Pick<Bill, "document_file_name" | "bill_number">) => b.document_file_name || b.bill_number || "invoice";

// Shown in a window of its own only as a PDF or a photo; anything else the
// server sends is handed over as a plain file, never rendered.
export function shownType(type: string): string {
  return /^(application\/pdf|image\/(png|jpe?g|webp|gif|heic|heif))$/i.test(type.trim()) ? type : "application/octet-stream";
}

export interface LibraryDocument {
  id: string;
  title: string;
  folder?: string | null;
  file_name?: string | null;
  mime_type?: string | null;
  source?: string | null;
  created_at?: string | null;
}

const ATTACHABLE = /\.(pdf|jpe?g|png|webp|heic|heif)$/i;

export function attachable(d: LibraryDocument): boolean {
  return ATTACHABLE.test(d.file_name ?? "") || /pdf|image/i.test(d.mime_type ?? "");
}

export function libraryMatches(docs: readonly LibraryDocument[], search: string): LibraryDocument[] {
  const q = search.trim().toLowerCase();
  return docs.filter(attachable).filter((d) => !q || [d.title, d.folder, d.file_name].some((v) => (v ?? "").toLowerCase().includes(q)));
}

export function extensionOf(d: LibraryDocument): string {
  const m = /\.([^.]+)$/.exec(d.file_name ?? "");
  return m ? m[1]!.slice(0, 4).toUpperCase() : "";
}

export const docLine = (d: LibraryDocument) => [d.folder, d.file_name, d.created_at ? shortDay(d.created_at) : null].filter((v) => v).join(" · ");

export const noDocsText = (search: string) => `No PDFs or photos in Documents${search.trim() ? " match that" : " yet"}.`;

export const LIBRARY = {
  title: "Attach from Documents",
  detail: "An invoice already filed in your Documents — a copy is attached, so tidying Documents later never takes it off the bill.",
  find: "Find it",
  placeholder: "Title, folder or file name",
  opening: "Opening your Documents…",
  failed: "Your Documents could not be read.",
  retry: "Try again",
} as const;

export function documentsOf(answer: unknown): LibraryDocument[] {
  const a = answer as { documents?: unknown; items?: unknown } | null;
  const list = Array.isArray(a?.documents) ? a.documents : Array.isArray(a?.items) ? a.items : [];
  return list as LibraryDocument[];
}

// The latest payment by time.
export function latestPayment(b: Bill): Bill["payments"][number] | null {
  let best: Bill["payments"][number] | null = null;
  for (const p of b.payments ?? []) {
    const t = readTime(p.occurred_at)?.getTime() ?? 0;
    if (!best || t >= (readTime(best.occurred_at)?.getTime() ?? 0)) best = p;
  }
  return best;
}

export const plainMoney = (minor: number, b: Pick<Bill, "currency">) => `${b.currency.toUpperCase()} ${amountText(minor, b.currency)}`;
