import { describe, expect, it } from "vitest";
import {
  answerCopyText,
  answerStatusLine,
  chatTimeText,
  isWebAddress,
  readServerTime,
  skillLabels,
  waitingText,
} from "./assistant-texts";
import { isAppPath, parseInline, parseLightMarkup } from "./light-markup";

describe("light markup", () => {
  it("starts a new list when the kind of item changes", () => {
    expect(parseLightMarkup("1) one\n- two")).toEqual([
      { kind: "list", ordered: true, items: [[{ kind: "text", text: "one" }]] },
      { kind: "list", ordered: false, items: [[{ kind: "text", text: "two" }]] },
    ]);
  });

  it("reads headings, paragraphs and lists of each kind", () => {
    const blocks = parseLightMarkup(
      ["## This month", "", "Sales were up.", "  * Fuel", "• Rent", "- Food", "2. second", "10) tenth", "##### five"].join("\n"),
    );
    expect(blocks).toEqual([
      { kind: "heading", inlines: [{ kind: "text", text: "This month" }] },
      { kind: "paragraph", inlines: [{ kind: "text", text: "Sales were up." }] },
      {
        kind: "list",
        ordered: false,
        items: [[{ kind: "text", text: "Fuel" }], [{ kind: "text", text: "Rent" }], [{ kind: "text", text: "Food" }]],
      },
      { kind: "list", ordered: true, items: [[{ kind: "text", text: "second" }], [{ kind: "text", text: "tenth" }]] },
      { kind: "paragraph", inlines: [{ kind: "text", text: "##### five" }] },
    ]);
  });

  it.each([
    ["-no space", [{ kind: "paragraph", inlines: [{ kind: "text", text: "-no space" }] }]],
    ["#heading", [{ kind: "paragraph", inlines: [{ kind: "text", text: "#heading" }] }]],
    ["3.5 litres", [{ kind: "paragraph", inlines: [{ kind: "text", text: "3.5 litres" }] }]],
  ])("keeps %s as a paragraph", (src, blocks) => expect(parseLightMarkup(src)).toEqual(blocks));

  it("reads bold and links to application paths only", () => {
    expect(parseInline("You owe **UGX 50,000** — see [Bills](/light/bills) now")).toEqual([
      { kind: "text", text: "You owe " },
      { kind: "bold", text: "UGX 50,000" },
      { kind: "text", text: " — see " },
      { kind: "link", label: "Bills", href: "/light/bills" },
      { kind: "text", text: " now" },
    ]);
    for (const href of ["https://evil.example", "//evil.example", "/\\evil.example", "javascript:alert(1)"]) {
      expect(parseInline(`[x](${href})`)).toEqual([{ kind: "text", text: `[x](${href})` }]);
    }
    expect(parseInline("**<script>**")).toEqual([{ kind: "bold", text: "<script>" }]);
    expect(parseInline("a ** b")).toEqual([{ kind: "text", text: "a ** b" }]);
    expect(isAppPath("/light/money?record=income")).toBe(true);
  });
});

describe("assistant texts", () => {
  it("lists each skill label once, in first-seen order", () => {
    expect(skillLabels(["propose_invoice", "products", "propose_payment", "products", "weather"])).toEqual([
      "draft",
      "stock",
      "weather",
    ]);
  });

  it.each([
    [0, "Looking at your books…"],
    [3, "Looking at your books…"],
    [4, "Working it out… 4s"],
    [19, "Working it out… 19s"],
    [20, "Still working — 20s. A plainer answer is on its way if this takes too long."],
  ])("waiting after %ds", (s, text) => expect(waitingText(s)).toBe(text));

  it.each([
    [{ mode: "fallback" }, "Answered from your books directly."],
    [{ mode: "fallback", status_detail: "The assistant is busy", elapsed_ms: 1234 }, "The assistant is busy · 1.2s"],
    [{ mode: "full", skills_used: ["money_summary", "accounts"] }, "Checked: totals, balances"],
    [{ skills_used: [], elapsed_ms: 950 }, "Answered · 0.9s"],
  ])("status %#", (a, line) => expect(answerStatusLine(a)).toBe(line));

  it("copies without bold marks", () => {
    expect(answerCopyText("**Total**: 5 and **more**")).toBe("Total: 5 and more");
  });

  it("reads server times without a zone as UTC", () => {
    expect(readServerTime("2026-05-01T10:00:00").toISOString()).toBe("2026-05-01T10:00:00.000Z");
    expect(readServerTime("2026-05-01T10:00:00+03:00").toISOString()).toBe("2026-05-01T07:00:00.000Z");
    expect(readServerTime("2026-05-01T10:00:00-02:00").toISOString()).toBe("2026-05-01T12:00:00.000Z");
    expect(chatTimeText("2026-05-01T10:00:00", "en-GB")).toMatch(/1 May/);
    expect(chatTimeText("nonsense")).toBe("");
  });

  it("opens sources over http and https only", () => {
    expect(["https://docs.example/guide", "http://x.example", "javascript:alert(1)", "file:///etc/passwd", "/light"].map(isWebAddress)).toEqual([
      true,
      true,
      false,
      false,
      false,
    ]);
  });
});
