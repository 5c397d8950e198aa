// Sending chosen or dropped files one after the other, with a row per file.
import { useCallback, useEffect, useRef, useState } from "react";
import { apiFileRequest, detailOf } from "@web/lib/page-kit/api-file";
import { NO_CONNECTION, NOT_ACCEPTED, refusedBeforeSending, type UploadRow, type UploadState } from "@web/lib/page-kit/documents-logic";

export const PROGRESS_HIDE_MS = 3_000;

// One file to the server; null when it was filed, else the reason.
async function sendOne(path: string, file: File): Promise<string | null> {
  const form = new FormData();
  form.append("file", file, file.name);
  let res: Response;
  try {
    res = await apiFileRequest(path, { method: "POST", body: form });
  } catch {
    return NO_CONNECTION;
  }
  return res.ok ? null : ((await detailOf(res)) ?? NOT_ACCEPTED);
}

export interface Uploads {
  rows: UploadRow[] | null;
  busy: boolean;
  // resolves with how many went through
  send(files: readonly File[], path: string): Promise<number>;
}

export function useUploads(): Uploads {
  const [rows, setRows] = useState<UploadRow[] | null>(null);
  const [busy, setBusy] = useState(false);
  const hide = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (hide.current && clearTimeout(hide.current)), []);

  const send = useCallback(async (files: readonly File[], path: string) => {
    if (files.length === 0) return 0;
    if (hide.current) clearTimeout(hide.current);
    const states: UploadState[] = files.map(() => ({ kind: "waiting" }));
    const show = () => setRows(files.map((f, i) => ({ name: f.name, state: states[i]! })));
    setBusy(true);
    show();
    let filed = 0;
    for (let i = 0; i < files.length; i++) {
      const file = files[i]!;
      const refused = refusedBeforeSending(file.size);
      if (refused) {
        states[i] = { kind: "failed", reason: refused };
        show();
        continue;
      }
      states[i] = { kind: "sending" };
      show();
      const reason = await sendOne(path, file);
      states[i] = reason === null ? { kind: "filed" } : { kind: "failed", reason };
      if (reason === null) filed += 1;
      show();
    }
    setBusy(false);
    // Every file filed: the list goes after a moment; a refusal stays to be read.
    if (filed === files.length) hide.current = setTimeout(() => setRows(null), PROGRESS_HIDE_MS);
    return filed;
  }, []);

  return { rows, busy, send };
}
