// The file's writes: one at a time, never queued (each reloads the file and
// shows what the server made of it), with the notice or the failure shown.
import { useCallback, useRef, useState } from "react";
import { useNotice } from "@web/lib/page-kit/notice";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { SAVE_FAILED } from "./file-logic";

export type Method = "POST" | "PUT" | "PATCH" | "DELETE";

export interface FileWrite<T = unknown> {
  path: string;
  method?: Method;
  body?: unknown;
  // the notice on success; a function reads the answer
  done: string | ((data: T) => string);
  failed?: string;
}

export interface FileWriter {
  busy: boolean;
  notice: string | null;
  // a notice that timed out, for the unseen line that keeps its room
  faded: string | null;
  error: string | null;
  // resolves with the answer, or null when it failed (or another write runs)
  send<T>(w: FileWrite<T>): Promise<T | null>;
  clearError(): void;
  showNotice(text: string | null): void;
}

export function useFileWriter(reload: () => void): FileWriter {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const [notice, showNotice, faded] = useNotice();
  const [error, setError] = useState<string | null>(null);
  const send = useCallback(
    async <T>(w: FileWrite<T>): Promise<T | null> => {
      if (running.current) return null;
      running.current = true;
      setBusy(true);
      setError(null);
      try {
        const out = await runWrite<T>(() => pageWrite<T>(w.path, { method: w.method ?? "POST", body: w.body, queue: "never" }), { failed: w.failed ?? SAVE_FAILED });
        if (out.kind === "failed") {
          setError(out.error);
          return null;
        }
        const data = out.data as T;
        showNotice(typeof w.done === "function" ? w.done(data) : w.done);
        reload();
        return data;
      } finally {
        running.current = false;
        setBusy(false);
      }
    },
    [reload, showNotice],
  );
  return { busy, notice, faded, error, send, clearError: () => setError(null), showNotice };
}
