// Prepared export files and recurring deliveries. A job keeps the file it
// was prepared with, so a later download gives the same rows.
import type { Business, DemoState } from "./state.js";

// What one export is asked for: its type and the filters its rows are chosen by.
export interface ExportRequest {
  export_type: ExportType;
  range_key: string;
  review_status: string | null;
  transaction_type: string | null;
  money_location_id: string | null;
  supplier_name: string | null;
  date_from: string | null;
  date_to: string | null;
  include_inactive: boolean;
  limit: number;
}

// The exports route's own job builder, handed in by the seed so files are prepared as the page prepares them.
export type PrepareJob = (state: DemoState, b: Business, r: ExportRequest) => ExportJob;

export const EXPORT_TYPES = [
  "transactions_csv",
  "customers_csv",
  "products_csv",
  "invoices_csv",
  "supplier_bills_csv",
  "supplier_statement_csv",
  "accounting_statements_csv",
  "tax_filing_csv",
  "weekly_summary_txt",
] as const;
export type ExportType = (typeof EXPORT_TYPES)[number];

export type FilterValue = string | boolean;

export interface ExportJob {
  id: string;
  business_id: string;
  export_type: ExportType;
  status: string;
  filename: string;
  created_at: string;
  row_count: number | null;
  filters: Record<string, FilterValue>;
  content_type: string;
  content: string;
}

export interface ExportSchedule {
  id: string;
  business_id: string;
  label: string;
  export_type: ExportType;
  cadence: "daily" | "weekly" | "monthly";
  delivery_channel: "in_app" | "email";
  recipient_email: string | null;
  next_run_at: string;
  is_active: boolean;
  // The body it was made with: the filters each run prepares its job from.
  request: Record<string, unknown>;
}

export interface ShareLink {
  token: string;
  business_id: string;
  scope: string;
  expires_at: string;
}

export interface ExportBook {
  jobs: ExportJob[];
  schedules: ExportSchedule[];
  share_links: ShareLink[];
}

export function emptyExportBook(): ExportBook {
  return { jobs: [], schedules: [], share_links: [] };
}

// A few files already prepared for each business, one that failed, and a
// weekly summary sent to the shop's owner.
export function seedExports(state: DemoState, shopId: string, cafeId: string, prepareJob: PrepareJob): ExportBook {
  const book = emptyExportBook();
  // Jobs are prepared into the book being built.
  state.exports = book;
  const at = (days: number) => new Date(state.now().getTime() - days * 86_400_000).toISOString();
  const shop = state.businesses.find((b) => b.id === shopId)!;
  const cafe = state.businesses.find((b) => b.id === cafeId)!;
  const plain = { range_key: "30d", review_status: null, transaction_type: null, money_location_id: null, supplier_name: null, date_from: null, date_to: null, include_inactive: false, limit: 250 } as const;
  const seeded = (b: typeof shop, days: number, r: Partial<ExportRequest> & { export_type: ExportType }, status = "completed") => {
    const job = prepareJob(state, b, { ...plain, ...r });
    job.created_at = at(days);
    job.status = status;
    if (status !== "completed") job.row_count = null;
  };
  seeded(shop, 9, { export_type: "customers_csv" });
  seeded(shop, 3, { export_type: "transactions_csv", transaction_type: "income" });
  seeded(shop, 1, { export_type: "invoices_csv" }, "failed");
  seeded(cafe, 2, { export_type: "products_csv", include_inactive: true });
  book.schedules.push({
    id: "exs-seed-1",
    business_id: shopId,
    label: "Monday summary",
    export_type: "weekly_summary_txt",
    cadence: "weekly",
    delivery_channel: "email",
    recipient_email: null,
    next_run_at: new Date(state.now().getTime() + 3 * 86_400_000).toISOString(),
    is_active: true,
    request: { ...plain, export_type: "weekly_summary_txt", range_key: "7d" },
  });
  return book;
}
