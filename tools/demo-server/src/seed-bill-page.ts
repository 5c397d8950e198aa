// What the bill page keeps beside a bill: the supplier's credit notes and the
// supplier's invoice file attached to it. Bytes are base64 so the state file
// stays plain JSON.

export interface BillCreditNote {
  id: string;
  bill_id: string;
  issued_at: string;
  reason: string;
  supplier_reference: string | null;
  amount_minor: number;
}

export interface BillFile {
  bill_id: string;
  file_name: string;
  mime_type: string;
  content_b64: string;
}

export interface BillPageBook {
  creditNotes: BillCreditNote[];
  files: BillFile[];
}

export function seedBillPage(): BillPageBook {
  return { creditNotes: [], files: [] };
}
