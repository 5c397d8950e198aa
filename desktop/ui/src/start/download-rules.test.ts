import { describe, expect, it } from "vitest";
import { downloadName, extensionForType, featureNumber, isOutsideAddress, prepareHtml } from "./download-rules";

describe("download rules", () => {
  it.each([
    ["application/pdf", "pdf"],
    ["text/csv;charset=utf-8", "csv"],
    ["application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"],
    ["application/vnd.ms-excel", "xls"],
    ["application/json", "json"],
    ["IMAGE/PNG", "png"],
    ["image/jpeg", "jpg"],
    ["image/svg+xml", "svg"],
    ["text/html", "html"],
    ["text/plain", "txt"],
    ["application/octet-stream", "bin"],
    // First match wins: a CSV type that also says excel is still CSV.
    ["application/csv-excel", "csv"],
  ])("%s files as .%s", (type, ext) => {
    expect(extensionForType(type)).toBe(ext);
  });

  it("names a download after its suggestion, else after today's UTC date", () => {
    const now = new Date("2026-03-03T23:30:00-02:00");
    expect(downloadName("  sales.csv ", "csv", now)).toBe("sales.csv");
    expect(downloadName("   ", "csv", now)).toBe("document-2026-03-04.csv");
    expect(downloadName(null, "bin", now)).toBe("document-2026-03-04.bin");
  });

  it.each([
    ["/home/ama/.config/autostart/vek.desktop", "vek.desktop"],
    ["..\\..\\Windows\\cv.docx", "cv.docx"],
    ["../.bashrc", "bashrc"],
    ["cv\u0000.pdf\n", "cv.pdf"],
    ["reports/", "document-2026-03-04.csv"],
    ["..", "document-2026-03-04.csv"],
  ])("keeps only a safe base name of %j", (suggested, name) => {
    expect(downloadName(suggested, "csv", new Date("2026-03-04T12:00:00Z"))).toBe(name);
  });

  it.each([
    ["", false],
    ["MAILTO:a@b.test", true],
    ["tel:+256700000000", true],
    ["sms:123", true],
    ["WhatsApp:123", true],
    ["https://other.test/x", true],
    ["http://app.test/x", true],
    ["https://app.test/light", false],
    ["http://", true],
    ["/light/bills", false],
    ["blob:https://app.test/1", false],
    ["ftp://other.test/", false],
  ])("outside address %s: %s", (address, outside) => {
    expect(isOutsideAddress(address, "https://app.test")).toBe(outside);
  });

  it("reads width and height from window features", () => {
    expect(featureNumber("Width = 800,height=600", "width")).toBe(800);
    expect(featureNumber("Width = 800,HEIGHT =600", "height")).toBe(600);
    expect(featureNumber("noopener", "width")).toBeNull();
    expect(featureNumber(undefined, "height")).toBeNull();
  });
});

describe("preview HTML", () => {
  const site = "https://corvessa.com";

  it("strips scripts of any case and notes a print call inside them", () => {
    const p = prepareHtml(
      "<html><head><style>b{}</style></head><body><table></table><SCRIPT type='x'>window.print ( )</Script ></body></html>",
      site,
    );
    expect(p.html).toBe("<html><head><style>b{}</style></head><body><table></table></body></html>");
    expect(p.scriptPrinted).toBe(true);
    expect(p.preparing).toBe(false);
  });

  it("strips a script put together from the pieces around a removed one", () => {
    const p = prepareHtml("<p>x</p><scr<script></script>ipt>window.print()</script>", site);
    expect(p.html).toBe("<p>x</p>");
    expect(p.scriptPrinted).toBe(true);
  });

  it("strips a script that is never closed", () => {
    const p = prepareHtml("<p>Invoice</p><script>steal()", site);
    expect(p.html).toBe("<p>Invoice</p>");
    expect(p.scriptPrinted).toBe(false);
  });

  it("puts the site in front of rooted image sources only", () => {
    const p = prepareHtml(`<img alt="l" src="/logo.png"><img src='https://x.test/a.png'><img src="rel.png">`, site);
    expect(p.html).toBe(`<img alt="l" src="${site}/logo.png"><img src='https://x.test/a.png'><img src="rel.png">`);
  });

  it.each([
    ["<p>Loading…</p>", true],
    ["<style>p{}</style><p>Loading…</p>", false],
    ["<TABLE></TABLE>", false],
    ["<p>" + "x".repeat(400) + "</p>", false],
  ])("%s is preparing: %s", (html, preparing) => {
    expect(prepareHtml(html, site).preparing).toBe(preparing);
  });
});
