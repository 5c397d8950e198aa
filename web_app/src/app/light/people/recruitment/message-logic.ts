// Messages to candidates: the templates answer, the composer's choices, the
// body sent for one candidate or several, and the words of each outcome.
export const TEMPLATES_PATH = "/hr/hiring/templates";

export interface MessageTemplate {
  key: string;
  label: string;
  subject: string;
  body: string;
  edited?: boolean;
}

export interface TemplatesAnswer {
  templates: MessageTemplate[];
  placeholders: string[];
  auto_ack: boolean;
}

export function readTemplates(answer: unknown): TemplatesAnswer | null {
  const a = (answer ?? null) as Partial<TemplatesAnswer> | null;
  if (!a || !Array.isArray(a.templates)) return null;
  return { templates: a.templates, placeholders: Array.isArray(a.placeholders) ? a.placeholders : [], auto_ack: a.auto_ack === true };
}

export const MSG = {
  own: "Write my own",
  template: "Template",
  channel: "Send by",
  whatsapp: "WhatsApp (from your phone)",
  email: "Email (sent by VEK)",
  noEmail: " — no email given",
  subject: "Subject",
  message: "Message",
  placeholder: "Hello {first_name}, …",
  filledIn: "{first_name}, {role}, {business}, {interview_time} and {link} are filled in for each person.",
  sendEmail: "Send the email",
  openWhatsApp: "Open WhatsApp",
  sending: "Sending…",
  loading: "Loading templates…",
  failed: "That did not send.",
  whatsappOpened: "WhatsApp opened with the message.",
  emailed: "Emailed.",
  tapEach: "WhatsApp sends one at a time from your phone — tap each:",
  send: "Send",
  done: "Done",
  prepared: "Messages prepared.",
} as const;

export type Channel = "whatsapp" | "email";

export interface Composer {
  template: string;
  channel: Channel;
  subject: string;
  body: string;
}

export const messageTitle = (names: readonly string[]) => `Message ${names.join(", ")}`;

// E-mail first when anybody gave an address.
export const composerStart = (anyEmail: boolean, t: MessageTemplate | null = null): Composer => ({
  template: t?.key ?? "",
  channel: anyEmail ? "email" : "whatsapp",
  subject: t?.subject ?? "",
  body: t?.body ?? "",
});

// Choosing a template replaces the subject and the message; "Write my own" keeps them.
export function chooseTemplate(c: Composer, key: string, templates: readonly MessageTemplate[]): Composer {
  const t = templates.find((x) => x.key === key);
  return t ? { ...c, template: key, subject: t.subject, body: t.body } : { ...c, template: "" };
}

export const composerReady = (c: Composer) => c.body.trim().length > 0 && (c.channel === "whatsapp" || c.subject.trim().length > 0);

export const messageBody = (c: Composer) => ({ template: c.template || null, channel: c.channel, subject: c.channel === "email" ? c.subject.trim() : "", body: c.body.trim() });

export interface BulkMessageAnswer {
  done: number;
  failed: Array<{ id: string; reason: string }>;
  whatsapp?: Array<{ id: string; name: string; url: string }>;
}

export function bulkSentText(a: BulkMessageAnswer): string {
  const base = `Sent to ${a.done}.`;
  return a.failed.length > 0 ? `${base} ${a.failed.length} could not be sent: ${a.failed[0]!.reason}` : base;
}

// ---- the templates editor ------------------------------------------------------

export const EDITOR = {
  autoAck: "Email every applicant who gives an email a thank-you (the “Application received” message) the moment they apply",
  yourWording: "your wording",
  backToOriginal: "Back to the original",
  backDone: "Back to the original.",
  save: "Save",
  saved: "Templates saved.",
  failed: "That did not save.",
} as const;

export const filledInLine = (placeholders: readonly string[]) => `Filled in for each person: ${placeholders.join(" ")}`;

// Only the templates whose words changed, and the switch only when it changed.
export function templatesSaveBody(was: TemplatesAnswer, now: { templates: MessageTemplate[]; auto_ack: boolean }): Record<string, unknown> | null {
  const changed = now.templates.filter((t) => {
    const before = was.templates.find((x) => x.key === t.key);
    return !before || before.subject !== t.subject || before.body !== t.body;
  });
  const ackChanged = now.auto_ack !== was.auto_ack;
  if (changed.length === 0 && !ackChanged) return null;
  return { templates: changed.map((t) => ({ key: t.key, subject: t.subject, body: t.body })), ...(ackChanged ? { auto_ack: now.auto_ack } : {}) };
}

// ---- letting rejected candidates know ----------------------------------------------

export const LET_KNOW = {
  label: "Let them know",
  several: "(by email, to those who gave one)",
} as const;

// The message sent with a rejection: the composer's values for one person; for
// several only an e-mail, since WhatsApp goes one at a time from a phone.
export function rejectMessage(letKnow: boolean, c: Composer, several: boolean) {
  if (!letKnow || !composerReady(c)) return null;
  if (several && c.channel !== "email") return null;
  return messageBody(c);
}
