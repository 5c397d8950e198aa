import { describe, expect, it } from "vitest";
import {
  badgeText,
  emptyTexts,
  folderList,
  isOwned,
  kindOf,
  requestLine,
  shownDocuments,
  sizeText,
  statusLabel,
  subtitle,
  uploadNotice,
  uploadPath,
  uploadProgressTitle,
  uploadStateText,
  refusedBeforeSending,
  type DocumentFile,
  type Shown,
} from "./documents-logic";

const doc = (over: Partial<DocumentFile>): DocumentFile => ({
  id: "d", title: "File", file_name: "file.pdf", mime_type: "application/pdf", size_bytes: 10, folder: null, note: null,
  created_at: "2026-03-01T10:00:00Z", source: "upload", uploaded_by_side: "business", shared_with_practice: false, ...over,
});
const all: Shown = { view: "all", folder: null, search: "", type: "all", sort: "newest" };

describe("kinds, badges and sizes", () => {
  it.each([
    ["scan", "application/pdf", "pdf", "PDF"],
    ["licence.PDF", "application/octet-stream", "pdf", "PDF"],
    ["receipt.jpg", "image/jpeg", "image", "JPG"],
    ["photo", "image/png", "image", "IMAGE"],
    ["stock.csv", "text/plain", "spreadsheet", "CSV"],
    ["book.xlsx", null, "spreadsheet", "XLSX"],
    ["export", "text/csv", "spreadsheet", "SHEET"],
    ["calc", "application/vnd.oasis.opendocument.spreadsheet", "spreadsheet", "SHEET"],
    ["letter.docx", null, "document", "DOCX"],
    ["notes.md", null, "document", "MD"],
    ["memo", "application/msword", "document", "DOC"],
    ["readme", "text/plain", "document", "DOC"],
    ["archive.zip", "application/zip", "other", "ZIP"],
    ["data.backup2026", null, "other", "FILE"],
  ])("%s (%s) is %s with badge %s", (name, mime, kind, badge) => {
    expect(kindOf(name, mime)).toBe(kind);
    expect(badgeText(name, mime)).toBe(badge);
  });

  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [2048, "2 KB"],
    [1_048_575, "1024 KB"],
    [3_500_000, "3.3 MB"],
    [22_020_096, "21.0 MB"],
  ])("%i bytes read %s", (n, text) => expect(sizeText(n)).toBe(text));

  it("refuses a file over 20 MB before sending", () => {
    expect(refusedBeforeSending(20 * 1024 * 1024)).toBeNull();
    expect(refusedBeforeSending(21 * 1024 * 1024)).toBe("over the 20 MB limit");
    expect(uploadStateText({ kind: "failed", reason: "over the 20 MB limit" })).toBe("Not filed — over the 20 MB limit");
  });
});

describe("ownership, views and folders", () => {
  const docs = [
    doc({ id: "p", title: "Lease", folder: "Contracts", created_at: "2026-01-01T00:00:00Z", size_bytes: 900 }),
    doc({ id: "s", title: "Licence 10", folder: "Licences", shared_with_practice: true, size_bytes: 50 }),
    doc({ id: "a", title: "Licence 9", uploaded_by_side: "practice", source: "practice", shared_with_practice: true, folder: "Licences", created_at: "2026-02-01T00:00:00Z" }),
    doc({ id: "r", title: "Bank February", source: "request", shared_with_practice: true, folder: "Requested", file_name: "feb.csv", mime_type: "text/csv", note: "for Okello" }),
  ];

  it("labels each file and lets only the business's own be changed", () => {
    expect(docs.map((d) => [statusLabel(d), isOwned(d)])).toEqual([["Private", true], ["Shared", true], ["From your accountant", false], ["Sent as a reply", false]]);
  });

  it("lists folders sorted with counts, never the requests' own", () => {
    expect(folderList(docs)).toEqual([{ name: "Contracts", count: 1 }, { name: "Licences", count: 2 }]);
  });

  it.each([
    [{ view: "private" }, ["p"]],
    [{ view: "shared" }, ["s"]],
    [{ view: "accountant" }, ["a"]],
    [{ view: "replies" }, ["r"]],
    [{ folder: "Licences" }, ["s", "a"]],
    [{ search: "okello" }, ["r"]],
    [{ search: "CONTRACTS" }, ["p"]],
    [{ type: "spreadsheet" }, ["r"]],
    [{ sort: "oldest" }, ["p", "a", "s", "r"]],
    // numeric collation: "Licence 9" before "Licence 10"
    [{ sort: "name" }, ["r", "p", "a", "s"]],
    [{ sort: "largest" }, ["p", "s", "a", "r"]],
  ] as const)("%j shows %j", (over, ids) => {
    expect(shownDocuments(docs, { ...all, ...over } as Shown).map((d) => d.id)).toEqual(ids);
  });

  it("counts the subtitle and says what an empty view means", () => {
    expect(subtitle(docs)).toBe("4 files · 1 private · 1 shared · drop files anywhere · U to upload · / to search");
    expect(subtitle([docs[0]!])).toMatch(/^1 file · 1 private · 0 shared/);
    expect(emptyTexts([], all).title).toBe("Nothing filed yet");
    expect(emptyTexts(docs, { ...all, search: "zzz" }).title).toBe("Nothing matches that");
    expect(emptyTexts(docs, { ...all, view: "shared" }).title).toBe("Nothing in Shared with accountant");
    expect(emptyTexts(docs, { ...all, folder: "Tax" }).title).toBe("Nothing in Tax");
  });
});

describe("uploads and requests", () => {
  it("sends private uploads to the chosen folder and sums them up", () => {
    expect(uploadPath("b 1", null)).toBe("/businesses/b%201/documents?share=false");
    expect(uploadPath("b1", "Tax & VAT")).toBe("/businesses/b1/documents?share=false&folder=Tax%20%26%20VAT");
    expect(uploadNotice(2, "Tax", false)).toBe("2 files filed in Tax. They are private until you share them.");
    expect(uploadNotice(1, null, false)).toBe("1 file filed. They are private until you share them.");
    expect(uploadNotice(1, null, true)).toBe("1 file sent to your accountant.");
    expect(uploadProgressTitle([{ name: "a", state: { kind: "filed" } }, { name: "b", state: { kind: "sending" } }, { name: "c", state: { kind: "waiting" } }])).toBe("Uploading 1 of 3");
  });

  it.each([
    [{ practice_name: "Okello & Co.", due_date: "2026-03-01", overdue: true }, "Asked by Okello & Co. · due 1 Mar 2026 (overdue)"],
    [{ practice_name: null, due_date: "2026-03-20", overdue: false }, "Asked by your accountant · due 20 Mar 2026"],
    [{ practice_name: "", due_date: null, overdue: false }, "Asked by your accountant"],
  ])("request %j reads %j", (over, text) => {
    expect(requestLine({ id: "q", title: "t", detail: null, status: "open", ...over })).toBe(text);
  });
});
