// The documents page's rules: which files are the business's own, their kind,
// badge, size and status texts, the views and folders, search, sort, the
// upload limit and every text the page shows.
import { sizeText as previewSizeText } from "@ui/printable/file-preview";
import { collator, dateFormat } from "@ui/shared/intl-format";
import { calendarDay } from "@web/lib/page-kit/days";
import { plural } from "@web/lib/page-kit/count-text";

export interface DocumentFile {
  id: string;
  title: string;
  file_name: string;
  mime_type: string | null;
  size_bytes: number;
  folder: string | null;
  note: string | null;
  created_at: string;
  source: string | null;
  uploaded_by_side: string | null;
  shared_with_practice: boolean;
}

export interface DocumentRequest {
  id: string;
  title: string;
  detail: string | null;
  status: string;
  practice_name: string | null;
  due_date: string | null;
  overdue: boolean;
}

export const isReply = (d: DocumentFile) => d.source === "request";
export const fromAccountant = (d: DocumentFile) => d.uploaded_by_side === "practice";
// Only the business's own files are shared, renamed, moved and removed.
export const isOwned = (d: DocumentFile) => !isReply(d) && !fromAccountant(d);

export function statusLabel(d: DocumentFile): string {
  if (isReply(d)) return "Sent as a reply";
  if (fromAccountant(d)) return "From your accountant";
  return d.shared_with_practice ? "Shared" : "Private";
}

export type Kind = "pdf" | "image" | "spreadsheet" | "document" | "other";

export function kindOf(fileName: string, mimeType: string | null | undefined): Kind {
  const name = fileName.toLowerCase();
  const mime = (mimeType ?? "").toLowerCase();
  const ends = (...exts: string[]) => exts.some((e) => name.endsWith(e));
  if (mime === "application/pdf" || ends(".pdf")) return "pdf";
  if (mime.startsWith("image/")) return "image";
  if (ends(".xls", ".xlsx", ".ods", ".csv") || mime.includes("spreadsheet") || mime === "text/csv") return "spreadsheet";
  if (ends(".doc", ".docx", ".odt", ".rtf", ".txt", ".md") || mime.includes("word") || mime.startsWith("text/")) return "document";
  return "other";
}

const KIND_BADGE: Record<Kind, string> = { pdf: "PDF", image: "IMAGE", spreadsheet: "SHEET", document: "DOC", other: "FILE" };

// The name's extension upper-cased (1 to 5 letters or digits), else the kind.
export function badgeText(fileName: string, mimeType: string | null | undefined): string {
  const m = /\.([a-z0-9]{1,5})$/i.exec(fileName);
  return m ? m[1]!.toUpperCase() : KIND_BADGE[kindOf(fileName, mimeType)];
}

export const sizeText = (bytes: number) => previewSizeText(bytes) ?? "";

export type View = "all" | "private" | "shared" | "accountant" | "replies";

export const VIEWS: ReadonlyArray<{ key: View; label: string }> = [
  { key: "all", label: "All documents" },
  { key: "private", label: "Private" },
  { key: "shared", label: "Shared with accountant" },
  { key: "accountant", label: "From your accountant" },
  { key: "replies", label: "Replies to requests" },
];

export function inView(d: DocumentFile, view: View): boolean {
  switch (view) {
    case "all":
      return true;
    case "private":
      return isOwned(d) && !d.shared_with_practice;
    case "shared":
      return isOwned(d) && d.shared_with_practice;
    case "accountant":
      return fromAccountant(d) && !isReply(d);
    case "replies":
      return isReply(d);
  }
}

export const REQUESTED_FOLDER = "Requested";

// Every folder but the requests' own, sorted, with its count.
export function folderList(docs: readonly DocumentFile[]): Array<{ name: string; count: number }> {
  const counts = new Map<string, number>();
  for (const d of docs) if (d.folder && d.folder !== REQUESTED_FOLDER) counts.set(d.folder, (counts.get(d.folder) ?? 0) + 1);
  return [...counts.entries()].sort(([a], [b]) => collator(undefined, { numeric: true, sensitivity: "base" }).compare(a, b)).map(([name, count]) => ({ name, count }));
}

