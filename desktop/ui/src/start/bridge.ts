// The bridge object: one method per application command, with the argument
// names the commands take. Screens call these instead of naming commands.
import { invoke, isNative, subscribe, type Unlisten } from "../platform/ipc";
import { sharedWithinTurn } from "../shared/same-turn";
import type {
  BackupStatus, CartLine, ChargeRequest, FilingSettings, JsonValue, MutationEvent, NativeAnswers, NativeCommand, OutboxEnqueueArgs, Paper,
  PrintTargetArg, SavedEntry, SessionView, TourRequest, TourSummary,
} from "./native-types";

export { isNative };

// What a failed call shows the user: native texts are already sentences.
export function errorText(e: unknown): string {
  if (typeof e === "string") return e;
  if (e instanceof Error) return e.message;
  return "Something went wrong.";
}

// Calls a command by name; resolves with its JSON answer, rejects with its text.
export function call<K extends NativeCommand>(cmd: K, args: Record<string, JsonValue> = {}): Promise<NativeAnswers[K]> {
  return invoke<NativeAnswers[K]>(cmd, args);
}

// A missing optional argument goes over as null, as the commands expect.
function opt<T>(v: T | undefined): T | null {
  return v === undefined ? null : v;
}

// A typed record goes over as the JSON object it is (interfaces carry no index signature).
function json<T extends object>(record: T): JsonValue {
  return record as unknown as JsonValue;
}

// Bytes travel as a JSON array of numbers 0 to 255.
export type Bytes = Uint8Array | number[];

// The shift report as the printer takes it: the server's report with its times as display text.
export type ShiftReportArg = { [key: string]: JsonValue };

function byteArray(bytes: Bytes): number[] {
  return Array.from(bytes);
}

export interface PrintPreviewArgs {
  html: string;
  title?: string | null;
  suggestedName?: string | null;
  activity?: string | null;
  route?: string | null;
  width?: number | null;
  height?: number | null;
  triggerPrint?: boolean;
  preparing?: boolean;
}

export interface SaveDocumentArgs {
  bytes: Bytes;
  suggestedName: string;
  defaultExt?: string | null;
  activity?: string | null;
  route?: string | null;
  title?: string | null;
  force?: boolean;
}

export interface TestPageArgs {
  target: PrintTargetArg;
  label?: string | null;
  printedAt?: string | null;
  paper?: Paper | null;
  kickDrawer?: boolean | null;
}

export interface ScreenshotArgs {
  suggestedName?: string | null;
  route?: string | null;
  title?: string | null;
  quiet?: boolean;
  copyDir?: string | null;
}

