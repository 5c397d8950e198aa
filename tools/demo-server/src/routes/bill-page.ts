// What the bill page reads and keeps beside a bill: the bill with its
// supplier, the supplier's credit notes, their invoice file (and its copies to
// and from Documents), and a supplier's statement.
import { billBalance, type BillRecord } from "../seed-bills.js";
import type { BillFile } from "../seed-bill-page.js";
import type { DocumentRecord } from "../seed-documents.js";
import { ApiFail, bodyObject, invalid, notFound, ok, type Context, type Route } from "../http.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness } from "./common.js";

const MAX_FILE_BYTES = 10 * 1024 * 1024;
const ATTACHABLE = /\.(pdf|jpe?g|png|webp|heic|heif)$/i;
export const BILLS_FOLDER = "Bills";

function billOf(ctx: Context): BillRecord {
  const business = activeBusiness(ctx);
  const bill = ctx.state.bills.bills.find((b) => b.business_id === business.id && b.id === ctx.params.id);
  if (!bill) throw notFound("Bill");
  return bill;
}

// The bill as its page reads it: the record, what is still owed and the supplier's details.
export function billView(ctx: Context, bill: BillRecord) {
  const s = bill.supplier_id ? ctx.state.bills.suppliers.find((x) => x.id === bill.supplier_id) : undefined;
  const { business_id: _b, ...rest } = bill;
  return {
    ...rest,
    balance_due_minor: billBalance(bill),
    supplier: s ? { name: s.name, contact_person: s.contact_person, phone: s.phone, email: s.email, tax_id: s.tax_id } : null,
  };
}

function creditNotesOf(ctx: Context, bill: BillRecord) {
  return ctx.state.billPage.creditNotes
    .filter((c) => c.bill_id === bill.id)
    .sort((a, b) => a.issued_at.localeCompare(b.issued_at))
    .map(({ bill_id: _b, ...c }) => c);
}

function addCreditNote(ctx: Context) {
  const bill = billOf(ctx);
  const body = bodyObject(ctx);
  const amount = body.amount_minor;
  if (typeof amount !== "number" || !Number.isSafeInteger(amount)) throw invalid([["body", "amount_minor"], "Input should be a valid integer"]);
  if (amount <= 0) throw invalid([["body", "amount_minor"], "The credit must be more than 0."]);
  const reason = typeof body.reason === "string" ? body.reason.trim() : "";
  if (reason.length < 3) throw invalid([["body", "reason"], "Say what the credit is for."]);
  const ref = body.supplier_reference;
  if (ref !== undefined && ref !== null && typeof ref !== "string") throw invalid([["body", "supplier_reference"], "Input should be a valid string"]);
  if (bill.status === "void") throw new ApiFail(409, "This bill is cancelled; there is nothing to credit.");
  if (amount > billBalance(bill)) throw new ApiFail(409, "The credit is more than is still owed on this bill.");
  const at = nowText(ctx.state);
  ctx.state.billPage.creditNotes.push({
    id: nextId(ctx.state, "bcn"), bill_id: bill.id, issued_at: at, reason,
    supplier_reference: typeof ref === "string" && ref.trim() !== "" ? ref.trim() : null, amount_minor: amount,
  });
  bill.credited_minor += amount;
  if (billBalance(bill) <= 0) bill.status = "paid";
  bill.history.push({ what: "Credit note", by: ctx.user!.display_name, at, reason });
  return ok(billView(ctx, bill), 201);
}

function fileOf(ctx: Context, bill: BillRecord): BillFile {
  const f = ctx.state.billPage.files.find((x) => x.bill_id === bill.id);
  if (!f || !bill.has_document) throw notFound("Invoice file");
  return f;
}

function attach(ctx: Context, bill: BillRecord, file: Omit<BillFile, "bill_id">) {
  const files = ctx.state.billPage.files;
  const i = files.findIndex((x) => x.bill_id === bill.id);
  if (i >= 0) files.splice(i, 1);
  files.push({ bill_id: bill.id, ...file });
  bill.has_document = true;
  bill.document_file_name = file.file_name;
}

