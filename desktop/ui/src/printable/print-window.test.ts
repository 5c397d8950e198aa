import { describe, expect, it } from "vitest";
import { printDocumentHtml, printReceiptHtml, type Opener, type PrintTarget } from "./print-window";

function fakeOpener() {
  const log: string[] = [];
  let onLoad: () => void = () => undefined;
  const target: PrintTarget = {
    document: { open: () => log.push("open"), write: (html) => log.push(`write ${html}`), close: () => log.push("close") },
    addEventListener: (_, fn) => (onLoad = fn),
    print: () => log.push("print"),
  };
  const opener: Opener = (url, name, features) => (log.push(`window ${url}|${name}|${features}`), target);
  return { opener, log, load: () => onLoad() };
}

describe("printing a built document", () => {
  it("opens the receipt's window, writes, then prints on load", () => {
    const { opener, log, load } = fakeOpener();
    expect(printReceiptHtml("<p>r</p>", opener)).toBe(true);
    expect(log).toEqual(["window |_blank|width=420,height=680", "open", "write <p>r</p>", "close"]);
    load();
    expect(log.at(-1)).toBe("print");
  });

  it("uses the A4 size, and reports a window that did not open", () => {
    const { opener, log } = fakeOpener();
    printDocumentHtml("<p>d</p>", opener);
    expect(log[0]).toBe("window |_blank|width=900,height=1000");
    expect(printDocumentHtml("x", () => null)).toBe(false);
  });
});
