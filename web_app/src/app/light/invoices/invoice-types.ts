// The invoice and business records as the server answers them.

export type InvoiceStatus = "draft" | "sent" | "partial" | "overdue" | "paid" | "void";

export interface InvoiceLine {
  id?: string;
  name: string;
  description: string | null;
  qty: number;
  unit_price_minor: number;
  line_total_minor: number;
  line_kind: "goods" | "tax";
}

export interface InvoicePayment {
  id: string;
  occurred_at: string;
  note: string | null;
  currency: string;
  amount_minor: number;
}

export interface InvoiceFiscal {
  status: string;
  fiscal_number: string | null;
  antifake_code: string | null;
  last_error: string | null;
  attempts: number;
}

export interface Invoice {
  id: string;
  invoice_number: string;
  customer_id: string | null;
  customer_name: string;
  currency: string;
  issued_at: string;
  due_at: string | null;
  note: string | null;
  status: InvoiceStatus;
  total_minor: number;
  amount_paid_minor: number;
  balance_due_minor: number;
  lines: InvoiceLine[];
  payments: InvoicePayment[];
  fiscal: InvoiceFiscal | null;
  etims_qr_code?: string | null;
}

export type { BusinessRecord, MoneyLocation } from "@web/lib/page-kit/data";

export interface CustomerRecord {
  id: string;
  name: string;
  phone?: string | null;
  email?: string | null;
}

export interface ProductRecord {
  id: string;
  name: string;
  price_minor?: number | null;
  currency?: string | null;
}

// A list answer is an array or an object with `items`.
export function listOf<T>(answer: unknown): T[] {
  if (Array.isArray(answer)) return answer as T[];
  if (answer && typeof answer === "object" && Array.isArray((answer as { items?: unknown }).items)) {
    return (answer as { items: T[] }).items;
  }
  return [];
}
