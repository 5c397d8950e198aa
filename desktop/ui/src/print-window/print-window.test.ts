// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SavedEntry } from "../start/native-types";
import { FileNotice } from "./file-notice";
import { ensureShellStyle, SHELL_STYLE_ID, showJobDocument } from "./job-document";
import {
  AutoPrint,
  barView,
  printWindowKey,
  readPrintJob,
  saveCopyArgs,
  saveCopyName,
  savedAsTitle,
  schedulePrint,
  type PrintJob,
} from "./print-job";

const saved: SavedEntry = {
  path: "/home/amina/Documents/VEK/Shop/Shift Reports/2026-01/z-report-2026-01-05.html",
  folder: "/home/amina/Documents/VEK/Shop/Shift Reports/2026-01",
  filename: "z-report-2026-01-05.html",
  activity: "shifts",
  activity_folder: "Shift Reports",
  bytes: 900,
  saved_at: "2026-01-05T15:00:00Z",
};

function job(over: Partial<PrintJob> = {}): PrintJob {
  return { id: 1, title: "Z Report · 5 Jan 2026, 18:00", html: "<p>Z</p>", preparing: false, trigger_print: true, saved: null, ...over };
}

describe("save copy", () => {
  it.each([
    [job(), "Z-Report-5-Jan-2026-18-00.html"],
    [job({ title: "Invoice INV_0042.v2" }), "Invoice-INV_0042.v2.html"],
    [job({ title: "Ümlaut  / slash" }), "-mlaut-slash.html"],
    [job({ saved }), "z-report-2026-01-05.html"],
  ])("%#: suggests %s", (j, name) => expect(saveCopyName(j)).toBe(name));

  it("writes the job's HTML as UTF-8 under the filed copy's activity", () => {
    const args = saveCopyArgs(job({ html: "<p>Ssente 5,000 · ✓</p>", saved }), "/tmp/copy.html");
    expect(new TextDecoder().decode(args.bytes)).toBe("<p>Ssente 5,000 · ✓</p>");
    expect(args.activity).toBe("shifts");
    expect(saveCopyArgs(job(), "/tmp/x.html").activity).toBeNull();
    expect(savedAsTitle("Z Report · 5 Jan 2026, 18:00", "Z.html")).toBe("Z Report · 5 Jan 2026, 18:00 · Saved as Z.html");
  });
});

describe("bar", () => {
  it.each([
    [null, { title: "Print preview", savedIn: null, canSave: false, canPrint: false }],
    [job({ preparing: true }), { title: "Z Report · 5 Jan 2026, 18:00", savedIn: null, canSave: false, canPrint: false }],
    [job({ saved }), { title: "Z Report · 5 Jan 2026, 18:00", savedIn: { text: "Saved in Shift Reports", path: saved.path }, canSave: true, canPrint: true }],
  ])("%#", (j, view) => expect(barView(j)).toEqual(view));

  it.each([
    [{ key: "Escape", ctrlKey: false, metaKey: false }, "close"],
    [{ key: "p", ctrlKey: true, metaKey: false }, "print"],
    [{ key: "P", ctrlKey: false, metaKey: true }, "print"],
    [{ key: "p", ctrlKey: false, metaKey: false }, null],
  ])("key %j", (e, action) => expect(printWindowKey(e)).toBe(action));

  it("reads a job payload and refuses anything else", () => {
    expect(readPrintJob({ id: 3, title: "T", html: "<p/>", preparing: false, trigger_print: true, saved: null })).toEqual(job({ id: 3, title: "T", html: "<p/>" }));
    expect(readPrintJob(null)).toBeNull();
    expect(readPrintJob({ id: "3", html: "" })).toBeNull();
  });
});

