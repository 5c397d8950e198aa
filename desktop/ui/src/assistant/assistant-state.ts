// The assistant panel's plain parts: the remembered conversation and screen
// size, the turns of a conversation, and how a proposal's outcome updates them.
import type { Answer, Conversation } from "./assistant-api";
import type { ProposalMark } from "./answer-card";
import { mergeProposal } from "./answer-reader";

export type Turn = { kind: "user"; text: string } | { kind: "assistant"; answer: Answer } | { kind: "error"; text: string };

export function stored(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function store(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // Remembered for this run only.
  }
}

export function failureText(e: unknown): string {
  return e instanceof Error ? e.message : typeof e === "string" ? e : "";
}

export function turnsOf(c: Conversation): Turn[] {
  return (c.turns ?? []).map((t) =>
    t.role === "assistant" && t.answer ? { kind: "assistant", answer: t.answer } : { kind: "user", text: t.text ?? "" },
  );
}

export function coarsePointer(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia("(pointer: coarse)").matches;
}

// The turns with one proposal replaced by what the server answered for it.
// `updated` is the server's answer, read field by field so a malformed one
// leaves the shown proposal as it was.
export function withProposal(turns: Turn[], id: string, updated: unknown): Turn[] {
  return turns.map((t) =>
    t.kind === "assistant" && t.answer.proposals?.some((p) => p.id === id)
      ? {
          kind: "assistant",
          answer: {
            ...t.answer,
            proposals: t.answer.proposals.map((p) => (p.id === id ? mergeProposal(p, updated) : p)),
          },
        }
      : t,
  );
}

export function withoutMark(marks: Record<string, ProposalMark>, id: string): Record<string, ProposalMark> {
  const next = { ...marks };
  delete next[id];
  return next;
}

// Where the last answer stands (-1: none yet); only it offers follow-ups.
export function lastAnswerIndex(turns: readonly Turn[]): number {
  return turns.reduce((at, t, i) => (t.kind === "assistant" ? i : at), -1);
}