export type TypeFilter = "all" | Exclude<Kind, "other"> | "other";
export const TYPE_FILTERS: ReadonlyArray<{ key: TypeFilter; label: string }> = [
  { key: "all", label: "All types" },
  { key: "pdf", label: "PDFs" },
  { key: "image", label: "Images" },
  { key: "spreadsheet", label: "Spreadsheets" },
  { key: "document", label: "Documents" },
  { key: "other", label: "Other" },
];

export type Sort = "newest" | "oldest" | "name" | "largest";
export const SORTS: ReadonlyArray<{ key: Sort; label: string }> = [
  { key: "newest", label: "Newest first" },
  { key: "oldest", label: "Oldest first" },
  { key: "name", label: "Name A–Z" },
  { key: "largest", label: "Largest first" },
];

const timeOf = (d: DocumentFile) => Date.parse(d.created_at) || 0;

export interface Shown {
  view: View;
  folder: string | null;
  search: string;
  type: TypeFilter;
  sort: Sort;
}

export function shownDocuments(docs: readonly DocumentFile[], s: Shown): DocumentFile[] {
  const q = s.search.trim().toLowerCase();
  const out = docs.filter(
    (d) =>
      inView(d, s.view) &&
      (s.folder === null || d.folder === s.folder) &&
      (s.type === "all" || kindOf(d.file_name, d.mime_type) === s.type) &&
      (q === "" || [d.title, d.file_name, d.folder ?? "", d.note ?? ""].some((t) => t.toLowerCase().includes(q))),
  );
  const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });
  const by: Record<Sort, (a: DocumentFile, b: DocumentFile) => number> = {
    newest: (a, b) => timeOf(b) - timeOf(a),
    oldest: (a, b) => timeOf(a) - timeOf(b),
    name: (a, b) => collator.compare(a.title, b.title),
    largest: (a, b) => b.size_bytes - a.size_bytes,
  };
  return out.sort(by[s.sort]);
}


export function subtitle(docs: readonly DocumentFile[]): string {
  const own = docs.filter(isOwned);
  const shared = own.filter((d) => d.shared_with_practice).length;
  return `${plural(docs.length, "file")} · ${own.length - shared} private · ${shared} shared · drop files anywhere · U to upload · / to search`;
}

// The server path a file is read from: replies through the requests' path.
export const filePath = (d: DocumentFile) =>
  isReply(d) ? `/practice/document-files/${encodeURIComponent(d.id)}` : `/documents/${encodeURIComponent(d.id)}/file`;

export const uploadPath = (businessId: string, folder: string | null) =>
  `/businesses/${encodeURIComponent(businessId)}/documents?share=false${folder ? `&folder=${encodeURIComponent(folder)}` : ""}`;
export const replyPath = (requestId: string) => `/practice/document-requests/${encodeURIComponent(requestId)}/files`;

export const MAX_UPLOAD_BYTES = 20 * 1024 * 1024;
export const ACCEPT = "image/*,application/pdf,text/plain,text/markdown,.md,text/csv,.csv,application/json,.json,.doc,.docx,.odt,.rtf,.xls,.xlsx,.ods";

export type UploadState = { kind: "waiting" } | { kind: "sending" } | { kind: "filed" } | { kind: "failed"; reason: string };

export interface UploadRow {
  name: string;
  state: UploadState;
}

export function uploadStateText(s: UploadState): string {
  switch (s.kind) {
    case "waiting":
      return "Waiting";
    case "sending":
      return "Sending…";
    case "filed":
      return "Filed";
    case "failed":
      return `Not filed — ${s.reason}`;
  }
}

export const OVER_LIMIT = "over the 20 MB limit";
export const NOT_ACCEPTED = "not accepted";
export const NO_CONNECTION = "no connection";

// A file too big to send is refused here, before anything goes.
export const refusedBeforeSending = (size: number): string | null => (size > MAX_UPLOAD_BYTES ? OVER_LIMIT : null);

