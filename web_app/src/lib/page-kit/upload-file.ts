// One file sent straight to the API as a multipart form with the bearer
// header; a refusal carries the server's reason when it gave one.
import { apiFileRequest, detailOf } from "./api-file";

export type UploadAnswer = { ok: true } | { ok: false; detail: string | null; offline: boolean };

export async function uploadFile(path: string, file: File): Promise<UploadAnswer> {
  const form = new FormData();
  form.append("file", file, file.name);
  let res: Response;
  try {
    res = await apiFileRequest(path, { method: "POST", body: form });
  } catch {
    return { ok: false, detail: null, offline: true };
  }
  return res.ok ? { ok: true } : { ok: false, detail: await detailOf(res), offline: false };
}
