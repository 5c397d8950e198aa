import { describe, expect, it } from "vitest";
import { customFolders, layoutLine, switchRows, type FilingView } from "./filing-texts";
import {
  DEFAULT_PRINTER_FORM,
  formFromStored,
  portDigits,
  portProblem,
  previewTestPageHtml,
  storedValue,
  targetFromForm,
  targetLabel,
  type PrinterForm,
} from "./printer-form";

const form = (over: Partial<PrinterForm>): PrinterForm => ({ ...DEFAULT_PRINTER_FORM, ...over });

describe("printer form", () => {
  it("starts from the business name when nothing is stored", () => {
    expect(formFromStored(null, "Acme Shop")).toEqual(form({ header: "Acme Shop" }));
  });

  it.each([
    [{ target: { kind: "network", host: "10.0.0.5" }, paper: "mm58" }, { kind: "network", host: "10.0.0.5", port: "9100", paper: "mm58" }],
    [{ target: { kind: "network", host: "h", port: 9101 }, auto_print: false }, { kind: "network", host: "h", port: "9101", autoPrint: false }],
    [{ target: { kind: "device", path: "/dev/ttyUSB0" }, kick_drawer: false }, { kind: "device", path: "/dev/ttyUSB0", kickDrawer: false }],
    [{ target: { kind: "cups", queue: "Epson" }, header: "Hi", footer: "Bye" }, { kind: "cups", queue: "Epson", header: "Hi", footer: "Bye" }],
    [{ target: null }, {}],
  ])("reads %j", (stored, over) => {
    expect(formFromStored(stored, "Ignored")).toEqual(form(over as Partial<PrinterForm>));
  });

  it.each([
    [form({}), null],
    [form({ kind: "network", host: "  " }), null],
    [form({ kind: "network", host: " 10.0.0.5 ", port: "" }), { kind: "network", host: "10.0.0.5", port: 9100 }],
    [form({ kind: "network", host: "h", port: "0" }), { kind: "network", host: "h", port: 9100 }],
    [form({ kind: "network", host: "h", port: "9101" }), { kind: "network", host: "h", port: 9101 }],
    [form({ kind: "device", path: " /dev/usb/lp1 " }), { kind: "device", path: "/dev/usb/lp1" }],
    [form({ kind: "device", path: "" }), null],
    [form({ kind: "cups", queue: "" }), null],
    [form({ kind: "cups", queue: "Office" }), { kind: "cups", queue: "Office" }],
  ])("target %#", (f, target) => expect(targetFromForm(f)).toEqual(target));

  it.each([
    [form({ kind: "network", port: "70000" }), "The port must be a number from 0 to 65535."],
    [form({ kind: "network", port: "99999999999999999999" }), "The port must be a number from 0 to 65535."],
    [form({ kind: "network", port: "65535" }), null],
    [form({ kind: "network", port: "0" }), null],
    [form({ kind: "network", port: "" }), null],
    [form({ kind: "device", port: "70000" }), null],
  ])("port problem %#", (f, problem) => expect(portProblem(f)).toBe(problem));

  it("keeps only digits in the port and labels targets", () => {
    expect(portDigits("91a0-0x")).toBe("9100");
    expect(portDigits("abc")).toBe("");
    expect(targetLabel({ kind: "network", host: "h", port: 9100 })).toBe("h:9100");
    expect(targetLabel({ kind: "device", path: "/dev/usb/lp0" })).toBe("/dev/usb/lp0");
    expect(targetLabel({ kind: "cups", queue: "Q" })).toBe("Q");
  });

  it("stores exactly the printer keys, blank texts as null", () => {
    expect(storedValue(form({ header: "  ", footer: " Bye " }), null)).toEqual({
      target: null,
      paper: "mm80",
      kick_drawer: true,
      auto_print: true,
      header: null,
      footer: "Bye",
    });
  });

  it("builds the preview test page without markup from the user's texts", () => {
    const html = previewTestPageHtml({ header: " <b>Acme & Co</b> ", footer: "", businessName: "X", nowText: "1 Mar 2026, 10:00" });
    expect(html).toContain("<title>Printer Test</title>");
    expect(html).toContain("<p><b>bAcme  Co/b</b></p>");
    expect(html).toContain("Print window test · 1 Mar 2026, 10:00");
    expect(html).toContain("Receipts, invoices &amp; statements print cleanly from VEK Desktop.");
    expect(html).toContain("<p>Thank you!</p>");
    expect(previewTestPageHtml({ header: "", footer: "", businessName: null, nowText: "" })).toContain("<b>VEK Desktop</b>");
    expect(previewTestPageHtml({ header: "", footer: "", businessName: "Acme", nowText: "" })).toContain("<b>Acme</b>");
  });
});

describe("filing texts", () => {
  const view = (over: Partial<FilingView["settings"]>, business: string | null = "Acme"): FilingView => ({
    settings: {
      root_dir: null,
      auto_save: true,
      group_by_business: false,
      group_by_month: false,
      save_till_receipts: true,
      save_shift_reports: true,
      save_prints: true,
      save_downloads: true,
      auto_print_dialog: false,
      custom_folders: {},
      ...over,
    },
    resolved_root: "/home/a/Documents/VEK",
    default_root: "/home/a/Documents/VEK",
    business_name: business,
    folders: [],
    recent: [],
  });
  const now = new Date("2026-04-30T23:30:00Z");

  it.each([
    [view({}), "Layout: /home/a/Documents/VEK / <Activity Subfolder>"],
    [view({ group_by_business: true }), "Layout: /home/a/Documents/VEK / Acme / <Activity Subfolder>"],
    [view({ group_by_business: true, group_by_month: true }, null), "Layout: /home/a/Documents/VEK / Your Business / <Activity Subfolder> / 2026-04"],
  ])("layout %#", (v, line) => expect(layoutLine(v, now)).toBe(line));

  it("names the business and month in the switches; two ignore the master switch", () => {
    const rows = switchRows(null, now);
    expect(rows.map((r) => r.field)).toEqual([
      "auto_save",
      "group_by_business",
      "group_by_month",
      "save_till_receipts",
      "save_shift_reports",
      "save_prints",
      "save_downloads",
      "auto_print_dialog",
    ]);
    expect(rows.filter((r) => !r.followsMaster).map((r) => r.field)).toEqual(["auto_save", "auto_print_dialog"]);
    expect(rows[1]?.text).toContain("(Business Name)");
    expect(rows[2]?.title).toBe("Group inside monthly subfolders (2026-04)");
  });

  it("keeps only named subfolders", () => {
    expect(customFolders({ receipts: " 01 - Receipts ", invoices: "  ", tax: "" })).toEqual({ receipts: "01 - Receipts" });
    expect(customFolders({ receipts: "" })).toEqual({});
  });
});
