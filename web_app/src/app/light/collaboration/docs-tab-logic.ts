// The documents tab's rules and words: the accountant's requests with their
// files and messages, and the business's own documents with sharing.
import { relativeTimeText } from "@web/lib/page-helpers";
import { fromAccountant, isOwned, isReply, sizeText, type DocumentFile, type DocumentRequest } from "@web/lib/page-kit/documents-logic";
import { calendarDayText } from "@web/lib/page-kit/days";

export interface RequestFile {
  id: string;
  file_name: string;
  mime_type?: string | null;
  size_bytes: number;
  uploaded_by_side?: string | null;
}

export interface RequestMessage {
  id: string;
  author_name?: string | null;
  author_side?: string | null;
  body: string;
  created_at?: string | null;
}

export const DOCS = {
  eyebrow: "Shared Filing Cabinet & Requests",
  openCabinet: "Open full filing cabinet →",
  cabinetPath: "/light/documents",
  heading: "Documents",
  detail: "Your own records, and whatever your accountant has asked for. Share anything with one click — no email, no WhatsApp.",
  waitingOn: "Your accountant is waiting on",
  answered: "Already answered",
  waiting: "Waiting",
  sent: "Sent",
  fromAccountant: "from your accountant",
  youSent: "you sent",
  drop: "Drop the file here, or click to choose",
  addAnother: "Add another file",
  sending: "Sending…",
  fileSent: (file: string) => `${file} sent to your accountant.`,
  sendFailed: "That file could not be sent.",
  reply: "Reply…",
  send: "Send",
  replyFailed: "Could not send that",
  yours: "Your documents",
  allFolders: "All folders",
  folderChoice: "Folder",
  folderField: "Folder (optional)",
  add: "Add a document",
  adding: "Adding…",
  stored: (file: string) => `${file} stored. Share it when you're ready.`,
  storeFailed: "That file could not be stored.",
  sentAsReply: "sent as a reply",
  sentToYou: "sent to you",
  share: "Share",
  shared: "Shared ✓",
  nowShared: (title: string) => `${title} shared with your accountant.`,
  noLongerShared: (title: string) => `${title} is no longer shared.`,
  shareFailed: "Could not change sharing",
  remove: "✕",
  removeLabel: (title: string) => `Remove ${title}`,
  removed: (title: string) => `${title} removed.`,
  removeFailed: "Could not remove that",
  empty: "Nothing filed yet. Add a contract, a licence, last year’s return — anything you want to keep or hand over.",
  loadFailed: "Could not load your documents",
  retry: "Try again",
  loading: "Loading…",
  offline: "You are offline. This needs a connection — try again when you are back online.",
};

export const isWaiting = (r: DocumentRequest) => r.status === "open";

export function splitRequests(rs: readonly DocumentRequest[]): { waiting: DocumentRequest[]; answered: DocumentRequest[] } {
  return { waiting: rs.filter(isWaiting), answered: rs.filter((r) => !isWaiting(r)) };
}

function dueText(day: string): string {
  return calendarDayText(day, { day: "numeric", month: "short", year: "numeric" }, "en-GB") || day;
}

// "{business} · asked by {practice} · due {date} (overdue)", each part when known.
export function requestMeta(r: DocumentRequest, business: string | null): string {
  const parts = [business ?? ""];
  if (r.practice_name) parts.push(` · asked by ${r.practice_name}`);
  if (r.due_date) parts.push(` · due ${dueText(r.due_date)}${r.overdue ? " (overdue)" : ""}`);
  return parts.join("").replace(/^ · /, "");
}

export function requestFileLine(f: RequestFile): string {
  return `${f.uploaded_by_side === "practice" ? DOCS.fromAccountant : DOCS.youSent} · ${sizeText(f.size_bytes)}`;
}

export const requestFilePath = (f: RequestFile) => `/practice/document-files/${encodeURIComponent(f.id)}`;
export const requestFilesPath = (id: string) => `/practice/document-requests/${encodeURIComponent(id)}/files`;
export const requestMessagesPath = (id: string) => `/practice/document-requests/${encodeURIComponent(id)}/messages`;

export const documentsListPath = (businessId: string, folder: string | null) =>
  `/businesses/${encodeURIComponent(businessId)}/documents${folder ? `?folder=${encodeURIComponent(folder)}` : ""}`;
// New documents are stored private; the folder goes along when given.
export const addDocumentPath = (businessId: string, folder: string) => {
  const f = folder.trim();
  return `/businesses/${encodeURIComponent(businessId)}/documents?share=false${f ? `&folder=${encodeURIComponent(f)}` : ""}`;
};

export function folderNames(docs: readonly DocumentFile[]): string[] {
  return [...new Set(docs.map((d) => d.folder).filter((f): f is string => !!f))].sort((a, b) => a.localeCompare(b));
}

// "{n} of these is/are private — your accountant can’t see it/them until you share.", or null when none is.
export function privateLine(docs: readonly DocumentFile[]): string | null {
  const n = docs.filter((d) => isOwned(d) && !d.shared_with_practice).length;
  if (n === 0) return null;
  return `${n} of these${n === 1 ? " is" : " are"} private — your accountant can’t see${n === 1 ? " it" : " them"} until you share.`;
}

export function documentLine(d: DocumentFile, now: Date = new Date()): string {
  const parts = [d.folder, sizeText(d.size_bytes)].filter(Boolean).join(" · ");
  return `${parts}${fromAccountant(d) ? ` · ${DOCS.fromAccountant}` : ""} · ${relativeTimeText(d.created_at, now)}`;
}

// What stands in place of the share button: replies and the accountant's files are not the business's to share.
export function documentState(d: DocumentFile): { kind: "label"; text: string } | { kind: "share"; shared: boolean } {
  if (isReply(d)) return { kind: "label", text: DOCS.sentAsReply };
  if (fromAccountant(d)) return { kind: "label", text: DOCS.sentToYou };
  return { kind: "share", shared: d.shared_with_practice };
}

export function uploadFailure(a: { detail: string | null; offline: boolean }, fallback: string): string {
  if (a.offline) return DOCS.offline;
  return a.detail ?? fallback;
}
