// The assistant's server answers read defensively: whatever the server sends,
// the panel gets records it can draw. A malformed part is left out, or shown
// as "—" where a text was expected, so one bad answer never blanks the window
// (nor a stored conversation on its next opening).
import type { Answer, AnswerTable, ChatSummary, Conversation, ConversationTurn, Proposal, ProposalLine, ProposalStatus } from "./assistant-api";

export const MISSING = "—";

type Rec = Record<string, unknown>;

function record(v: unknown): Rec | null {
  return typeof v === "object" && v !== null && !Array.isArray(v) ? (v as Rec) : null;
}

function list(v: unknown): unknown[] {
  return Array.isArray(v) ? v : [];
}

// A text to show: a number reads as its digits, anything else as "—".
function shown(v: unknown): string {
  if (typeof v === "string") return v;
  if (typeof v === "number" && Number.isFinite(v)) return String(v);
  return MISSING;
}

function optText(v: unknown): string | null {
  return typeof v === "string" ? v : null;
}

function texts(v: unknown): string[] {
  return list(v).filter((x): x is string => typeof x === "string");
}

const STATUSES: readonly ProposalStatus[] = ["pending", "confirming", "confirmed", "dismissed", "undone"];

function readLine(v: unknown): ProposalLine | null {
  const r = record(v);
  return r ? { label: shown(r.label), value: shown(r.value) } : null;
}

// A proposal without an id or with an unknown status cannot be acted on and is left out.
export function readProposal(v: unknown): Proposal | null {
  const r = record(v);
  if (!r || typeof r.id !== "string") return null;
  const status = STATUSES.find((s) => s === r.status);
  if (!status) return null;
  return {
    id: r.id,
    status,
    title: shown(r.title),
    lines: list(r.lines).flatMap((l) => readLine(l) ?? []),
    warning: optText(r.warning),
    result_detail: optText(r.result_detail),
    target_path: optText(r.target_path),
    can_confirm: r.can_confirm === true,
    can_undo: r.can_undo === true,
  };
}

function readRow(v: unknown): string[] | null {
  return Array.isArray(v) ? v.map(shown) : null;
}

// A table with neither columns nor rows says nothing and is left out.
export function readTable(v: unknown): AnswerTable | null {
  const r = record(v);
  if (!r) return null;
  const columns = readRow(r.columns) ?? [];
  const rows = list(r.rows).flatMap((row) => {
    const cells = readRow(row);
    return cells ? [cells] : [];
  });
  if (columns.length === 0 && rows.length === 0) return null;
  return { title: shown(r.title), subtitle: optText(r.subtitle), columns, rows, footer: readRow(r.footer) };
}

function readLink(v: unknown): { label: string; href: string } | null {
  const r = record(v);
  return r && typeof r.href === "string" ? { label: shown(r.label), href: r.href } : null;
}

function readSource(v: unknown): { label: string; url: string } | null {
  const r = record(v);
  return r && typeof r.url === "string" ? { label: shown(r.label), url: r.url } : null;
}

export function readAnswer(v: unknown): Answer {
  const r = record(v) ?? {};
  return {
    answer: r.answer === undefined || r.answer === null ? "" : shown(r.answer),
    skills_used: texts(r.skills_used),
    proposals: list(r.proposals).flatMap((p) => readProposal(p) ?? []),
    tables: list(r.tables).flatMap((t) => readTable(t) ?? []),
    links: list(r.links).flatMap((l) => readLink(l) ?? []),
    sources: list(r.sources).flatMap((s) => readSource(s) ?? []),
    mode: typeof r.mode === "string" ? r.mode : "",
    status_detail: optText(r.status_detail),
    elapsed_ms: typeof r.elapsed_ms === "number" && Number.isFinite(r.elapsed_ms) ? r.elapsed_ms : null,
    follow_ups: texts(r.follow_ups),
    session_id: typeof r.session_id === "string" ? r.session_id : "",
  };
}

function readTurn(v: unknown): ConversationTurn | null {
  const r = record(v);
  if (!r) return null;
  return {
    role: typeof r.role === "string" ? r.role : "",
    text: optText(r.text),
    answer: record(r.answer) ? readAnswer(r.answer) : null,
  };
}

export function readConversation(v: unknown, id: string): Conversation {
  const r = record(v) ?? {};
  return {
    id: typeof r.id === "string" && r.id !== "" ? r.id : id,
    turns: list(r.turns).flatMap((t) => readTurn(t) ?? []),
  };
}

// The fields a proposal action answers, merged into the shown proposal; an
// answer that would make it unreadable leaves it as it was.
export function mergeProposal(shownProposal: Proposal, update: unknown): Proposal {
  const fields = record(update);
  if (!fields) return shownProposal;
  return readProposal({ ...shownProposal, ...fields, id: shownProposal.id }) ?? shownProposal;
}

export function readChats(v: unknown): ChatSummary[] {
  return list(v).flatMap((c) => {
    const r = record(c);
    if (!r || typeof r.id !== "string") return [];
    return [{ id: r.id, title: shown(r.title), updated_at: typeof r.updated_at === "string" ? r.updated_at : "" }];
  });
}
