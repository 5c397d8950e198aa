// Records the native commands answer, as the interface reads them.

export interface SessionUser {
  id: string;
  email: string;
  display_name: string | null;
}

export interface SessionBusiness {
  id: string;
  name: string;
  base_currency: string | null;
  country_code: string | null;
  membership_role: string | null;
  modules?: string[];
}

export interface SessionQueue {
  queued: number;
  failed: number;
  oldest_queued_at: string | null;
}

export interface SessionView {
  signed_in: boolean;
  server_url: string;
  user: SessionUser | null;
  business: SessionBusiness | null;
  auth_expired: boolean;
  catalog_ready: boolean;
  last_sync_at: string | null;
  last_sync_error: string | null;
  queue: SessionQueue;
  data_dir: string;
}

export interface WebSession {
  token: string | null;
  server_url: string;
}

export interface SavedEntry {
  path: string;
  folder: string;
  filename: string;
  activity: string;
  activity_folder: string;
  bytes: number;
  saved_at: string;
}

export interface TourRequest {
  delay_ms: number | null;
  copy_dir: string | null;
}

export interface BackupCounts {
  products: number;
  customers: number;
  money_locations: number;
  sales: number;
  held_sales: number;
  queued_outbox: number;
  local_overrides: number;
  snapshots: number;
}

export interface BackupFile {
  filename: string;
  path: string;
  bytes: number;
  modified_at: string;
  is_live: boolean;
}

export interface BackupStatus {
  backup_dir: string;
  live_path: string;
  mirror_path: string | null;
  last_updated_at: string | null;
  live_bytes: number;
  counts: BackupCounts;
  files: BackupFile[];
}

// Any JSON value, as a stored device setting or a cached list comes back.
export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };
export type JsonObject = { [key: string]: JsonValue };

// What the commands take.

// One ticket line as `charge` and `hold_save` read it.
export interface CartLine {
  product_id: string;
  qty: number;
  unit_price_minor: number | null;
  note: string | null;
}

export interface PaymentLeg {
  money_location_id: string;
  amount_minor: number;
}

export interface ChargeRequest {
  lines: CartLine[];
  money_location_id: string;
  customer_id: string | null;
  customer_name: string | null;
  tendered_minor: number | null;
  payments: PaymentLeg[] | null;
  on_account: boolean;
  payment_ref: string | null;
}

export type Paper = "mm58" | "mm80";

// A printer target as stored or typed; the native side checks it before printing.
export type PrintTargetArg = JsonObject;

export interface OutboxEnqueueArgs {
  kind: string;
  path: string;
  payload: JsonValue;
}

// A page's write as the local stand-in applies it.
export interface MutationEvent {
  method: string;
  path: string;
  body: JsonValue;
  result: JsonValue;
  isOffline: boolean;
}

export interface TourSummary {
  completed_at: string;
  count: number;
  files: string[];
  errors: string[];
}

export interface AppInfo {
  name: string;
  version: string;
  platform: string;
}

export interface BusinessSummary {
  id: string;
  name: string;
  base_currency: string | null;
  membership_role: string | null;
}

// The till records. Amounts are integer minor units.

export interface Product {
  id: string;
  name: string;
  category: string | null;
  price_minor: number;
  currency: string;
  sku: string | null;
  barcode: string | null;
  unit_label: string | null;
  track_stock: boolean;
  available_qty: number;
  image_thumb_url: string | null;
  unit: string;
  unit_scale: number;
}

export interface Customer {
  id: string;
  name: string;
  phone: string | null;
  credit_balance_minor: number;
}

export interface MoneyLocation {
  id: string;
  type: string;
  label: string;
  currency: string;
  balance_minor: number;
}

// A held line comes back with only the keys it was stored with.
export interface HeldLine {
  product_id: string;
  qty: number;
  unit_price_minor?: number;
  note?: string;
}

export interface SaleLine {
  product_id: string;
  name: string;
  qty: number;
  unit_price_minor: number;
  line_total_minor: number;
  original_unit_price_minor: number | null;
  note: string | null;
  unit: string | null;
  unit_scale: number | null;
}

export interface LocalSale {
  client_ref: string;
  provisional_no: string;
  receipt_no: string | null;
  status: string;
  error: string | null;
  money_location_id: string;
  money_location_label: string;
  customer_name: string | null;
  currency: string;
  total_minor: number;
  tendered_minor: number | null;
  change_minor: number | null;
  lines: SaleLine[];
  fiscal: JsonValue;
  created_at: string;
  transaction_id: string | null;
  returned_at: string | null;
  return_reason: string | null;
  rounding_minor: number;
}

export interface HeldSale {
  id: string;
  label: string;
  customer_name: string | null;
  lines: HeldLine[];
  total_minor: number;
  currency: string;
  created_at: string;
}

