// Files that go straight between a page and the API (downloads of prepared
// files, uploads as multipart forms): a direct request with the bearer header,
// never queued or cached, and the blob handed to the desktop as a download.
import { apiBase, getWebToken } from "@ui/api";

export function authHeaders(): Record<string, string> {
  const token = getWebToken();
  return token ? { Authorization: `Bearer ${token}` } : {};
}

// A direct request to the API base; `path` is the API's own path ("/…").
export function apiFileRequest(path: string, init: { method?: string; body?: FormData } = {}): Promise<Response> {
  return fetch(apiBase() + path, { method: init.method ?? "GET", headers: authHeaders(), body: init.body });
}

// Hands the blob over as a download under `name`; the desktop files it.
export function saveBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  a.rel = "noopener";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// The answer's JSON `detail` when it is a text, else null.
export async function detailOf(res: Response): Promise<string | null> {
  try {
    const body = (await res.json()) as { detail?: unknown };
    return typeof body?.detail === "string" && body.detail.trim() !== "" ? body.detail : null;
  } catch {
    return null;
  }
}
