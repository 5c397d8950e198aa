// The documents page's calls. Uploads and file reads go straight to the API
// with the bearer header; sharing, names, folders and removal go through the
// client, which may keep them for later when offline.
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { filePath, type DocumentFile } from "./documents-logic";
import { pageWrite } from "@web/lib/page-kit/write";

const at = (id: string) => `/documents/${encodeURIComponent(id)}`;

export const documentsPath = (businessId: string) => `/businesses/${encodeURIComponent(businessId)}/documents`;
export const REQUESTS_PATH = "/practice/my-document-requests";

export const setShared = (d: DocumentFile) => pageWrite<DocumentFile>(`${at(d.id)}/share`, { queue: "may-queue", method: "POST", body: { shared: !d.shared_with_practice } });
export const renameDocument = (d: DocumentFile, title: string) => pageWrite<DocumentFile>(at(d.id), { queue: "may-queue", method: "PATCH", body: { title } });
export const moveDocument = (d: DocumentFile, folder: string) => pageWrite<DocumentFile>(at(d.id), { queue: "may-queue", method: "PATCH", body: { folder } });
export const removeDocument = (d: DocumentFile) => pageWrite<null>(at(d.id), { queue: "may-queue", method: "DELETE" });

// The document a waiting write is for.
export function documentIdOf(path: string): string | null {
  const m = /^\/documents\/([^/?]+)/.exec(path);
  return m ? decodeURIComponent(m[1]!) : null;
}

// Saves the file under its own name; false when it could not be had.
export async function downloadDocument(d: DocumentFile): Promise<boolean> {
  try {
    const res = await apiFileRequest(filePath(d));
    if (!res.ok) return false;
    saveBlob(await res.blob(), d.file_name);
    return true;
  } catch {
    return false;
  }
}
