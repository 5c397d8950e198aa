import { describe, expect, it } from "vitest";
import {
  attemptsText,
  kindName,
  pageSyncResult,
  panelKindName,
  panelSyncResult,
  pendingDetail,
  repeatText,
  runSummary,
  sentDetail,
  supportCopyText,
  type LogRun,
  type OutboxItem,
} from "./sync-texts";

const run = (over: Partial<LogRun> = {}): LogRun => ({
  at: "A",
  last_at: "B",
  repeats: 1,
  pushed: 0,
  failed: 0,
  pulled: false,
  error: null,
  ...over,
});

const item = (over: Partial<OutboxItem> = {}): OutboxItem => ({
  client_ref: "r1",
  kind: "pos_sale",
  status: "queued",
  attempts: 1,
  error: null,
  created_at: "C",
  ...over,
});

const same = (t: string) => t;

describe("kind names", () => {
  it.each([
    ["pos_sale", "Sale", "Sale"],
    ["cash_movement", "Cash in or out", "cash_movement"],
    ["sale_return", "Return", "sale_return"],
    ["stock_count_line", "stock count line", "stock_count_line"],
  ])("%s", (kind, page, panel) => {
    expect(kindName(kind)).toBe(page);
    expect(panelKindName(kind)).toBe(panel);
  });
});

describe("run summary", () => {
  it.each([
    [run({ error: "No connection", pushed: 2 }), "No connection", "warn"],
    [run({ error: "No connection" }), "No connection", "bad"],
    [run({ pushed: 3, failed: 1, pulled: true }), "3 sent · 1 refused · catalogue up to date", "warn"],
    [run({ pushed: 3 }), "3 sent", "ok"],
    [run({ pulled: true }), "catalogue up to date", "quiet"],
    [run(), "Checked — nothing to send", "quiet"],
  ])("%#", (r, text, tone) => {
    expect(runSummary(r)).toEqual({ text, tone });
  });
});

describe("sync now results", () => {
  const report = (pushed: number, failed: number, pulled = false, error: string | null = null) => ({
    push: { pushed, failed, stopped: null, auth_expired: false },
    pulled,
    error,
    at: "2026-03-04T10:00:00Z",
  });
  it.each([
    [report(0, 0), "Everything was already up to date.", "Everything was already up to date."],
    [report(2, 1), "Done: 2 sent, 1 refused.", "2 sent, 1 refused."],
    [report(0, 1, true), "Done: 1 refused, catalog refreshed.", "0 sent, 1 refused."],
    [report(0, 0, true), "Done: catalog refreshed.", "Everything was already up to date."],
    [report(1, 0, false, "Sign in again"), "Stopped: Sign in again", "Stopped: Sign in again"],
  ])("%#", (r, panel, page) => {
    expect(panelSyncResult(r)).toBe(panel);
    expect(pageSyncResult(r)).toBe(page);
  });
});

describe("row texts", () => {
  it("plurals attempts only for a count other than one", () => {
    expect([0, 1, 2].map(attemptsText)).toEqual(["0 attempts", "1 attempt", "2 attempts"]);
  });

  it.each([
    [item({ status: "failed", error: "" }), "Refused by the server: no reason given"],
    [item({ status: "failed", error: "Unknown product" }), "Refused by the server: Unknown product"],
    [item({ error: "timed out" }), "Waiting — last try: timed out"],
    [item(), "Waiting for the next sync"],
  ])("pending %#", (i, text) => expect(pendingDetail(i)).toBe(text));

  it("shows repeats and tries only above one", () => {
    expect(repeatText(run(), same)).toBeNull();
    expect(repeatText(run({ repeats: 4 }), same)).toBe("to B · 4 times");
    const sent = { client_ref: "r", kind: "pos_sale", created_at: "C", synced_at: "S" };
    expect(sentDetail({ ...sent, attempts: 1 }, same)).toBe("Recorded C · reached the books S");
    expect(sentDetail({ ...sent, attempts: 3, synced_at: null }, same)).toBe("Recorded C · reached the books — · after 3 tries");
  });
});

describe("support copy", () => {
  it("lays out the report and keeps the newest 60 runs", () => {
    const runs = Array.from({ length: 300 }, (_, i) => run({ at: `t${i}`, pushed: 1 }));
    runs[0] = run({ at: "t0", last_at: "t0b", repeats: 3 });
    const text = supportCopyText({
      nowText: "16/12/2026, 10:00:00",
      business: null,
      statusTitle: "1 need attention",
      statusDetail: "The server refused them",
      pending: [
        item({ status: "failed", kind: "cash_movement", attempts: 1, error: "Bad till" }),
        item({ attempts: 2 }),
      ],
      runs,
      formatTime: (t) => `<${t}>`,
    });
    const lines = text.split("\n");
    expect(lines.slice(0, 11)).toEqual([
      "VEK Desktop logs — 16/12/2026, 10:00:00",
      "Business: —",
      "Status: 1 need attention — The server refused them",
      "",
      "Waiting or refused (2):",
      "  <C>  Cash in or out  failed  1 attempt  Bad till",
      "  <C>  Sale  queued  2 attempts  ",
      "",
      "Sync history:",
      "  <t0> … <t0b> (×3)  Checked — nothing to send",
      "  <t1>  1 sent",
    ]);
    expect(lines.length).toBe(9 + 60);
    expect(lines.at(-1)).toBe("  <t59>  1 sent");
  });
});
