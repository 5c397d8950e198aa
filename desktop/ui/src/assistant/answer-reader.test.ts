import { describe, expect, it } from "vitest";
import { mergeProposal, readAnswer, readChats, readConversation, readProposal, readTable } from "./answer-reader";

const goodProposal = {
  id: "p1",
  status: "pending",
  title: "Fuel expense",
  lines: [{ label: "Amount", value: "UGX 50,000" }],
  can_confirm: true,
  can_undo: false,
};

describe("reading assistant answers", () => {
  it.each([
    ["no rows", { title: "Costs", columns: ["What"] }, { title: "Costs", subtitle: null, columns: ["What"], rows: [], footer: null }],
    [
      "cells that are not texts",
      { title: { x: 1 }, columns: ["What", 2], rows: [["Fuel", { v: 1 }], "not a row", [null, 5]], footer: "Total" },
      { title: "—", subtitle: null, columns: ["What", "2"], rows: [["Fuel", "—"], ["—", "5"]], footer: null },
    ],
    ["neither columns nor rows", { title: "Empty", rows: "none" }, null],
    ["not a record", ["Costs"], null],
  ])("a table with %s", (_, raw, want) => {
    expect(readTable(raw)).toEqual(want);
  });

  it.each([
    ["no lines", { ...goodProposal, lines: undefined }, { lines: [] }],
    ["lines not a list", { ...goodProposal, lines: { label: "Amount" } }, { lines: [] }],
    ["a line with an object value", { ...goodProposal, lines: [{ label: "Amount", value: { minor: 5 } }, "junk"] }, { lines: [{ label: "Amount", value: "—" }] }],
    ["an object title and a non-text warning", { ...goodProposal, title: { en: "x" }, warning: 7 }, { title: "—", warning: null }],
    ["can_confirm as a text", { ...goodProposal, can_confirm: "yes" }, { can_confirm: false }],
  ])("a proposal with %s", (_, raw, want) => {
    expect(readProposal(raw)).toMatchObject(want);
  });

  it.each([
    ["no id", { ...goodProposal, id: 4 }],
    ["an unknown status", { ...goodProposal, status: "approved" }],
    ["not a record", "p1"],
  ])("a proposal with %s is left out", (_, raw) => {
    expect(readProposal(raw)).toBeNull();
  });

  it("reads a whole answer, leaving out what cannot be drawn", () => {
    const a = readAnswer({
      answer: { text: "hi" },
      skills_used: ["money_summary", 3],
      proposals: [goodProposal, { id: "p2" }],
      tables: [{ title: "T", columns: ["A"], rows: [["1"]] }, null],
      links: [{ label: "Money", href: "/light/money" }, { label: "no href" }],
      sources: [{ label: "Guide", url: 5 }],
      elapsed_ms: "12",
      follow_ups: ["Again?", {}],
      session_id: 9,
    });
    expect(a).toMatchObject({
      answer: "—",
      skills_used: ["money_summary"],
      links: [{ label: "Money", href: "/light/money" }],
      sources: [],
      mode: "",
      elapsed_ms: null,
      follow_ups: ["Again?"],
      session_id: "",
    });
    expect(a.proposals.map((p) => p.id)).toEqual(["p1"]);
    expect(a.tables).toHaveLength(1);
    expect(readAnswer(null)).toMatchObject({ answer: "", proposals: [], tables: [] });
  });

  it("reads a stored conversation and chat list, and merges only a readable proposal update", () => {
    const c = readConversation({ turns: [{ role: "user", text: "Hi" }, { role: "assistant", answer: { answer: "Yo", tables: [{}] } }, 7] }, "c1");
    expect(c.id).toBe("c1");
    expect(c.turns).toHaveLength(2);
    expect(c.turns[1]?.answer).toMatchObject({ answer: "Yo", tables: [] });
    expect(readConversation("garbage", "c2")).toEqual({ id: "c2", turns: [] });
    expect(readChats([{ id: "c1", title: { t: 1 }, updated_at: 5 }, { title: "no id" }])).toEqual([{ id: "c1", title: "—", updated_at: "" }]);

    const shown = readProposal(goodProposal)!;
    expect(mergeProposal(shown, { status: "confirmed", result_detail: "Recorded" })).toMatchObject({ status: "confirmed", result_detail: "Recorded" });
    expect(mergeProposal(shown, { status: "gone", id: "other" })).toBe(shown);
    expect(mergeProposal(shown, "ok")).toBe(shown);
  });
});
