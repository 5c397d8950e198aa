// The records the purchase orders page reads and sends.

export interface OrderLine {
  id: string;
  description: string;
  // a decimal number: 2.5 kg is fine
  quantity: number;
  quantity_received: number;
  unit_price_minor: number;
  line_total_minor: number;
  product_id: string | null;
}

export interface PurchaseOrder {
  id: string;
  po_number: string;
  supplier_id: string | null;
  supplier_name: string | null;
  status: string;
  currency: string;
  total_minor: number;
  created_at: string;
  expected_delivery_at: string | null;
  approved_at: string | null;
  delivery_location: string | null;
  note: string | null;
  linked_bill_id: string | null;
  lines: OrderLine[];
}

export interface Supplier {
  id: string;
  name: string;
  contact_person?: string | null;
  phone?: string | null;
  email?: string | null;
  payment_terms_days?: number | null;
}

export interface BillChoice {
  id: string;
  bill_number: string;
  supplier_name: string | null;
  total_minor: number;
  currency: string;
  status: string;
}

// What "Order what's low" reads of a product; the reorder level and cost may
// be missing on older records.
export interface StockProduct {
  id: string;
  name: string;
  currency?: string | null;
  track_stock?: boolean;
  reorder_at?: number | null;
  available_qty?: number | null;
  cost_price_minor?: number | null;
}

// One line of the order form as typed.
export interface FormLine {
  key: string;
  description: string;
  quantity: string;
  price: string;
  product_id: string | null;
}

export interface OrderDraft {
  supplier_id: string;
  note: string;
  deliver_by: string;
  lines: FormLine[];
}

export interface OrderBody {
  supplier_id: string | null;
  currency: string;
  expected_delivery_at: string | null;
  note: string | null;
  lines: Array<{ description: string; quantity: number; unit_price_minor: number; product_id?: string }>;
}
