// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "../platform/fake-ipc";
import { bridge, errorText, onFileSaved, onSession } from "./bridge";

let fake: FakeIpcControl;

beforeEach(() => {
  fake = installFakeIpc();
});

afterEach(() => {
  removeFakeIpc();
});

type Row = [string, () => Promise<unknown>, string, Record<string, unknown>];

const rows: Row[] = [
  ["session", () => bridge.session(), "session", {}],
  ["signIn", () => bridge.signIn({ email: "a@b", password: "p", serverUrl: "" }), "sign_in", { email: "a@b", password: "p", serverUrl: null }],
  [
    "signIn with server",
    () => bridge.signIn({ email: "a@b", password: "p", serverUrl: "http://127.0.0.1:9/v1" }),
    "sign_in",
    { email: "a@b", password: "p", serverUrl: "http://127.0.0.1:9/v1" },
  ],
  ["signOut", () => bridge.signOut(), "sign_out", {}],
  ["businesses", () => bridge.businesses(), "businesses", {}],
  ["switchBusiness", () => bridge.switchBusiness({ businessId: "b1" }), "switch_business", { businessId: "b1" }],
  ["syncNow", () => bridge.syncNow(), "sync_now", {}],
  ["outboxPending", () => bridge.outboxPending(), "outbox_pending", {}],
  ["outboxRetry", () => bridge.outboxRetry({ clientRef: "dsk-1" }), "outbox_retry", { clientRef: "dsk-1" }],
  ["syncLog", () => bridge.syncLog(), "sync_log", { limit: null }],
  ["products", () => bridge.products(), "products", {}],
  ["moneyLocations", () => bridge.moneyLocations(), "money_locations", {}],
  ["customers", () => bridge.customers(), "customers", {}],
  ["charge", () => bridge.charge({ request: { lines: [] } }), "charge", { request: { lines: [] } }],
  ["sale", () => bridge.sale({ clientRef: "dsk-1" }), "sale", { clientRef: "dsk-1" }],
  ["pendingMoney", () => bridge.pendingMoney(), "pending_money", {}],
  ["recentSales", () => bridge.recentSales({ limit: 50 }), "recent_sales", { since: null, limit: 50 }],
  ["deviceSettingGet", () => bridge.deviceSettingGet({ key: "printer" }), "device_setting_get", { key: "printer" }],
  ["deviceSettingSet", () => bridge.deviceSettingSet({ key: "k", value: { a: 1 } }), "device_setting_set", { key: "k", value: { a: 1 } }],
  ["holds", () => bridge.holds(), "holds", {}],
  ["saleReturn", () => bridge.saleReturn({ clientRef: "dsk-1" }), "sale_return", { clientRef: "dsk-1", reason: null }],
  ["holdSave", () => bridge.holdSave({ lines: [] }), "hold_save", { label: null, customerName: null, lines: [] }],
  ["holdTake", () => bridge.holdTake({ id: 4 }), "hold_take", { id: 4 }],
  [
    "outboxEnqueue",
    () => bridge.outboxEnqueue({ kind: "cash_movement", path: "/pos/shifts/S1/cash-movements", payload: { amount_minor: 1500 } }),
    "outbox_enqueue",
    { kind: "cash_movement", path: "/pos/shifts/S1/cash-movements", payload: { amount_minor: 1500 } },
  ],
  ["printShiftReport", () => bridge.printShiftReport({ report: {} }), "print_shift_report", { report: {}, target: null, paper: null }],
  ["cashRounding", () => bridge.cashRounding(), "cash_rounding", {}],
  ["webSession", () => bridge.webSession(), "web_session", {}],
  ["lockHasPin", () => bridge.lockHasPin(), "lock_has_pin", {}],
  ["lockSetPin", () => bridge.lockSetPin({ pin: "1234" }), "lock_set_pin", { pin: "1234", current: null }],
  ["lockUnlock", () => bridge.lockUnlock({ pin: "1234" }), "lock_unlock", { pin: "1234" }],
  ["printSale", () => bridge.printSale({ clientRef: "dsk-1" }), "print_sale", { clientRef: "dsk-1", printedAt: null, openDrawer: null }],
  [
    "printTestPage",
    () => bridge.printTestPage({ target: { kind: "tcp" } }),
    "print_test_page",
    { target: { kind: "tcp" }, label: null, printedAt: null, paper: null, kickDrawer: null },
  ],
  ["openDrawer", () => bridge.openDrawer({ target: null }), "open_drawer", { target: null }],
  ["listPrinters", () => bridge.listPrinters(), "list_printers", {}],
  [
    "openPrintPreview",
    () => bridge.openPrintPreview({ html: "<p>x</p>", title: "T" }),
    "open_print_preview",
    {
      html: "<p>x</p>",
      title: "T",
      suggestedName: null,
      activity: null,
      route: null,
      width: null,
      height: null,
      triggerPrint: true,
      preparing: false,
    },
  ],
  ["getPrintJob", () => bridge.getPrintJob(), "get_print_job", {}],
  ["printWebview", () => bridge.printWebview({ label: "print" }), "print_webview", { label: "print" }],
  ["filingStatus", () => bridge.filingStatus(), "filing_status", {}],
  ["filingSaveSettings", () => bridge.filingSaveSettings({ settings: {} }), "filing_save_settings", { settings: {}, createFolders: true }],
  ["filingEnsureFolders", () => bridge.filingEnsureFolders(), "filing_ensure_folders", {}],
  [
    "filingSaveDocument",
    () => bridge.filingSaveDocument({ bytes: new Uint8Array([0, 255]), suggestedName: "a.png" }),
    "filing_save_document",
    { bytes: [0, 255], suggestedName: "a.png", defaultExt: null, activity: null, route: null, title: null, force: false },
  ],
  [
    "filingWriteExplicit",
    () => bridge.filingWriteExplicit({ path: "/x", bytes: [1] }),
    "filing_write_explicit",
    { path: "/x", bytes: [1], activity: null },
  ],
  ["filingOpenPath", () => bridge.filingOpenPath({ path: "/x" }), "filing_open_path", { path: "/x", reveal: false }],
  ["localApplyMutation", () => bridge.localApplyMutation({ event: { method: "POST" } }), "local_apply_mutation", { event: { method: "POST" } }],
  ["localCacheSnapshot", () => bridge.localCacheSnapshot({ path: "/products", data: [] }), "local_cache_snapshot", { path: "/products", data: [] }],
  ["localRemapId", () => bridge.localRemapId({ oldId: "local-prod-1", newId: "p9" }), "local_remap_id", { oldId: "local-prod-1", newId: "p9", entity: null }],
  ["localQueueDrained", () => bridge.localQueueDrained(), "local_queue_drained", {}],
  ["backupStatus", () => bridge.backupStatus(), "backup_status", {}],
  ["backupRunNow", () => bridge.backupRunNow(), "backup_run_now", {}],
  ["backupExportSql", () => bridge.backupExportSql({ path: "/b.sql" }), "backup_export_sql", { path: "/b.sql" }],
  ["backupImportSql", () => bridge.backupImportSql({ path: "/b.sql" }), "backup_import_sql", { path: "/b.sql" }],
  [
    "captureWorkspaceScreenshot",
    () => bridge.captureWorkspaceScreenshot({ route: "/till" }),
    "capture_workspace_screenshot",
    { suggestedName: null, route: "/till", title: null, quiet: false, copyDir: null },
  ],
  ["finishScreenshotTour", () => bridge.finishScreenshotTour({ summary: { files: [] } }), "finish_screenshot_tour", { summary: { files: [] } }],
];

