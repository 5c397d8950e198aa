// @vitest-environment jsdom
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "../platform/fake-ipc";
import { bridge, errorText, onFileSaved, onSession } from "./bridge";
import type { ChargeRequest, FilingSettings, MutationEvent, TourSummary } from "./native-types";

let fake: FakeIpcControl;

beforeEach(() => {
  fake = installFakeIpc();
});

afterEach(() => {
  removeFakeIpc();
});

// Methods whose arguments are mapped or filled in: what each sends for what it is given.
type Row = [string, () => Promise<unknown>, string, Record<string, unknown>];

const CHARGE: ChargeRequest = {
  lines: [{ product_id: "p1", qty: 2, unit_price_minor: null, note: null }],
  money_location_id: "cash", customer_id: null, customer_name: null, tendered_minor: 5000, payments: null, on_account: false, payment_ref: null,
};
const FILING: FilingSettings = {
  root_dir: "/docs", auto_save: true, group_by_business: true, group_by_month: false, save_till_receipts: true, save_shift_reports: true,
  save_prints: true, save_downloads: true, auto_print_dialog: false, custom_folders: {},
};
const MUTATION: MutationEvent = { method: "POST", path: "/bills", body: { total_minor: 1 }, result: null, isOffline: true };
const TOUR: TourSummary = { completed_at: "2026-03-18T10:00:00.000Z", count: 0, files: [], errors: [] };

const rows: Row[] = [
  ["signIn", () => bridge.signIn({ email: "a@b", password: "p", serverUrl: "" }), "sign_in", { email: "a@b", password: "p", serverUrl: null }],
  [
    "signIn with server",
    () => bridge.signIn({ email: "a@b", password: "p", serverUrl: "http://127.0.0.1:9/v1" }),
    "sign_in",
    { email: "a@b", password: "p", serverUrl: "http://127.0.0.1:9/v1" },
  ],
  ["switchBusiness", () => bridge.switchBusiness({ businessId: "b1" }), "switch_business", { businessId: "b1" }],
  ["outboxRetry", () => bridge.outboxRetry({ clientRef: "dsk-1" }), "outbox_retry", { clientRef: "dsk-1" }],
  ["syncLog", () => bridge.syncLog(), "sync_log", { limit: null }],
  ["productsSince", () => bridge.productsSince({ version: "v1" }), "products", { version: "v1" }],
  ["charge", () => bridge.charge({ request: CHARGE }), "charge", { request: CHARGE }],
  ["sale", () => bridge.sale({ clientRef: "dsk-1" }), "sale", { clientRef: "dsk-1" }],
  ["recentSales", () => bridge.recentSales({ limit: 50 }), "recent_sales", { since: null, limit: 50 }],
  ["deviceSettingGet", () => bridge.deviceSettingGet({ key: "printer" }), "device_setting_get", { key: "printer" }],
  ["deviceSettingSet", () => bridge.deviceSettingSet({ key: "k", value: { a: 1 } }), "device_setting_set", { key: "k", value: { a: 1 } }],
  ["saleReturn", () => bridge.saleReturn({ clientRef: "dsk-1" }), "sale_return", { clientRef: "dsk-1", reason: null }],
  ["holdSave", () => bridge.holdSave({ lines: [] }), "hold_save", { label: null, customerName: null, lines: [] }],
  ["holdTake", () => bridge.holdTake({ id: "h4" }), "hold_take", { id: "h4" }],
  [
    "outboxEnqueue",
    () => bridge.outboxEnqueue({ kind: "cash_movement", path: "/pos/shifts/S1/cash-movements", payload: { amount_minor: 1500 } }),
    "outbox_enqueue",
    { kind: "cash_movement", path: "/pos/shifts/S1/cash-movements", payload: { amount_minor: 1500 } },
  ],
  ["printShiftReport", () => bridge.printShiftReport({ report: {} }), "print_shift_report", { report: {}, target: null, paper: null }],
  [
    "printShiftReport to a printer",
    () => bridge.printShiftReport({ report: { kind: "z" }, target: { kind: "cups", queue: "q" }, paper: "mm58" }),
    "print_shift_report",
    { report: { kind: "z" }, target: { kind: "cups", queue: "q" }, paper: "mm58" },
  ],
  ["lockSetPin", () => bridge.lockSetPin({ pin: "1234" }), "lock_set_pin", { pin: "1234", current: null }],
  ["lockUnlock", () => bridge.lockUnlock({ pin: "1234" }), "lock_unlock", { pin: "1234" }],
  ["printSale", () => bridge.printSale({ clientRef: "dsk-1" }), "print_sale", { clientRef: "dsk-1", printedAt: null, openDrawer: null }],
  [
    "printTestPage",
    () => bridge.printTestPage({ target: { kind: "tcp" } }),
    "print_test_page",
    { target: { kind: "tcp" }, label: null, printedAt: null, paper: null, kickDrawer: null },
  ],
  ["openDrawer", () => bridge.openDrawer({ target: { kind: "device", path: "/dev/usb/lp0" } }), "open_drawer", { target: { kind: "device", path: "/dev/usb/lp0" } }],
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
  ["printWebview", () => bridge.printWebview({ label: "print" }), "print_webview", { label: "print" }],
  ["filingSaveSettings", () => bridge.filingSaveSettings({ settings: FILING }), "filing_save_settings", { settings: FILING, createFolders: true }],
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
  ["localApplyMutation", () => bridge.localApplyMutation({ event: MUTATION }), "local_apply_mutation", { event: MUTATION }],
  ["localCacheSnapshot", () => bridge.localCacheSnapshot({ path: "/products", data: [] }), "local_cache_snapshot", { path: "/products", data: [] }],
  ["localRemapId", () => bridge.localRemapId({ oldId: "local-prod-1", newId: "p9" }), "local_remap_id", { oldId: "local-prod-1", newId: "p9", entity: null }],
  ["backupExportSql", () => bridge.backupExportSql({ path: "/b.sql" }), "backup_export_sql", { path: "/b.sql" }],
  ["backupImportSql", () => bridge.backupImportSql({ path: "/b.sql" }), "backup_import_sql", { path: "/b.sql" }],
  [
    "captureWorkspaceScreenshot",
    () => bridge.captureWorkspaceScreenshot({ route: "/till" }),
    "capture_workspace_screenshot",
    { suggestedName: null, route: "/till", title: null, quiet: false, copyDir: null },
  ],
  ["finishScreenshotTour", () => bridge.finishScreenshotTour({ summary: TOUR }), "finish_screenshot_tour", { summary: TOUR }],
];

