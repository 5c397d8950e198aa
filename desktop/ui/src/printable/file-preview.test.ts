import { describe, expect, it } from "vitest";
import { blobType, noneSentence, previewKind, previewSubtitle, sizeText, tablePreview, textPreview } from "./file-preview";

describe("previewKind and blobType", () => {
  it.each([
    ["photo.HEIC", "image/heic", "none", "application/octet-stream"],
    ["photo.jpg", "image/heic", "none", "application/octet-stream"],
    ["scan.JPG", "application/octet-stream", "image", "image/jpeg"],
    ["logo", "image/png", "image", "application/octet-stream"],
    ["drawing.svg", "image/svg+xml", "image", "application/octet-stream"],
    ["bill.pdf", "text/html", "pdf", "application/pdf"],
    ["sales.csv", "text/plain", "table", "text/csv"],
    ["export", "application/vnd.ms-excel; csv", "table", "text/csv"],
    ["notes.md", null, "text", "text/plain"],
    ["page", "text/html", "text", "text/plain"],
    ["data", "application/json", "text", "text/plain"],
    ["report.docx", "application/octet-stream", "none", "application/octet-stream"],
  ])("%s (%s) is %s shown as %s", (name, mime, kind, type) => {
    const k = previewKind(name, mime);
    expect(k).toBe(kind);
    expect(blobType(k, name)).toBe(type);
  });
});

describe("text and table previews", () => {
  it("cuts text at 200,000 characters", () => {
    expect(textPreview("short")).toEqual({ text: "short", note: null });
    const long = textPreview("a".repeat(200_001));
    expect([long.text.length, long.note]).toEqual([200_000, "… truncated. Download the file for the rest."]);
  });

  it("previews 200 of 250 CSV lines and keeps quoted commas in one cell", () => {
    const body = ['name,"address, city",amount', "", ...Array.from({ length: 249 }, (_, i) => `n${i},"Plot ${i}, Kampala",${i}`)].join("\r\n");
    const t = tablePreview(body);
    expect(t.header).toEqual(["name", "address, city", "amount"]);
    expect(t.rows).toHaveLength(199);
    expect(t.rows[0]).toEqual(["n0", "Plot 0, Kampala", "0"]);
    expect(t.note).toBe("First 200 rows. Download the file for the rest.");
    expect(tablePreview("a,b\n1,2")).toEqual({ header: ["a", "b"], rows: [["1", "2"]], note: null });
    expect(tablePreview(" \n\n")).toEqual({ header: [], rows: [], note: "Nothing in this file." });
  });
});

describe("texts", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [2048, "2 KB"],
    [3_500_000, "3.3 MB"],
    [null, null],
  ])("size %s", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });

  it("names the file with its size, and explains what cannot be shown", () => {
    expect([previewSubtitle("a.pdf", 2048), previewSubtitle("a.pdf", null)]).toEqual(["a.pdf · 2 KB", "a.pdf"]);
    expect(["x.ODT", "x.xlsx", "x.heic", "x.zip"].map(noneSentence)).toEqual([
      "Word documents open in Word, Pages or Google Docs.",
      "Spreadsheets open in Excel, Numbers or Google Sheets.",
      "HEIC photos don't display in browsers — download it to view.",
      "This format can't be shown in the browser.",
    ]);
  });
});