export const bridge = {
  session: () => call("session"),
  signIn: (a: { email: string; password: string; serverUrl?: string | null }) =>
    call("sign_in", { email: a.email, password: a.password, serverUrl: a.serverUrl ? a.serverUrl : null }),
  signOut: () => call("sign_out"),
  businesses: () => call("businesses"),
  switchBusiness: (a: { businessId: string }) => call("switch_business", { businessId: a.businessId }),
  syncNow: () => call("sync_now"),
  outboxPending: () => call("outbox_pending"),
  outboxRetry: (a: { clientRef: string }) => call("outbox_retry", { clientRef: a.clientRef }),
  syncLog: (a: { limit?: number | null } = {}) => call("sync_log", { limit: opt(a.limit) }),
  // The till and the frame both reload the catalog when the session changes: one fetch serves both.
  products: sharedWithinTurn(() => call("products")),
  // With the version the page holds ("" for none): "unchanged", the changed rows or
  // the whole list; read by the catalog's own checked reader.
  productsSince: (a: { version: string }) => invoke<JsonValue>("products", { version: a.version }),
  moneyLocations: () => call("money_locations"),
  customers: () => call("customers"),
  charge: (a: { request: ChargeRequest }) => call("charge", { request: json(a.request) }),
  sale: (a: { clientRef: string }) => call("sale", { clientRef: a.clientRef }),
  pendingMoney: () => call("pending_money"),
  recentSales: (a: { since?: string | null; limit?: number | null } = {}) =>
    call("recent_sales", { since: opt(a.since), limit: opt(a.limit) }),
  deviceSettingGet: (a: { key: string }) => call("device_setting_get", { key: a.key }),
  deviceSettingSet: (a: { key: string; value: JsonValue | undefined }) => call("device_setting_set", { key: a.key, value: opt(a.value) }),
  holds: () => call("holds"),
  saleReturn: (a: { clientRef: string; reason?: string | null }) =>
    call("sale_return", { clientRef: a.clientRef, reason: opt(a.reason) }),
  holdSave: (a: { label?: string | null; customerName?: string | null; lines: CartLine[] }) =>
    call("hold_save", { label: opt(a.label), customerName: opt(a.customerName), lines: json(a.lines) }),
  holdTake: (a: { id: string }) => call("hold_take", { id: a.id }),
  outboxEnqueue: (a: OutboxEnqueueArgs) => call("outbox_enqueue", { kind: a.kind, path: a.path, payload: a.payload }),
  printShiftReport: (a: { report: ShiftReportArg; target?: PrintTargetArg | null; paper?: Paper | null }) =>
    call("print_shift_report", { report: a.report, target: opt(a.target), paper: opt(a.paper) }),
  cashRounding: () => call("cash_rounding"),
  webSession: () => call("web_session"),
  lockHasPin: () => call("lock_has_pin"),
  lockSetPin: (a: { pin: string; current?: string | null }) => call("lock_set_pin", { pin: a.pin, current: opt(a.current) }),
  lockUnlock: (a: { pin: string }) => call("lock_unlock", { pin: a.pin }),
  printSale: (a: { clientRef: string; printedAt?: string | null; openDrawer?: boolean | null }) =>
    call("print_sale", { clientRef: a.clientRef, printedAt: opt(a.printedAt), openDrawer: opt(a.openDrawer) }),
  printTestPage: (a: TestPageArgs) =>
    call("print_test_page", {
      target: a.target,
      label: opt(a.label),
      printedAt: opt(a.printedAt),
      paper: opt(a.paper),
      kickDrawer: opt(a.kickDrawer),
    }),
  openDrawer: (a: { target: PrintTargetArg }) => call("open_drawer", { target: a.target }),
  listPrinters: () => call("list_printers"),
  openPrintPreview: (a: PrintPreviewArgs) =>
    call("open_print_preview", {
      html: a.html,
      title: opt(a.title),
      suggestedName: opt(a.suggestedName),
      activity: opt(a.activity),
      route: opt(a.route),
      width: opt(a.width),
      height: opt(a.height),
      triggerPrint: a.triggerPrint ?? true,
      preparing: a.preparing ?? false,
    }),
  getPrintJob: () => call("get_print_job"),
  printWebview: (a: { label?: string | null } = {}) => call("print_webview", { label: opt(a.label) }),
  filingStatus: () => call("filing_status"),
  filingSaveSettings: (a: { settings: FilingSettings; createFolders?: boolean }) =>
    call("filing_save_settings", { settings: json(a.settings), createFolders: a.createFolders ?? true }),
  filingEnsureFolders: () => call("filing_ensure_folders"),
  filingSaveDocument: (a: SaveDocumentArgs) =>
    call("filing_save_document", {
      bytes: byteArray(a.bytes),
      suggestedName: a.suggestedName,
      defaultExt: opt(a.defaultExt),
      activity: opt(a.activity),
      route: opt(a.route),
      title: opt(a.title),
      force: a.force ?? false,
    }),
  filingWriteExplicit: (a: { path: string; bytes: Bytes; activity?: string | null }) =>
    call("filing_write_explicit", { path: a.path, bytes: byteArray(a.bytes), activity: opt(a.activity) }),
  filingOpenPath: (a: { path: string; reveal?: boolean }) =>
    call("filing_open_path", { path: a.path, reveal: a.reveal ?? false }),
  localApplyMutation: (a: { event: MutationEvent }) => call("local_apply_mutation", { event: json(a.event) }),
  localCacheSnapshot: (a: { path: string; data: JsonValue | undefined }) =>
    call("local_cache_snapshot", { path: a.path, data: opt(a.data) }),
  localRemapId: (a: { oldId: string; newId: string; entity?: string | null }) =>
    call("local_remap_id", { oldId: a.oldId, newId: a.newId, entity: opt(a.entity) }),
  localQueueDrained: () => call("local_queue_drained"),
  backupStatus: () => call("backup_status"),
  backupRunNow: () => call("backup_run_now"),
  backupExportSql: (a: { path: string }) => call("backup_export_sql", { path: a.path }),
  backupImportSql: (a: { path: string }) => call("backup_import_sql", { path: a.path }),
  captureWorkspaceScreenshot: (a: ScreenshotArgs = {}) =>
    call("capture_workspace_screenshot", {
      suggestedName: opt(a.suggestedName),
      route: opt(a.route),
      title: opt(a.title),
      quiet: a.quiet ?? false,
      copyDir: opt(a.copyDir),
    }),
  finishScreenshotTour: (a: { summary: TourSummary }) => call("finish_screenshot_tour", { summary: json(a.summary) }),
};

export type Bridge = typeof bridge;

// The application's own events; each returns the function that ends it.
export function onSession(fn: (view: SessionView) => void): Unlisten {
  return subscribe<SessionView>("session", fn);
}

export function onFileSaved(fn: (entry: SavedEntry) => void): Unlisten {
  return subscribe<SavedEntry>("vek:file-saved", fn);
}

export function onSqlBackup(fn: (status: BackupStatus) => void): Unlisten {
  return subscribe<BackupStatus>("vek:sql-backup", fn);
}

export function onScreenshotTour(fn: (request: TourRequest) => void): Unlisten {
  return subscribe<TourRequest>("vek:screenshot-tour", fn);
}