describe("bridge object", () => {
  it("has a method for each command but app_info, print_docket and print_receipt", () => {
    expect(Object.keys(bridge)).toHaveLength(52);
  });

  it.each(rows)("%s calls its command with every argument, defaults filled", async (_name, run, cmd, args) => {
    fake.answer(cmd, null);
    await run();
    expect(fake.calls).toEqual([{ cmd, args }]);
  });

  it("passes the native rejection text on", async () => {
    fake.fail("sale", "Pick a business first.");
    await expect(bridge.sale({ clientRef: "x" })).rejects.toBe("Pick a business first.");
  });
});

describe("error text", () => {
  it.each([
    ["You're signed out.", "You're signed out."],
    [new Error("boom"), "boom"],
    [{ code: 1 }, "Something went wrong."],
    [undefined, "Something went wrong."],
  ])("%s reads %s", (e, text) => {
    expect(errorText(e)).toBe(text);
  });
});

describe("application events", () => {
  it("hands each handler the payload until it is stopped", async () => {
    const views: unknown[] = [];
    const saved: unknown[] = [];
    const stop = onSession((v) => views.push(v.signed_in));
    onFileSaved((e) => saved.push(e.filename));
    await Promise.resolve();
    fake.fire("session", { signed_in: true });
    fake.fire("vek:file-saved", { filename: "a.pdf" });
    stop();
    fake.fire("session", { signed_in: false });
    expect(views).toEqual([true]);
    expect(saved).toEqual(["a.pdf"]);
  });
});