function upload(ctx: Context) {
  const bill = billOf(ctx);
  const part = ctx.parts?.find((p) => p.name === "file" && p.filename !== null);
  if (!part || !part.bytes) throw invalid([["body", "file"], "Choose the invoice file."]);
  if (part.size === 0) throw new ApiFail(422, "That file is empty.");
  if (part.size > MAX_FILE_BYTES) throw new ApiFail(413, "That file is over 10 MB.");
  const name = part.filename!.split(/[\\/]/).pop()!.trim() || "invoice";
  const type = part.contentType || "application/octet-stream";
  if (!ATTACHABLE.test(name) && !/pdf|^image\//.test(type)) throw new ApiFail(415, "Attach a PDF or a photo of the invoice.");
  attach(ctx, bill, { file_name: name, mime_type: type, content_b64: part.bytes.toString("base64") });
  bill.history.push({ what: "Invoice attached", by: ctx.user!.display_name, at: nowText(ctx.state), reason: null });
  return ok(billView(ctx, bill));
}

function toLibrary(ctx: Context) {
  const bill = billOf(ctx);
  const f = fileOf(ctx, bill);
  const d: DocumentRecord = {
    id: nextId(ctx.state, "doc"), business_id: bill.business_id,
    title: `${bill.supplier_name} ${bill.supplier_reference ?? bill.bill_number}`, file_name: f.file_name, mime_type: f.mime_type,
    size_bytes: Buffer.from(f.content_b64, "base64").length, folder: BILLS_FOLDER, note: null, created_at: nowText(ctx.state),
    source: "upload", uploaded_by_side: "business", shared_with_practice: false, request_id: null, content_b64: f.content_b64,
  };
  ctx.state.documents.documents.push(d);
  return ok({ document_id: d.id, folder: BILLS_FOLDER });
}

function fromLibrary(ctx: Context) {
  const bill = billOf(ctx);
  const body = bodyObject(ctx);
  if (typeof body.document_id !== "string" || body.document_id === "") throw invalid([["body", "document_id"], "Field required"]);
  const d = ctx.state.documents.documents.find((x) => x.business_id === bill.business_id && x.id === body.document_id);
  if (!d || d.source === "request") throw notFound("Document");
  if (!ATTACHABLE.test(d.file_name) && !/pdf|^image\//.test(d.mime_type)) throw new ApiFail(415, "Attach a PDF or a photo of the invoice.");
  // a copy, so tidying Documents never takes it off the bill
  attach(ctx, bill, { file_name: d.file_name, mime_type: d.mime_type, content_b64: d.content_b64 });
  return ok(billView(ctx, bill));
}

interface StatementLine {
  occurred_at: string;
  entry_type: string;
  detail: string | null;
  reference: string | null;
  amount_minor: number;
  running_balance_minor: number;
}

function statement(ctx: Context) {
  const business = activeBusiness(ctx);
  const name = (ctx.query.get("supplier_name") ?? "").trim();
  if (!name) throw invalid([["query", "supplier_name"], "Field required"]);
  const same = (n: string) => n.trim().toLowerCase() === name.toLowerCase();
  const record = ctx.state.bills.suppliers.find((s) => s.business_id === business.id && same(s.name));
  const bills = ctx.state.bills.bills.filter((b) => b.business_id === business.id && ((record && b.supplier_id === record.id) || same(b.supplier_name)));
  if (!record && bills.length === 0) throw notFound("Supplier");
  const entries: Omit<StatementLine, "running_balance_minor">[] = [];
  for (const b of bills) {
    entries.push({ occurred_at: b.issued_at, entry_type: "bill", detail: b.supplier_reference ? `their invoice ${b.supplier_reference}` : b.note, reference: b.bill_number, amount_minor: b.total_minor });
    // a payment settles its whole amount, what was withheld for URA included
    for (const p of b.payments) {
      entries.push({ occurred_at: p.occurred_at, entry_type: "payment", detail: p.withholding_minor > 0 ? `${p.note ? `${p.note}, ` : ""}withholding kept back` : p.note, reference: b.bill_number, amount_minor: -p.amount_minor });
    }
    for (const c of ctx.state.billPage.creditNotes.filter((x) => x.bill_id === b.id)) {
      entries.push({ occurred_at: c.issued_at, entry_type: "credit", detail: c.reason, reference: c.supplier_reference ?? b.bill_number, amount_minor: -c.amount_minor });
    }
    if (b.status === "void" && b.voided_at) {
      const left = b.total_minor - b.amount_paid_minor - b.withheld_minor - b.credited_minor;
      entries.push({ occurred_at: b.voided_at, entry_type: "void", detail: b.void_reason, reference: b.bill_number, amount_minor: -left });
    }
  }
  entries.sort((x, y) => x.occurred_at.localeCompare(y.occurred_at));
  let running = 0;
  const lines = entries.map((e) => ({ ...e, running_balance_minor: (running += e.amount_minor) }));
  const now = ctx.state.now().getTime();
  const open = bills.filter((b) => billBalance(b) > 0);
  return ok({
    supplier_name: record?.name ?? bills[0]!.supplier_name,
    currency: bills[0]?.currency ?? business.base_currency,
    outstanding_minor: open.reduce((n, b) => n + billBalance(b), 0),
    open_bill_count: open.length,
    overdue_bill_count: open.filter((b) => Date.parse(b.due_at) < now).length,
    generated_at: nowText(ctx.state),
    lines,
  });
}

// Their invoice as sent: read before the other bill writes, so the file itself is kept.
export const billFileRoutes: Route[] = [{ method: "POST", pattern: "/bills/:id/document", handler: upload }];

// Read after every fixed "/bills/…" path of the other families, so ":id" takes only bills.
export const billPageRoutes: Route[] = [
  { method: "GET", pattern: "/bills/supplier-statement", handler: statement },
  { method: "GET", pattern: "/bills/:id", handler: (ctx) => ok(billView(ctx, billOf(ctx))) },
  { method: "GET", pattern: "/bills/:id/credit-notes", handler: (ctx) => ok({ credit_notes: creditNotesOf(ctx, billOf(ctx)) }) },
  { method: "POST", pattern: "/bills/:id/credit-notes", handler: addCreditNote },
  {
    method: "GET",
    pattern: "/bills/:id/document",
    handler: (ctx) => {
      const f = fileOf(ctx, billOf(ctx));
      return { status: 200, raw: { contentType: f.mime_type, text: Buffer.from(f.content_b64, "base64"), filename: f.file_name } };
    },
  },
  { method: "POST", pattern: "/bills/:id/document/to-library", handler: toLibrary },
  { method: "POST", pattern: "/bills/:id/document/from-library", handler: fromLibrary },
];
