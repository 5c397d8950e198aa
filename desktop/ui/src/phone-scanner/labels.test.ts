import { describe, expect, it } from "vitest";

import { initialScanState, type ScanDevice, type ScanState } from "./controller";
import { ago, buttonLabel, countdown, deviceText, dotTone, headerLine, phoneLine, trayTitle } from "./labels";

const NOW = Date.parse("2026-12-16T10:00:00Z");
const before = (ms: number) => new Date(NOW - ms).toISOString();

function phone(status: string, extra: Partial<ScanDevice> = {}): ScanDevice {
  return {
    id: status,
    name: "Grace",
    status,
    user_agent: "",
    created_at: before(0),
    last_seen_at: null,
    event_count: 0,
    can_sell: true,
    can_stock: false,
    ...extra,
  };
}

const on = (patch: Partial<ScanState>): ScanState => ({ ...initialScanState(), enabled: true, status: "live", ...patch });

describe("button label and dot", () => {
  it.each<[string, ScanState, string, string]>([
    ["off", initialScanState(), "Scan & Sell", "grey"],
    ["paused comes first", on({ paused: true, status: "offline" }), "Phones paused", "amber"],
    ["offline", on({ status: "offline", devices: [phone("pending")] }), "Scan & Sell · offline", "amber"],
    ["waiting phone", on({ devices: [phone("pending"), phone("approved")] }), "1 wants to connect", "green"],
    ["one phone", on({ devices: [phone("approved"), phone("revoked")] }), "1 phone scanning", "green"],
    ["two phones", on({ devices: [phone("approved"), phone("approved")] }), "2 phones scanning", "green"],
    ["nobody yet", on({ status: "starting" }), "Waiting for a phone", "red"],
    ["error", on({ status: "error", error: "No" }), "Waiting for a phone", "red"],
  ])("%s", (_, state, label, tone) => {
    expect([buttonLabel(state), dotTone(state)]).toEqual([label, tone]);
  });

  it("header line by status", () => {
    expect(
      [
        initialScanState(),
        on({}),
        on({ status: "offline" }),
        on({ status: "starting" }),
        on({ status: "error", error: "Scanners are resting." }),
      ].map(headerLine),
    ).toEqual([
      "Phones as scanners for this till",
      "On · phones can ask to connect",
      "Can't reach the server. Phones need internet too.",
      "Starting…",
      "Scanners are resting.",
    ]);
  });
});

describe("phone texts", () => {
  it.each([
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 Version/17.5 Mobile Safari/604.1", "iPhone · Safari"],
    ["Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/126 Mobile", "Pixel 8 · Android"],
    ["Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36", "K · Android"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko)", "Mozilla/5.0 (X11; Linux x86_64) AppleWeb"],
  ])("device text of %s", (ua, text) => {
    expect(deviceText(ua)).toBe(text);
  });

  it.each<[string | null, string]>([
    [null, "never"],
    [before(44_000), "just now"],
    [before(45_000), "1 min ago"],
    [before(59 * 60_000), "59 min ago"],
    [before(90 * 60_000), "2 h ago"],
  ])("age of %s", (time, text) => {
    expect(ago(time, NOW)).toBe(text);
  });

  it("scan counts and activity", () => {
    expect(phoneLine(phone("approved", { event_count: 1, last_seen_at: before(5_000) }), NOW)).toBe("1 scan · active");
    expect(phoneLine(phone("approved", { event_count: 4, last_seen_at: before(120_000) }), NOW)).toBe("4 scans · seen 2 min ago");
  });
});

it("tray title counts units of items with a product", () => {
  const item = (qty: number, product: boolean) => ({
    seq: qty,
    device: "Grace",
    barcode: "1",
    qty,
    product: product ? { id: "p", name: "Sugar" } : null,
    at: "",
  });
  expect(trayTitle([item(1, true), item(5, false)])).toBe("Stock tray · 1 unit");
  expect(trayTitle([item(2, true), item(3, true)])).toBe("Stock tray · 5 units");
});

it("code countdown", () => {
  expect(countdown(new Date(NOW + 125_000).toISOString(), NOW)).toEqual({ text: "New code in 2:05", expired: false });
  expect(countdown(new Date(NOW - 1).toISOString(), NOW)).toEqual({ text: "New code in 0:00", expired: true });
});
