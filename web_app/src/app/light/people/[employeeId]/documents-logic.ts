// The Documents tab: what a filed document's line says, and what an upload
// needs and sends.
import { wordsForCode } from "@web/lib/page-helpers";
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import type { UploadAnswer } from "@web/lib/page-kit/upload-file";
import { refusedBeforeSending } from "@web/lib/page-kit/documents-logic";
import { dateText, SAVE_FAILED } from "./file-logic";
import type { DocumentRecord } from "@web/lib/page-kit/employee-file-types";

export const DOCUMENT_TYPES = ["contract", "id_copy", "licence", "certificate", "policy", "warning_letter", "medical", "other"];
const TYPE_WORDS: Record<string, string> = { id_copy: "ID copy", warning_letter: "Warning letter" };
export const documentTypeText = (type: string) => TYPE_WORDS[type] ?? wordsForCode(type);
export const TITLE_PLACEHOLDER = "Title, e.g. Employment contract 2026";
export const MUST_SIGN = "They must read and sign it in their own VEK";
export const FILED = "Filed.";
export const OPEN_FAILED = "Could not open the file.";
export const downloadPath = (id: string) => `/hr/documents/${encodeURIComponent(id)}/download`;

export function documentLine(d: DocumentRecord): string {
  const signed = d.requires_acknowledgement ? ` · ${d.acknowledgement_status === "acknowledged" ? "Signed" : "Not signed"}` : "";
  return `${documentTypeText(d.document_type)} · ${dateText(d.created_at)}${signed}`;
}

export const uploadReady = (file: { size: number } | null, title: string) => file !== null && title.trim().length >= 2;

export const uploadFields = (title: string, type: string, mustSign: boolean) => ({
  title: title.trim(),
  document_type: type,
  requires_acknowledgement: mustSign ? "true" : "false",
});

// Why a file was not filed: too big to send at all, no connection, or the server's reason.
export const tooBig = (file: { name: string; size: number }) => {
  const refused = refusedBeforeSending(file.size);
  return refused ? `${file.name}: ${refused}` : null;
};
export const uploadFailure = (a: Extract<UploadAnswer, { ok: false }>) => (a.offline ? NEEDS_CONNECTION : (a.detail ?? SAVE_FAILED));