export function uploadProgressTitle(rows: readonly UploadRow[]): string {
  const done = rows.filter((r) => r.state.kind === "filed" || r.state.kind === "failed").length;
  return `Uploading ${done} of ${rows.length}`;
}

export function uploadNotice(filed: number, folder: string | null, forRequest: boolean): string {
  if (forRequest) return `${plural(filed, "file")} sent to your accountant.`;
  return `${plural(filed, "file")} filed${folder ? ` in ${folder}` : ""}. They are private until you share them.`;
}

export function emptyTexts(docs: readonly DocumentFile[], s: Shown): { title: string; detail: string } {
  if (docs.length === 0) {
    return { title: "Nothing filed yet", detail: "Drop a contract, a licence, last year's return — anything you want to keep or hand over. Or click to choose files." };
  }
  const viewName = s.folder ?? VIEWS.find((v) => v.key === s.view)!.label;
  if (s.search.trim() !== "" || s.type !== "all") return { title: "Nothing matches that", detail: "Drop files here, or click to choose them." };
  return { title: `Nothing in ${viewName}`, detail: "Drop files here, or click to choose them." };
}

export function requestLine(r: DocumentRequest): string {
  const who = `Asked by ${r.practice_name || "your accountant"}`;
  const due = r.due_date ? ` · due ${dueText(r.due_date)}${r.overdue ? " (overdue)" : ""}` : "";
  return who + due;
}

function dueText(day: string): string {
  const d = new Date(`${calendarDay(day)}T00:00:00Z`);
  return Number.isNaN(d.getTime()) ? day : dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric", timeZone: "UTC" }).format(d);
}

export const openRequests = (rs: readonly DocumentRequest[]) => rs.filter((r) => r.status === "open");

export const TEXTS = {
  title: "Documents",
  loading: "Loading…",
  upload: "Upload",
  chooseFiles: "Choose files to upload",
  collaboration: "Requests & conversations",
  collaborationPath: "/light/collaboration",
  loadWhat: "your documents",
  folders: "Folders",
  search: (viewLabel: string) => `Search ${viewLabel.toLowerCase()}`,
  grid: "grid",
  list: "list",
  name: "Name",
  folder: "Folder",
  size: "Size",
  added: "Added",
  status: "Status",
  noFolder: "—",
  share: "Share",
  unshare: "Unshare",
  more: "···",
  download: "Download",
  rename: "Rename",
  move: "Move to folder",
  remove: "Remove",
  cancel: "Cancel",
  moveButton: "Move",
  namePlaceholder: "Name",
  folderPlaceholder: "Folder — pick one or type a new name",
  folderHint: "Leave it empty to take the file out of any folder.",
  shared: (title: string) => `${title} is shared with your accountant.`,
  private: (title: string) => `${title} is private again.`,
  shareFailed: "Could not change sharing",
  openFailed: "Could not open that file",
  renamed: (name: string) => `Renamed to ${name}.`,
  moved: (folder: string) => `Moved to ${folder}.`,
  takenOut: "Taken out of its folder.",
  saveFailed: "Could not save that",
  removeTitle: (title: string) => `Remove ${title}?`,
  removeShared: "It is shared — your accountant will lose access too. This cannot be undone.",
  removePrivate: "The file is deleted from your documents. This cannot be undone.",
  removeIt: "Remove it",
  removed: (title: string) => `${title} removed.`,
  removeFailed: "Could not remove that",
  dismiss: "Dismiss",
  dropTo: "Drop to file ",
  dropWhere: (folder: string | null) => (folder ? `in ${folder}` : "your documents"),
  dropHint: "Any number of files, up to 20 MB each. They stay private until you share.",
  waiting: (n: number) => `Your accountant is waiting on ${plural(n, "document")}`,
  sendFile: "Send file",
  dropOnCard: "Or drop it on this card ·",
  replyInConversation: "reply in the conversation",
} as const;

export const NAME_MAX = 200;
export const FOLDER_MAX = 120;
