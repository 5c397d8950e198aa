// What leaves the credit book: print windows, the CSV file, reminder links
// and the question for the assistant.
import { printDocument } from "@ui/printable/print";
import { csvText, downloadText } from "@web/lib/csv";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { localDay, mailtoLink, whatsappNumberFor, whatsappShareLink } from "@web/lib/page-helpers";
import { CSV_HEADER, CSV_MIME, csvFileName, csvRows, emailSubject, reminderText } from "./credit-logic";
import { bookDocument, receiptDocument, statementDocument, type PaidReceipt } from "./credit-printables";
import { WENDARI_QUESTION } from "./credit-texts";
import type { CreditAccount, CreditLedger } from "./credit-types";

// A blocked print window is not reported here.
export function printBook(accounts: readonly CreditAccount[], currency: string, business: BusinessRecord | null, now = new Date()): void {
  printDocument(bookDocument(accounts, currency, localDay(now), now, business));
}

export function printStatement(ledger: CreditLedger, business: BusinessRecord | null, now = new Date()): void {
  printDocument(statementDocument(ledger, now, business));
}

export function printReceipt(receipt: PaidReceipt, business: BusinessRecord | null, now = new Date()): void {
  printDocument(receiptDocument(receipt, now, business));
}

export function exportBook(accounts: readonly CreditAccount[], now = new Date()): void {
  downloadText(csvText(CSV_HEADER, csvRows(accounts)), csvFileName(localDay(now)), CSV_MIME);
}

const countryOf = (b: BusinessRecord | null) => b?.country_code || "UG";

// The WhatsApp link for a phone, or null when the phone makes no WhatsApp number.
export function whatsappLink(phone: string | null, message: string, business: BusinessRecord | null): string | null {
  const number = whatsappNumberFor(phone, countryOf(business));
  return number ? whatsappShareLink(number, message) : null;
}

export function reminderLink(a: CreditAccount, business: BusinessRecord | null): string | null {
  return whatsappLink(a.phone, reminderText(a, business?.name), business);
}

export function reminderMail(a: CreditAccount, business: BusinessRecord | null): string | null {
  return a.email ? mailtoLink(a.email, emailSubject(business?.name), reminderText(a, business?.name)) : null;
}

export function openInNewWindow(url: string): void {
  window.open(url, "_blank", "noopener,noreferrer");
}

export function askWendari(): void {
  window.dispatchEvent(new CustomEvent("vek:wendari-ask", { detail: { message: WENDARI_QUESTION } }));
}
