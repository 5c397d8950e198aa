// One file sent straight to the API as a multipart form with the bearer
// header; a refusal carries the server's reason when it gave one.
import { apiFileRequest, detailOf } from "./api-file";

export type UploadAnswer = { ok: true } | { ok: false; detail: string | null; offline: boolean };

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
