// Printing the receipt and the A4 document from a page: built with the QR
// generator and the site origin, then opened, written and printed (in the
// desktop the print shim turns this into a print-window job).
import { siteOrigin } from "../start/web-session";
import { buildDocumentHtml, type PrintableDocument } from "./document";
import { printDocumentHtml, printReceiptHtml, type Opener } from "./print-window";
import { qrEncoder } from "./qr-encoder";
import { buildReceiptHtml, type ReceiptBusiness, type ReceiptOptions, type ReceiptSale } from "./receipt";

const windowOpener: Opener = (url, target, features) => window.open(url, target, features);

export function receiptHtml(sale: ReceiptSale, business: ReceiptBusiness, options: ReceiptOptions = {}): string {
  return buildReceiptHtml(sale, business, options, { siteOrigin: siteOrigin(), qr: qrEncoder });
}

export function printReceipt(sale: ReceiptSale, business: ReceiptBusiness, options: ReceiptOptions = {}, open: Opener = windowOpener): boolean {
  return printReceiptHtml(receiptHtml(sale, business, options), open);
}

export function printDocument(doc: PrintableDocument, open: Opener = windowOpener): boolean {
  return printDocumentHtml(buildDocumentHtml(doc), open);
}
