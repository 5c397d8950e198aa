// Filing a download: bytes from the page's object URL (or the address itself),
// into the filing folders, or where the user picks when automatic filing is off.
import { save as saveDialog } from "../platform/dialog";
import { openUrl } from "../platform/shell";
import { bridge } from "./bridge";
import { downloadName, extensionForType, isOpenableAddress } from "./download-rules";

// Blobs behind the object URLs the page made, kept until a deferred revoke.
export const objectUrlBlobs = new Map<string, Blob>();

// The webview's own fetch, saved before the API routing replaces it.
let webviewFetch: typeof fetch = (...a) => fetch(...a);

export function setWebviewFetch(f: typeof fetch): void {
  webviewFetch = f;
}

export function getWebviewFetch(): typeof fetch {
  return webviewFetch;
}

async function blobFor(address: string): Promise<Blob | null> {
  const known = objectUrlBlobs.get(address);
  if (known) return known;
  if (address.startsWith("blob:") || address.startsWith("data:")) {
    return (await webviewFetch(address)).blob();
  }
  return null;
}

// Failures end the save quietly: the page has nothing to show for them.
export async function saveDownload(address: string, suggestedName: string, openAfter: boolean): Promise<void> {
  try {
    const blob = await blobFor(address);
    if (!blob) {
      if (isOpenableAddress(address)) await openUrl(address);
      return;
    }
    const ext = extensionForType(blob.type || "application/octet-stream");
    const name = downloadName(suggestedName, ext);
    const bytes = new Uint8Array(await blob.arrayBuffer());
    const entry = await bridge.filingSaveDocument({
      bytes,
      suggestedName: name,
      defaultExt: ext,
      route: window.location.pathname,
      force: openAfter,
    });
    let written: string | null = entry ? entry.path : null;
    if (!entry) {
      const path = await saveDialog({ defaultPath: name });
      if (!path) return;
      const saved = await bridge.filingWriteExplicit({ path, bytes, activity: null });
      written = saved?.path ?? path;
    }
    if (openAfter && written) await bridge.filingOpenPath({ path: written, reveal: false }).catch(() => {});
  } catch {
    // Filing or writing failed: nothing to show.
  }
}
