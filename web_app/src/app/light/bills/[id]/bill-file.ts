// The supplier's invoice file of a bill: fetched straight from the API with
// the bearer header, opened in a window of its own or saved; its object
// address is released after a minute.
import { apiFileRequest } from "@web/lib/page-kit/api-file";
import { billPath, shownType } from "./bill-page-logic";

export const RELEASE_MS = 60_000;

async function fetchFile(id: string): Promise<Blob | null> {
  try {
    const res = await apiFileRequest(`${billPath(id)}/document`);
    if (!res.ok) return null;
    const blob = await res.blob();
    return new Blob([blob], { type: shownType(res.headers.get("content-type") ?? blob.type) });
  } catch {
    return null;
  }
}

function release(url: string) {
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_MS);
}

// The window is opened at the click (one opened after an answer is a blocked
// pop-up) and sent to the file once it is here; false when it could not be.
export async function openBillFile(id: string): Promise<boolean> {
  const w = window.open("", "_blank");
  const blob = await fetchFile(id);
  if (!blob || !w) {
    w?.close();
    return false;
  }
  const url = URL.createObjectURL(blob);
  w.location.href = url;
  release(url);
  return true;
}

export async function downloadBillFile(id: string, name: string): Promise<boolean> {
  const blob = await fetchFile(id);
  if (!blob) return false;
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  a.rel = "noopener";
  document.body.appendChild(a);
  a.click();
  a.remove();
  release(url);
  return true;
}