export interface PendingLine {
  product_id: string;
  qty: number;
}

export interface PendingMoney {
  id: string;
  client_ref: string;
  amount_minor: number;
  currency: string;
  money_location_id: string;
  note: string;
  customer_name: string | null;
  created_at: string;
  status: string;
  lines: PendingLine[];
}

// Sync and outbox.

export interface OutboxItem {
  client_ref: string;
  kind: string;
  status: string; // "queued" or "failed"
  attempts: number;
  error: string | null;
  created_at: string;
}

export interface PushReport {
  pushed: number;
  failed: number;
  stopped: string | null;
  auth_expired: boolean;
}

export interface SyncReport {
  push: PushReport;
  pulled: boolean;
  error: string | null;
  at: string;
}

export interface LogRun {
  at: string;
  last_at: string;
  repeats: number;
  pushed: number;
  failed: number;
  pulled: boolean;
  error: string | null;
}

export interface SentItem {
  client_ref: string;
  kind: string;
  attempts: number;
  created_at: string;
  synced_at: string | null;
}

export interface SyncLogOut {
  runs: LogRun[];
  sent: SentItem[];
}

// Printing.

export interface PrintPreviewJob {
  id: number;
  title: string;
  html: string;
  preparing: boolean;
  trigger_print: boolean;
  saved: SavedEntry | null;
}

// Filing.

export interface FilingSettings {
  root_dir: string | null;
  auto_save: boolean;
  group_by_business: boolean;
  group_by_month: boolean;
  save_till_receipts: boolean;
  save_shift_reports: boolean;
  save_prints: boolean;
  save_downloads: boolean;
  auto_print_dialog: boolean;
  custom_folders: Record<string, string>;
}

export interface FolderPreview {
  key: string;
  folder_name: string;
  default_name: string;
  description: string;
  path: string;
  exists: boolean;
}

export interface FilingView {
  settings: FilingSettings;
  resolved_root: string;
  default_root: string;
  business_name: string | null;
  folders: FolderPreview[];
  recent: SavedEntry[];
}

// Backups and the older version's data.

export interface ImportReport {
  statements_executed: number;
  business_id: string | null;
  business_name: string | null;
  counts: BackupCounts;
}

// A cached list the import brought: its path and its data as stored.
export type Snapshot = [string, JsonValue];

export interface ImportSqlResult {
  report: ImportReport;
  snapshots: Snapshot[];
}

export interface LegacySummary {
  path: string;
  queued_sales: number;
  queued_other: number;
  failed: number;
  held: number;
  printer: string | null;
  signed_in_as: string | null;
  business_id: string | null;
}

export interface LegacyReport {
  sales: number;
  other_writes: number;
  held: number;
  printer: boolean;
  already_here: number;
  renamed_to: string | null;
}

// What each command answers, by command name.
export interface NativeAnswers {
  app_info: AppInfo;
  device_setting_get: JsonValue;
  device_setting_set: null;
  lock_unlock: null;
  lock_set_pin: null;
  lock_has_pin: boolean;
  products: Product[];
  customers: Customer[];
  money_locations: MoneyLocation[];
  sale: LocalSale | null;
  charge: LocalSale;
  recent_sales: LocalSale[];
  pending_money: PendingMoney[];
  holds: HeldSale[];
  hold_save: HeldSale;
  hold_take: HeldSale | null;
  sale_return: LocalSale;
  cash_rounding: number;
  session: SessionView;
  sign_in: SessionView;
  sign_out: null;
  businesses: BusinessSummary[];
  switch_business: SessionView;
  web_session: WebSession;
  sync_now: SyncReport;
  outbox_pending: OutboxItem[];
  outbox_enqueue: string;
  outbox_retry: boolean;
  sync_log: SyncLogOut;
  print_receipt: null;
  print_docket: null;
  print_test_page: null;
  open_drawer: null;
  list_printers: string[];
  open_print_preview: PrintPreviewJob;
  get_print_job: PrintPreviewJob | null;
  print_webview: null;
  print_sale: null;
  print_shift_report: null;
  backup_export_sql: SavedEntry;
  backup_import_sql: ImportSqlResult;
  backup_run_now: BackupStatus;
  backup_status: BackupStatus;
  local_apply_mutation: null;
  local_cache_snapshot: null;
  local_remap_id: null;
  local_queue_drained: null;
  legacy_inspect: LegacySummary | null;
  legacy_import: LegacyReport;
  filing_status: FilingView;
  filing_ensure_folders: FilingView;
  filing_save_settings: FilingView;
  filing_save_document: SavedEntry | null;
  filing_write_explicit: SavedEntry;
  filing_open_path: null;
  capture_workspace_screenshot: null;
  finish_screenshot_tour: null;
}

export type NativeCommand = keyof NativeAnswers;
