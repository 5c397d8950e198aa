import { describe, expect, it } from "vitest";
import type { Answer, Proposal } from "./assistant-api";
import { lastAnswerIndex, turnsOf, withoutMark, withProposal, type Turn } from "./assistant-state";

const proposal = (id: string): Proposal => ({ id, status: "pending", title: id, lines: [], can_confirm: true, can_undo: false });
const answer = (...proposals: Proposal[]): Answer =>
  ({ answer: "ok", skills_used: [], proposals, tables: [], links: [], sources: [], mode: "", follow_ups: [], session_id: "s" }) as Answer;

describe("assistant turns", () => {
  const turns: Turn[] = [
    { kind: "user", text: "Record rent" },
    { kind: "assistant", answer: answer(proposal("p1"), proposal("p2")) },
    { kind: "error", text: "Offline" },
    { kind: "assistant", answer: answer(proposal("p3")) },
  ];

  it("replaces only the proposal the server answered for", () => {
    const out = withProposal(turns, "p2", { status: "confirmed", can_undo: true });
    expect(out[1]).toMatchObject({ kind: "assistant", answer: answer(proposal("p1"), { ...proposal("p2"), status: "confirmed", can_undo: true }) });
    expect(out[3]).toBe(turns[3]);
    expect(out[0]).toBe(turns[0]);
  });

  it("keeps the shown proposal when the server's answer for it is malformed", () => {
    for (const bad of [null, "confirmed", { status: 7 }]) {
      const out = withProposal(turns, "p2", bad);
      expect(out[1]).toMatchObject({ kind: "assistant", answer: { proposals: [proposal("p1"), proposal("p2")] } });
    }
  });

  it.each([
    [[], -1],
    [[{ kind: "user", text: "hi" }], -1],
    [turns, 3],
    [turns.slice(0, 3), 1],
  ] as [Turn[], number][])("the last answer of %j is at %i", (list, at) => {
    expect(lastAnswerIndex(list)).toBe(at);
  });

  it("reads a stored conversation: answers as answers, anything else as the user's text", () => {
    const a = answer();
    expect(
      turnsOf({
        id: "c",
        turns: [
          { role: "user", text: "Sales today?" },
          { role: "assistant", answer: a },
          { role: "assistant", text: "no answer kept" },
          { role: "user" },
        ],
      }),
    ).toEqual([
      { kind: "user", text: "Sales today?" },
      { kind: "assistant", answer: a },
      { kind: "user", text: "no answer kept" },
      { kind: "user", text: "" },
    ]);
  });

  it("forgets one proposal's mark", () => {
    expect(withoutMark({ p1: { busy: "confirm" }, p2: { error: "No" } }, "p1")).toEqual({ p2: { error: "No" } });
  });
});
