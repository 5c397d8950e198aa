// One file sent straight to the API as a multipart form with the bearer
// header; a refusal carries the server's reason when it gave one.
import { apiFileRequest, detailOf } from "./api-file";

export type UploadAnswer = { ok: true } | { ok: false; detail: string | null; offline: boolean };

export const MIB = 1024 * 1024;

// What a page takes: a cap, and the types it accepts (MIME types, families such
// as "image/*", or name endings such as ".csv"; none: any type), with its texts.
export interface UploadLimit {
  maxBytes: number;
  types?: readonly string[];
  tooBig: string;
  wrongType?: string;
}

function typeAccepted(file: { name: string; type: string }, types: readonly string[]): boolean {
  const name = file.name.toLowerCase();
  const mime = file.type.toLowerCase();
  return types.some((t) => {
    const want = t.toLowerCase();
    if (want.startsWith(".")) return name.endsWith(want);
    if (want.endsWith("/*")) return mime.startsWith(want.slice(0, -1));
    return mime === want;
  });
}

// Decided on the file's name, type and size alone, before any of it is read:
// the desktop's transport holds a whole file in memory to send it.
export function fileRefusal(file: { name: string; size: number; type: string }, limit: UploadLimit): string | null {
  if (limit.types && limit.types.length > 0 && !typeAccepted(file, limit.types)) return limit.wrongType ?? limit.tooBig;
  return file.size > limit.maxBytes ? limit.tooBig : null;
}

// `fields` go as text parts before the file.
export async function uploadFile(path: string, file: File, fields: Readonly<Record<string, string>> = {}): Promise<UploadAnswer> {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) form.append(name, value);
  form.append("file", file, file.name);
  let res: Response;
  try {
    res = await apiFileRequest(path, { method: "POST", body: form });
  } catch {
    return { ok: false, detail: null, offline: true };
  }
  return res.ok ? { ok: true } : { ok: false, detail: await detailOf(res), offline: false };
}