describe("automatic print", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("prints a job once, however often it arrives, and a new job again", () => {
    const auto = new AutoPrint();
    const decisions = [job({ id: 7 }), job({ id: 7 }), job({ id: 8, preparing: true }), job({ id: 8, trigger_print: false }), job({ id: 8 }), null, job({ id: 9 })].map((j) =>
      auto.shouldPrint(j),
    );
    expect(decisions).toEqual([true, false, false, false, true, false, true]);
  });

  it("prints 120 ms after a stage without images", () => {
    const print = vi.fn();
    schedulePrint([], print);
    vi.advanceTimersByTime(119);
    expect(print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(print).toHaveBeenCalledTimes(1);
  });

  it("waits for images to load or fail, at most 1,200 ms", () => {
    const img = () => {
      const el = document.createElement("img");
      Object.defineProperty(el, "complete", { value: false });
      return el;
    };
    const print = vi.fn();
    const [a, b] = [img(), img()];
    schedulePrint([a, b], print);
    a.dispatchEvent(new Event("load"));
    vi.advanceTimersByTime(500);
    b.dispatchEvent(new Event("error"));
    vi.advanceTimersByTime(119);
    expect(print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(print).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(5000);
    expect(print).toHaveBeenCalledTimes(1);

    const never = vi.fn();
    schedulePrint([img()], never);
    vi.advanceTimersByTime(1319);
    expect(never).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(never).toHaveBeenCalledTimes(1);

    const cancelled = vi.fn();
    const stop = schedulePrint([img()], cancelled);
    vi.advanceTimersByTime(1250);
    stop();
    vi.advanceTimersByTime(1000);
    expect(cancelled).not.toHaveBeenCalled();
  });
});

describe("job document", () => {
  beforeEach(() => {
    document.head.replaceChildren();
    document.body.replaceChildren();
  });

  it("adds the bar's style once", () => {
    ensureShellStyle(document);
    ensureShellStyle(document);
    expect(document.querySelectorAll(`#${SHELL_STYLE_ID}`)).toHaveLength(1);
    expect(document.getElementById(SHELL_STYLE_ID)!.textContent).toContain("#172b28");
  });

  it("copies the job's styles, fills the stage and replaces both for the next job", () => {
    const stage = document.createElement("main");
    document.body.append(stage);
    const html = `<!doctype html><html><head><title>x</title><style>.r{color:red}</style><link rel="Stylesheet" href="a.css"><link rel="icon" href="i.png"><meta charset="utf-8"></head><body><h1>Receipt</h1><img src="logo.png"></body></html>`;
    const images = showJobDocument(document, stage, { title: "Receipt P-0012", html });
    expect(document.title).toBe("Receipt P-0012");
    expect(Array.from(document.head.querySelectorAll("[data-vek-doc-style]")).map((e) => [e.localName, e.getAttribute("data-vek-doc-style")])).toEqual([
      ["style", "1"],
      ["link", "1"],
    ]);
    expect(stage.innerHTML).toBe('<h1>Receipt</h1><img src="logo.png">');
    expect(images).toHaveLength(1);

    showJobDocument(document, stage, { title: "Next", html: "<p>Two</p>" });
    expect(document.head.querySelectorAll("[data-vek-doc-style]")).toHaveLength(0);
    expect(stage.innerHTML).toBe("<p>Two</p>");
    showJobDocument(document, stage, null);
    expect(stage.childNodes).toHaveLength(0);
  });

  it("never lets the job's HTML run anything", () => {
    const stage = document.createElement("main");
    document.body.append(stage);
    const w = window as unknown as { ran?: number };
    w.ran = 0;
    const html = `<html><head><script>window.ran++</script><style onload="window.ran++">p{}</style></head>
      <body onload="window.ran++"><p onclick="window.ran++">Hi</p><script>window.ran++</script>
      <img src="x" onerror="window.ran++"><a href=" java&#9;script:window.ran++">link</a><a href="https://vek.example/r">ok</a>
      <iframe srcdoc="<script>parent.ran++</script>"></iframe><object data="x.swf"></object><embed src="x">
      <svg><script>window.ran++</script><a xlink:href="javascript:window.ran++"><text>t</text></a><set attributeName="href" to="javascript:1"/></svg>
      <form action="javascript:window.ran++"><button formaction="JAVASCRIPT:1">go</button></form><meta http-equiv="refresh" content="0;url=javascript:1"><base href="javascript:1"></body></html>`;
    showJobDocument(document, stage, { title: "Evil", html });
    const text = stage.innerHTML + document.head.innerHTML;
    expect(text).not.toMatch(/script|onload|onclick|onerror|iframe|object|embed|<meta|<base/i);
    expect(stage.querySelector('a[href="https://vek.example/r"]')).not.toBeNull();
    stage.querySelector("p")!.dispatchEvent(new MouseEvent("click", { bubbles: true }));
    expect(w.ran).toBe(0);
  });
});

describe("filed-document notice", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("shows the newest filing and hides 6 s after it appeared", () => {
    const seen: (string | null)[] = [];
    const notice = new FileNotice((v) => seen.push(v ? `${v.title} | ${v.name} | ${v.tooltip}` : null));
    notice.show(saved);
    vi.advanceTimersByTime(4000);
    notice.show({ ...saved, filename: "receipt-P-0013.html", activity_folder: "Receipts", path: "/r/receipt-P-0013.html" });
    vi.advanceTimersByTime(5999);
    expect(notice.view?.name).toBe("receipt-P-0013.html");
    vi.advanceTimersByTime(1);
    expect(notice.view).toBeNull();
    expect(seen).toEqual([
      `Saved in Shift Reports | z-report-2026-01-05.html | ${saved.path}`,
      "Saved in Receipts | receipt-P-0013.html | /r/receipt-P-0013.html",
      null,
    ]);
    notice.show(saved);
    notice.dismiss();
    vi.advanceTimersByTime(10000);
    expect(seen.at(-1)).toBeNull();
    expect(seen).toHaveLength(5);
  });
});
