// The letters page's rules: issued letters and their badge, the filters,
// the templates' lines, and the editor's draft and body.
import { dayText } from "../licences/licences-logic";

export const LETTERS_PATH = "/hr/letters";
export const TEMPLATES_PATH = "/hr/letter-templates";

export interface IssuedLetter {
  id: string;
  employee_id: string | null;
  employee_name: string | null;
  title: string;
  issued_at: string | null;
  issued_by_name: string | null;
  status: string;
  requires_signature: boolean;
  signed_at: string | null;
}

export interface Template {
  ref: string;
  kind: string;
  title: string;
  body: string;
  requires_signature: boolean;
  builtin_key: string | null;
  source: "yours" | "built_in";
  fields: Array<{ name: string; from_record: boolean }>;
}

export interface TemplatesAnswer {
  templates: Template[];
  kinds: Array<readonly [string, string]>;
  record_fields: Array<{ name: string; label: string }>;
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const str = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const list = (v: unknown) => (Array.isArray(v) ? v : []).map(obj);

export function readLetters(data: unknown): IssuedLetter[] {
  return list(obj(data).letters).map((l) => ({
    id: String(l.id ?? ""),
    employee_id: str(l.employee_id),
    employee_name: str(l.employee_name),
    title: String(l.title ?? ""),
    issued_at: str(l.issued_at),
    issued_by_name: str(l.issued_by_name),
    status: String(l.status ?? "issued"),
    requires_signature: l.requires_signature === true,
    signed_at: str(l.signed_at),
  }));
}

export function readTemplates(data: unknown): TemplatesAnswer {
  const d = obj(data);
  return {
    templates: list(d.templates).map((t) => ({
      ref: String(t.ref ?? ""),
      kind: String(t.kind ?? "custom"),
      title: String(t.title ?? ""),
      body: String(t.body ?? ""),
      requires_signature: t.requires_signature !== false,
      builtin_key: str(t.builtin_key),
      source: t.source === "yours" ? "yours" : "built_in",
      fields: list(t.fields).map((f) => ({ name: String(f.name ?? ""), from_record: f.from_record === true })),
    })),
    kinds: list(d.kinds).map((k) => [String(k.value ?? ""), String(k.label ?? k.value ?? "")] as const),
    record_fields: list(d.record_fields).map((f) => ({ name: String(f.name ?? ""), label: String(f.label ?? f.name ?? "") })),
  };
}

// An issued letter still waiting for the signature it needs.
export const waitsForSignature = (l: IssuedLetter) => l.status === "issued" && l.requires_signature && !l.signed_at;

export function letterBadge(l: IssuedLetter): string {
  if (l.status === "void") return "Withdrawn";
  if (l.signed_at) return `Signed ${dayText(l.signed_at)}`;
  if (l.requires_signature) return "Waiting for signature";
  return "Issued";
}

export type LetterFilter = "all" | "waiting" | "signed";
export const FILTERS: ReadonlyArray<{ key: LetterFilter; label: string }> = [
  { key: "all", label: "All" },
  { key: "waiting", label: "Waiting for signature" },
  { key: "signed", label: "Signed" },
];

export function shownLetters(letters: readonly IssuedLetter[], filter: LetterFilter): IssuedLetter[] {
  if (filter === "waiting") return letters.filter(waitsForSignature);
  if (filter === "signed") return letters.filter((l) => l.status !== "void" && !!l.signed_at);
  return [...letters];
}

export function headingDetail(letters: readonly IssuedLetter[]): string {
  const n = letters.filter(waitsForSignature).length;
  return n > 0 ? `${TEXT.detail} ${n} waiting to be signed.` : TEXT.detail;
}

export const issuedLine = (l: IssuedLetter) => [dayText(l.issued_at), l.issued_by_name].filter((p): p is string => !!p).join(" · ");

export function templateMeta(t: Template): string {
  const toFill = t.fields.filter((f) => !f.from_record).length;
  return [t.source === "yours" ? "Your version" : "Built in", t.requires_signature ? "signed" : "no signature", `${toFill} to fill in`].join(" · ");
}

export const deleteQuestion = (t: Template) => `Delete your "${t.title}"?`;
export const deleteDetail = (t: Template) => (t.builtin_key ? "The built-in version comes back in its place." : "Letters already issued from it are not touched.");

export const isBuiltIn = (ref: string) => ref.startsWith("builtin:");

export interface Draft {
  ref: string | null;
  builtIn: boolean;
  kind: string;
  title: string;
  body: string;
  requiresSignature: boolean;
  builtinKey: string | null;
}

export const NEW_BODY = "Dear {{first_name}},\n\n";

export const newDraft = (): Draft => ({ ref: null, builtIn: false, kind: "custom", title: "", body: NEW_BODY, requiresSignature: true, builtinKey: null });

export function draftOf(t: Template): Draft {
  const builtIn = isBuiltIn(t.ref);
  return {
    ref: t.ref,
    builtIn,
    kind: t.kind,
    title: t.title,
    body: t.body,
    requiresSignature: t.requires_signature,
    builtinKey: builtIn ? (t.builtin_key ?? t.ref.slice(t.ref.indexOf(":") + 1)) : t.builtin_key,
  };
}

export function editorHeading(d: Draft): string {
  if (d.builtIn) return "Make it yours";
  return d.ref ? "Edit your template" : "New template";
}

export const draftReady = (d: Draft) => d.title.trim() !== "" && d.body.trim() !== "";

export const appendField = (body: string, name: string) => `${body}{{${name}}}`;

// Your own template is changed in place; a built-in or a new one becomes a new template of yours.
export function saveRequest(d: Draft): { method: "PATCH" | "POST"; path: string; body: Record<string, unknown> } {
  const body = { kind: d.kind, title: d.title.trim(), body: d.body, requires_signature: d.requiresSignature, builtin_key: d.builtinKey };
  if (d.ref && !d.builtIn) return { method: "PATCH", path: `${TEMPLATES_PATH}/${encodeURIComponent(d.ref)}`, body };
  return { method: "POST", path: TEMPLATES_PATH, body };
}

export const TEXT = {
  title: "Letters",
  detail: "Offers, contracts, warnings and certificates — signed in the Staff Companion, sealed with an audit page.",
  issued: "Issued",
  templates: "Templates",
  person: "Person",
  letter: "Letter",
  status: "Status",
  somebody: "Somebody",
  noLetters: "No letters here yet. Write one from a person's file — open them under People, then Letters.",
  newTemplate: "New template",
  delete: "Delete",
  builtInNote: "Saving makes your own copy; the built-in stays as it is and comes back if you delete yours.",
  titleLabel: "Title",
  kind: "Kind",
  words: "The words",
  fromRecord: "From their record — tap to add",
  askedFor: "Anything else in double braces, like {{warning_reason}}, is asked for when the letter is written.",
  signature: "Needs the employee's signature",
  save: "Save template",
  saved: "Template saved. New letters use it from now on.",
  saveFailed: "That did not save.",
  choose: "Choose a template to read or change it, or start a new one.",
  loadWhat: "the letters",
} as const;
