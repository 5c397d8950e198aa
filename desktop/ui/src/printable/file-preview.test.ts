import { describe, expect, it } from "vitest";
import { blobType, loadPreview, noneSentence, previewAddress, previewKind, previewSubtitle, sizeText, tablePreview, textPreview } from "./file-preview";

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

describe("loadPreview", () => {
  function server(status: number, body: string, seen: string[] = []) {
    const fetch = async (url: string, init: { headers: Record<string, string> }) => {
      seen.push(`${url} ${init.headers.Authorization ?? "-"}`);
      return { ok: status < 300, text: async () => body, arrayBuffer: async () => new TextEncoder().encode(body).buffer as ArrayBuffer };
    };
    return { fetch, seen };
  }
  const base = { apiBase: "http://127.0.0.1:8100/api", token: "tok" };

  it("gives images a type from the kind, not from the server", async () => {
    const { fetch, seen } = server(200, "<svg onload=alert(1)>");
    const out = await loadPreview({ url: "/files/7/download", fileName: "photo.png", mimeType: "text/html" }, { ...base, fetch });
    expect(out.kind).toBe("image");
    expect(out.kind === "image" && out.blob.type).toBe("image/png");
    expect(seen).toEqual(["http://127.0.0.1:8100/api/files/7/download Bearer tok"]);
  });

  it("reads text and tables as text, and reports failures", async () => {
    expect(await loadPreview({ url: "/f", fileName: "a.csv" }, { ...base, fetch: server(200, "a,b\n1,2").fetch })).toEqual({
      kind: "table",
      preview: { header: ["a", "b"], rows: [["1", "2"]], note: null },
    });
    expect(await loadPreview({ url: "/f", fileName: "a.txt" }, { ...base, fetch: server(404, "").fetch })).toEqual({ kind: "error", message: "Could not open that file" });
    expect(await loadPreview({ url: "/f", fileName: "a.docx" }, { ...base, fetch: server(200, "").fetch })).toEqual({ kind: "none" });
  });

  it.each(["https://evil.example/x", "//evil.example/x", "@evil.example/x", "/\\evil.example", "files/7"])("never sends the token for %s", async (url) => {
    const { fetch, seen } = server(200, "x");
    expect(await loadPreview({ url, fileName: "a.txt" }, { ...base, fetch })).toEqual({ kind: "error", message: "Could not open that file" });
    expect(seen).toEqual([]);
    expect(previewAddress("http://127.0.0.1:8100", "/ok")).toBe("http://127.0.0.1:8100/ok");
  });
});