// The native side's own lists: the dispatcher's catalog and the handlers the
// command modules register.
const shellSrc = join(dirname(fileURLToPath(import.meta.url)), "../../../shell/src");

function catalogCommands(): string[] {
  const text = readFileSync(join(shellSrc, "dispatcher.cpp"), "utf8");
  const body = text.slice(text.indexOf("kCatalog{{"), text.indexOf("}};"));
  return [...body.matchAll(/\{"([a-z_]+)",/g)].map((m) => m[1] ?? "");
}

function registeredHandlers(): string[] {
  const dir = join(shellSrc, "commands");
  return readdirSync(dir)
    .filter((f) => f.endsWith(".cpp"))
    .flatMap((f) => [...readFileSync(join(dir, f), "utf8").matchAll(/table\.add\("([a-z_]+)"/g)].map((m) => m[1] ?? ""));
}

// Commands the pages reach without a bridge method: none for these three, and
// the older version's import by name.
const WITHOUT_METHOD = ["app_info", "print_docket", "print_receipt", "legacy_inspect", "legacy_import"];

// Each method's command, found by calling it; each call in a task of its own,
// so a method that shares calls within a task starts a fresh one.
async function methodCommands(): Promise<Map<string, string>> {
  const out = new Map<string, string>();
  for (const [name, method] of Object.entries(bridge)) {
    const before = fake.calls.length;
    await (method as (a: unknown) => Promise<unknown>)({ bytes: [] }).catch(() => undefined);
    await new Promise((resolve) => setTimeout(resolve, 0));
    const made = fake.calls.slice(before);
    expect(made.map((c) => c.cmd), name).toHaveLength(1);
    out.set(name, made[0]?.cmd ?? "");
  }
  return out;
}

describe("bridge object", () => {
  // Every method names its command in snake case, sends it once and hands back its answer.
  it.each(Object.keys(bridge))("%s is answered by its command", async (name) => {
    // products by version is the products command with an argument
    const cmd = name === "productsSince" ? "products" : name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
    fake.answer(cmd, { answer: name });
    const method = bridge[name as keyof typeof bridge] as (a?: unknown) => Promise<unknown>;
    await expect(method({ bytes: [] })).resolves.toEqual({ answer: name });
    expect(fake.calls.map((c) => c.cmd)).toEqual([cmd]);
  });

  it("reads the native lists it checks against", () => {
    expect(catalogCommands()).toContain("sale_return");
    expect(new Set(registeredHandlers())).toEqual(new Set(catalogCommands()));
  });

  it("names a command with a native handler in every method, one method a command", async () => {
    const handlers = new Set(registeredHandlers());
    const commands = [...(await methodCommands()).values()];
    expect(commands.filter((c) => !handlers.has(c))).toEqual([]);
    // products by version is the one command with two methods
    expect(commands.length - new Set(commands).size).toBe(1);
  });

  it("has a method for every command the pages call but the few they reach otherwise", async () => {
    const commands = new Set((await methodCommands()).values());
    const catalog = catalogCommands();
    expect(catalog.filter((c) => !commands.has(c) && !WITHOUT_METHOD.includes(c))).toEqual([]);
    expect(WITHOUT_METHOD.filter((c) => !catalog.includes(c) || commands.has(c))).toEqual([]);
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
