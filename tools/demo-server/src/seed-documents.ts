// The business's document store and the accountant's requests for files.
// File bytes are kept as base64 so the state file stays plain JSON.

export interface DocumentRecord {
  id: string;
  business_id: string;
  title: string;
  file_name: string;
  mime_type: string;
  size_bytes: number;
  folder: string | null;
  note: string | null;
  created_at: string;
  // "upload", "request" (a reply to a request) or "practice" (added by the accountant)
  source: string;
  uploaded_by_side: "business" | "practice";
  shared_with_practice: boolean;
  request_id: string | null;
  content_b64: string;
}

export interface DocumentRequest {
  id: string;
  business_id: string;
  title: string;
  detail: string;
  status: string;
  practice_name: string | null;
  due_date: string | null;
}

export interface DocumentBook {
  documents: DocumentRecord[];
  requests: DocumentRequest[];
}

export const REQUESTED_FOLDER = "Requested";

// A one-page PDF with a line of text, small enough to seed.
export function tinyPdf(line: string): Buffer {
  const text = line.replace(/[()\\]/g, "");
  const stream = `BT /F1 18 Tf 72 720 Td (${text}) Tj ET`;
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let out = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((o, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${o}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const o of offsets) out += `${String(o).padStart(10, "0")} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, "latin1");
}

interface SeedFile {
  id: string;
  title: string;
  file_name: string;
  mime_type: string;
  body: Buffer;
  folder: string | null;
  note?: string;
  days: number;
  source?: string;
  side?: "business" | "practice";
  shared?: boolean;
  request_id?: string;
}

function doc(businessId: string, now: Date, f: SeedFile): DocumentRecord {
  return {
    id: f.id,
    business_id: businessId,
    title: f.title,
    file_name: f.file_name,
    mime_type: f.mime_type,
    size_bytes: f.body.length,
    folder: f.folder,
    note: f.note ?? null,
    created_at: new Date(now.getTime() - f.days * 86_400_000).toISOString(),
    source: f.source ?? "upload",
    uploaded_by_side: f.side ?? "business",
    shared_with_practice: f.shared ?? false,
    request_id: f.request_id ?? null,
    content_b64: f.body.toString("base64"),
  };
}

const day = (now: Date, days: number) => new Date(now.getTime() + days * 86_400_000).toISOString().slice(0, 10);

export function seedDocuments(shopId: string, cafeId: string, now: Date): DocumentBook {
  const text = (s: string) => Buffer.from(s, "utf8");
  return {
    documents: [
      doc(shopId, now, { id: "doc-kla-001", title: "Trading licence 2026", file_name: "trading-licence-2026.pdf", mime_type: "application/pdf", body: tinyPdf("KCCA trading licence 2026"), folder: "Licences", days: 40, shared: true }),
      doc(shopId, now, { id: "doc-kla-002", title: "Shop lease", file_name: "shop-lease.pdf", mime_type: "application/pdf", body: tinyPdf("Lease: Plot 14, Kampala Road"), folder: "Contracts", days: 120 }),
      doc(shopId, now, { id: "doc-kla-003", title: "Stock count March", file_name: "stock-count-march.csv", mime_type: "text/csv", body: text("item,counted,expected\nSugar 1kg,48,50\nRice 5kg,12,12\nSoap bar,96,100\n"), folder: null, note: "Count done with Peter", days: 6 }),
      doc(shopId, now, { id: "doc-kla-004", title: "Notes for the accountant", file_name: "notes.txt", mime_type: "text/plain", body: text("Two invoices from Ssekandi Hardware were paid in cash.\nThe MTN float top-up on the 3rd is a transfer, not income.\n"), folder: null, days: 2, shared: true }),
      doc(shopId, now, { id: "doc-kla-005", title: "Draft VAT working", file_name: "vat-working.pdf", mime_type: "application/pdf", body: tinyPdf("VAT working - draft from your accountant"), folder: "Tax", days: 4, source: "practice", side: "practice", shared: true }),
      doc(shopId, now, { id: "doc-kla-006", title: "Bank statement February", file_name: "stanbic-february.csv", mime_type: "text/csv", body: text("date,description,amount\n2026-02-01,Opening,2400000\n2026-02-28,Closing,2450000\n"), folder: REQUESTED_FOLDER, days: 10, source: "request", shared: true, request_id: "drq-kla-000" }),
      doc(cafeId, now, { id: "doc-nbo-001", title: "Food handling certificate", file_name: "food-handling.pdf", mime_type: "application/pdf", body: tinyPdf("Nairobi County food handling certificate"), folder: "Licences", days: 30 }),
      doc(cafeId, now, { id: "doc-nbo-002", title: "Supplier price list", file_name: "supplier-prices.csv", mime_type: "text/csv", body: text("item,price_kes\nMilk 1l,65\nCoffee beans 1kg,1200\n"), folder: null, days: 3, shared: true }),
    ],
    requests: [
      { id: "drq-kla-000", business_id: shopId, title: "February bank statement", detail: "The Stanbic statement for February.", status: "fulfilled", practice_name: "Okello & Co. Accountants", due_date: day(now, -12) },
      { id: "drq-kla-001", business_id: shopId, title: "March bank statement", detail: "The Stanbic statement for March, as a PDF or CSV.", status: "open", practice_name: "Okello & Co. Accountants", due_date: day(now, -2) },
      { id: "drq-kla-002", business_id: shopId, title: "NSSF receipts", detail: "Receipts for this quarter's NSSF payments.", status: "open", practice_name: null, due_date: day(now, 10) },
      { id: "drq-nbo-001", business_id: cafeId, title: "KRA PIN certificate", detail: "A copy of the café's PIN certificate.", status: "open", practice_name: "Mwangi Tax Partners", due_date: null },
    ],
  };
}
