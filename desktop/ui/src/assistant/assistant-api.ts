// The assistant's server conversation (the server does the work).
import { apiRequest } from "../api";
import { readAnswer, readChats, readConversation } from "./answer-reader";

export interface ProposalLine {
  label: string;
  value: string;
}

export type ProposalStatus = "pending" | "confirming" | "confirmed" | "dismissed" | "undone";

export interface Proposal {
  id: string;
  status: ProposalStatus;
  title: string;
  lines: ProposalLine[];
  warning?: string | null;
  result_detail?: string | null;
  target_path?: string | null;
  can_confirm: boolean;
  can_undo: boolean;
}

export interface AnswerTable {
  title: string;
  subtitle?: string | null;
  columns: string[];
  rows: string[][];
  footer?: string[] | null;
}

export interface Answer {
  answer: string;
  skills_used: string[];
  proposals: Proposal[];
  tables: AnswerTable[];
  links: { label: string; href: string }[];
  sources: { label: string; url: string }[];
  mode: string;
  status_detail?: string | null;
  elapsed_ms?: number | null;
  follow_ups: string[];
  session_id: string;
}

export interface ConversationTurn {
  role: string;
  text?: string | null;
  answer?: Answer | null;
}

export interface Conversation {
  id: string;
  turns: ConversationTurn[];
}

export interface ChatSummary {
  id: string;
  title: string;
  updated_at: string;
}

export type ProposalAction = "confirm" | "dismiss" | "undo";

const BASE = "/ai/wendari-light";

// Answers are read through answer-reader: the server's records are not trusted to be whole.
export async function openConversation(id: string): Promise<Conversation> {
  return readConversation(await apiRequest<unknown>(`${BASE}/conversations/${encodeURIComponent(id)}`), id);
}

export async function ask(message: string, sessionId: string | null, page: string): Promise<Answer> {
  return readAnswer(await apiRequest<unknown>(`${BASE}/ask`, { method: "POST", body: { message, session_id: sessionId, page } }));
}

// The fields to merge into the proposal (see mergeProposal).
export function actOnProposal(id: string, action: ProposalAction, sessionId: string): Promise<unknown> {
  return apiRequest<unknown>(`${BASE}/proposals/${encodeURIComponent(id)}/${action}`, {
    method: "POST",
    body: { session_id: sessionId },
  });
}

export async function listChats(): Promise<ChatSummary[]> {
  return readChats(await apiRequest<unknown>(`${BASE}/conversations`));
}

export async function deleteChat(id: string): Promise<void> {
  await apiRequest(`${BASE}/conversations/${encodeURIComponent(id)}`, { method: "DELETE" });
}
