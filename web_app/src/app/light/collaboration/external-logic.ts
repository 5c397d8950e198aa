// The external tab's rules and words: threads with customers, suppliers and
// auditors reached by a guest link, the new-thread form and its checks.
import { wordsForCode } from "@web/lib/page-helpers";
import { plural } from "@web/lib/page-kit/count-text";

export interface ExternalMessage {
  id: string;
  sender_name?: string | null;
  sender_type?: string | null;
  body: string;
  created_at?: string | null;
}

export interface ExternalEvidence {
  id: string;
  label: string;
  description?: string | null;
  created_at?: string | null;
}

export interface ExternalThreadRow {
  id: string;
  title: string;
  description?: string | null;
  thread_type: string;
  status: string;
  external_participant_name: string;
  external_participant_email?: string | null;
  external_participant_role: string;
  // absent in the copy kept for offline use
  guest_token?: string;
  message_count?: number;
  evidence_count?: number;
  messages?: ExternalMessage[];
  evidence?: ExternalEvidence[];
}

export const THREAD_TYPES = [
  { key: "customer_issue", label: "Customer issue / invoice" },
  { key: "supplier_issue", label: "Supplier balance / bill" },
  { key: "audit_evidence", label: "Audit evidence pack" },
  { key: "general", label: "General external thread" },
] as const;

export const PARTICIPANT_ROLES = [
  { key: "customer", label: "Customer" },
  { key: "supplier", label: "Supplier" },
  { key: "auditor", label: "External Auditor" },
  { key: "external", label: "External Partner" },
] as const;

export const EXTERNAL = {
  eyebrow: "Guest Collaboration Portals",
  heading: "External threads for customers, suppliers & auditors",
  detail: "Share a secure link with someone outside your business so they can reply or verify evidence without needing an VEK login.",
  copyGuest: "Copy guest link",
  copiedFor: (name: string) => `Copied guest portal link for ${name}.`,
  copyFailed: "Could not copy the link.",
  linkOffline: "Shown when VEK is online.",
  openThread: "Open thread",
  loading: "Loading external threads…",
  emptyTitle: "No external threads yet",
  emptyDetail: "Create an external thread to resolve a billing question with a customer, reconcile a balance with a supplier, or share an audit evidence pack.",
  create: "+ Create external thread",
  loadWhat: "the external threads",
  // the new-thread dialog
  newEyebrow: "External Guest Portal",
  newTitle: "Create an external collaboration thread",
  subject: "Subject / title",
  subjectPlaceholder: "e.g. Balance on March statement",
  type: "Thread type",
  role: "Participant role",
  guestName: "Guest name",
  guestNamePlaceholder: "e.g. Grace Nakato",
  guestEmail: "Guest email (optional)",
  description: "Description / opening note (optional)",
  descriptionPlaceholder: "Explain what you are sharing or requesting…",
  titleShort: "Enter a title for this thread.",
  nameShort: "Enter the external participant's name.",
  submit: "Create & get guest link",
  creating: "Creating…",
  cancel: "Cancel",
  created: (title: string) => `Created external thread "${title}".`,
  createFailed: "Could not create external thread.",
  // the thread dialog
  threadEyebrow: "External Thread",
  withLine: (name: string, role: string, status: string) => `With ${name} (${role}) · Status: ${status}`,
  linkHeading: "Shareable Guest Portal Link",
  copyLink: "Copy link",
  copied: "Copied guest portal link to clipboard.",
  evidence: (n: number) => `Evidence & Shared Records (${n})`,
  evidenceLabel: "Evidence label (e.g. Invoice INV-0042)",
  evidenceDetail: "Details or reference…",
  addEvidence: "+ Add evidence",
  evidenceAdded: "Evidence item added.",
  evidenceFailed: "Could not add evidence item.",
  messages: (n: number) => `Messages (${n})`,
  guest: "Guest",
  team: "Team",
  messageBox: "Write a message to the guest…",
  send: "Send",
  sent: "Message sent to external thread.",
  sendFailed: "Could not send message.",
  close: "Close thread",
  reopen: "Reopen thread",
  statusChanged: (closed: boolean) => `External thread ${closed ? "closed" : "reopened"}.`,
  statusFailed: "Could not update thread status.",
  done: "Done",
  threadLoading: "Loading thread…",
};

const labelOf = (list: ReadonlyArray<{ key: string; label: string }>, key: string) => list.find((x) => x.key === key)?.label ?? wordsForCode(key);
export const threadTypeText = (key: string) => labelOf(THREAD_TYPES, key);
export const participantRoleText = (key: string) => labelOf(PARTICIPANT_ROLES, key);
export const statusText = (status: string) => wordsForCode(status);
export const isOpen = (t: { status: string }) => t.status === "open";

export function guestLine(t: ExternalThreadRow): string {
  const messages = t.message_count ?? t.messages?.length ?? 0;
  const evidence = t.evidence_count ?? t.evidence?.length ?? 0;
  return `Guest: ${t.external_participant_name} (${participantRoleText(t.external_participant_role)}) · ${plural(messages, "message")} · ${plural(evidence, "evidence item")}`;
}

// The token goes into the path as one segment, whatever it holds.
export const guestLink = (origin: string, token: string) => `${origin.replace(/\/+$/, "")}/external/${encodeURIComponent(token)}`;

export interface NewThreadForm {
  title: string;
  threadType: string;
  role: string;
  name: string;
  email: string;
  description: string;
}

export const EMPTY_FORM: NewThreadForm = { title: "", threadType: "general", role: "customer", name: "", email: "", description: "" };

// The first thing keeping the form from being sent, else null.
export function formProblem(f: NewThreadForm): string | null {
  if (f.title.trim().length < 3) return EXTERNAL.titleShort;
  if (f.name.trim().length < 2) return EXTERNAL.nameShort;
  return null;
}

export function newThreadBody(f: NewThreadForm) {
  return {
    title: f.title.trim(),
    description: f.description.trim(),
    thread_type: f.threadType,
    external_participant_name: f.name.trim(),
    external_participant_email: f.email.trim(),
    external_participant_role: f.role,
    expires_in_days: 30,
  };
}

export const messageBody = (text: string) => ({ body: text.trim(), message_type: "comment" });
export const evidenceBody = (label: string, description: string) => ({ label: label.trim(), description: description.trim(), evidence_type: "note" });
export const senderSide = (m: ExternalMessage) => (m.sender_type === "guest" ? EXTERNAL.guest : EXTERNAL.team);
