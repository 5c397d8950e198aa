// The demo's stock transfers between branches, and the stock each branch other
// than the main one holds. The main branch holds the rest of a product's
// stock: what is not at another branch and not on the road. A transfer moves
// stock between branches; it never changes what the business holds, except a
// shortfall found on receiving, which is gone.

export type TransferStatus = "draft" | "sent" | "received" | "cancelled";

export interface TransferLine {
  product_id: string;
  product_name: string;
  // In the product's quantity steps (thousandths for a 1000 scale).
  qty_sent: number;
  qty_received: number | null;
  variance_note: string | null;
}

export interface StockTransfer {
  id: string;
  business_id: string;
  reference: string;
  status: TransferStatus;
  from_branch_id: string;
  to_branch_id: string;
  note: string | null;
  created_at: string;
  sent_at: string | null;
  received_at: string | null;
  cancelled_reason: string | null;
  lines: TransferLine[];
}

// Stock of one product at a branch that is not the main one.
export interface BranchStock {
  business_id: string;
  branch_id: string;
  product_id: string;
  qty: number;
}

export interface TransferBook {
  transfers: StockTransfer[];
  stock: BranchStock[];
}

const DAY = 86_400_000;
const ago = (now: Date, days: number) => new Date(now.getTime() - days * DAY).toISOString();

function line(product_id: string, product_name: string, sent: number, received: number | null = null, note: string | null = null): TransferLine {
  return { product_id, product_name, qty_sent: sent, qty_received: received, variance_note: note };
}

export function seedStockTransfers(shopId: string, now: Date): TransferBook {
  const base = { business_id: shopId, from_branch_id: "brn-kla-main", to_branch_id: "brn-kla-ntinda", note: null, cancelled_reason: null };
  return {
    transfers: [
      {
        ...base, id: "trf-kla-0001", reference: "TRF-0001", status: "received", created_at: ago(now, 21), sent_at: ago(now, 21), received_at: ago(now, 20),
        lines: [line("kla-016", "Soda, Coca-Cola 500ml", 24, 23, "One bottle broke on the boda"), line("kla-018", "Water, Rwenzori 500ml", 12, 12)],
      },
      {
        ...base, id: "trf-kla-0002", reference: "TRF-0002", status: "sent", created_at: ago(now, 4), sent_at: ago(now, 4), received_at: null,
        lines: [line("kla-005", "Salt, Kensalt 1kg", 10), line("kla-034", "Exercise book, 96 pages", 20)],
      },
      {
        ...base, id: "trf-kla-0003", reference: "TRF-0003", status: "draft", created_at: ago(now, 1), sent_at: null, received_at: null,
        note: "For Saturday", lines: [line("kla-012", "Bread, Hot Loaf 500g", 5)],
      },
    ],
    stock: [
      { business_id: shopId, branch_id: "brn-kla-ntinda", product_id: "kla-016", qty: 23 },
      { business_id: shopId, branch_id: "brn-kla-ntinda", product_id: "kla-018", qty: 12 },
    ],
  };
}
