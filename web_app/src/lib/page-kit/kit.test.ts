import { describe, expect, it } from "vitest";
import { ApiRequestError } from "@ui/api";
import { readHandOff } from "@ui/shared/hand-off";
import { pagePathFor } from "@ui/shared/server-paths";
import { pickLocations, listOf } from "./data";
import { sentTotal } from "./lines";
import { readMoney } from "./money";
import { fileRefusal, MIB, type UploadLimit } from "./upload-file";
import { waitingIds } from "./waiting";
import { NEEDS_CONNECTION, runWrite } from "./write";

describe("readMoney", () => {
  it.each([
    ["12.5", "USD", 1250, true],
    ["12.5", "UGX", 13, true],
    ["1500", "UGX", 1500, true],
    ["0", "USD", 0, true],
    ["", "USD", null, false],
    ["1,500", "UGX", 1500, true],
    ["1,500,000", "KES", 150_000_000, true],
    ["1,50", "KES", null, false],
    ["abc", "USD", null, false],
  ])("%s in %s reads %s", (text, cur, minor, valid) => {
    expect(readMoney(text, cur)).toEqual({ text, minor, valid });
  });
});

it.each([
  [[], 0],
  [[{ qty: 2, unit_price_minor: 6_000 }, { qty: 1, unit_price_minor: 3_000 }], 15_000],
  [[{ qty: 1.5, unit_price_minor: 1_250 }], 1_875],
])("sentTotal of %j is %i", (lines, total) => expect(sentTotal(lines)).toBe(total));

describe("runWrite", () => {
  const texts = { failed: "Could not save." };
  it.each([
    ["saved", async () => ({ queued: false, notice: null, data: { id: "a" } }), { kind: "saved", data: { id: "a" } }],
    ["queued", async () => ({ queued: true, notice: "Invoice saved on this device", data: null }), { kind: "queued", notice: "Invoice saved on this device", data: null }],
    ["refused", async () => { throw new ApiRequestError("Amount too large", 422); }, { kind: "failed", error: "Amount too large" }],
    ["refused without a reason", async () => { throw new ApiRequestError("", 500); }, { kind: "failed", error: "Could not save." }],
    ["offline", async () => { throw new TypeError("Failed to fetch: device is offline."); }, { kind: "failed", error: NEEDS_CONNECTION }],
    ["no connection", async () => { throw new ApiRequestError("No connection right now", 0); }, { kind: "failed", error: NEEDS_CONNECTION }],
  ] as const)("%s", async (_, send, outcome) => {
    expect(await runWrite(send as () => Promise<never>, texts)).toEqual(outcome);
  });
});

describe("hand-off entry keys", () => {
  it.each([
    ["?open=r1", [], "r1"],
    ["?issue=tx9", [], null],
    ["?issue=tx9", ["issue"], "tx9"],
    ["?do=pay", ["issue"], null],
  ])("%s with page keys %j", (search, keys, found) => {
    const q = readHandOff(null, "/light/receipts", search, 0, keys);
    expect(q ? (q.get("open") ?? q.get("issue")) : null).toBe(found);
  });
});

it.each([
  ["/invoices?status=overdue", "/light/invoices?status=overdue"],
  ["/light/receipts?issue=tx1", "/light/receipts?issue=tx1"],
  ["/transactions", "/light/money"],
  ["https://evil.example/", "/light"],
  [null, "/light"],
])("the server's path %s opens %s", (path, to) => expect(pagePathFor(path)).toBe(to));

it("picks the accounts of a currency, never the receivable", () => {
  const all = [
    { id: "a", label: "Cash", currency: "UGX" },
    { id: "b", label: "Bank", currency: "USD" },
    { id: "c", label: "Owed", currency: "UGX", type: "receivable" },
  ];
  expect(pickLocations(all, "UGX").map((l) => l.id)).toEqual(["a"]);
  expect(pickLocations(all, null).map((l) => l.id)).toEqual(["a", "b"]);
  expect(listOf({ items: [1] })).toEqual([1]);
});

it("finds the records with pending writes of the signed-in owner only", () => {
  const item = (path: string, owner: string | null, status = "pending") => ({ path, owner, status }) as never;
  const idOf = (p: string) => /^\/invoices\/([^/]+)\/payments$/.exec(p)?.[1] ?? null;
  const ids = waitingIds([item("/invoices/i1/payments", "u1:b1"), item("/invoices/i2/payments", "u1:b2"), item("/invoices/i3/payments", "u1:b1", "failed"), item("/customers", "u1:b1")], "u1:b1", idOf);
  expect([...ids]).toEqual(["i1"]);
});

describe("a file refused before it is read", () => {
  const pdfOrPhoto: UploadLimit = { maxBytes: 20 * MIB, types: ["application/pdf", ".pdf", "image/*"], tooBig: "big", wrongType: "type" };
  const csv: UploadLimit = { maxBytes: 5 * MIB, types: [".csv"], tooBig: "big" };
  const any: UploadLimit = { maxBytes: 100, tooBig: "big" };
  it.each<[string, UploadLimit, { name: string; size: number; type: string }, string | null]>([
    ["at the cap", pdfOrPhoto, { name: "a.pdf", size: 20 * MIB, type: "application/pdf" }, null],
    ["a byte over", pdfOrPhoto, { name: "a.pdf", size: 20 * MIB + 1, type: "application/pdf" }, "big"],
    ["a PDF known by its name only", pdfOrPhoto, { name: "SCAN.PDF", size: 10, type: "" }, null],
    ["a photo by its type", pdfOrPhoto, { name: "IMG_1", size: 10, type: "image/jpeg" }, null],
    ["a page", pdfOrPhoto, { name: "a.html", size: 10, type: "text/html" }, "type"],
    ["a wrong type over the cap says the type", pdfOrPhoto, { name: "a.docx", size: 30 * MIB, type: "" }, "type"],
    ["no wrong-type text: the cap's", csv, { name: "a.xlsx", size: 10, type: "" }, "big"],
    ["a CSV by its name", csv, { name: "assets.CSV", size: 10, type: "application/vnd.ms-excel" }, null],
    ["any type, over", any, { name: "x", size: 101, type: "" }, "big"],
  ])("%s", (_, limit, file, refusal) => {
    expect(fileRefusal(file, limit)).toBe(refusal);
  });
});
