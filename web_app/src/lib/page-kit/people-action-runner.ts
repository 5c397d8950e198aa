// The people pages' write runner: one write at a time, the error and notice
// cleared first, the page's data reloaded after a success, then the write's
// own text or the given notice; a failure shows the message, or
// "That did not work.". Writes that need an answer are refused offline.
import { useCallback, useRef, useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useNotice } from "./notice";
import { runWrite } from "./write";

export const ACTION_FAILED = "That did not work.";

export interface PeopleActionRunner {
  busy: string | null;
  error: string | null;
  notice: string | null;
  // a notice that timed out, for the unseen line that keeps its room
  faded: string | null;
  setError: (text: string | null) => void;
  showNotice: (text: string | null) => void;
  // resolves with the answer, or null when the write failed or another runs
  run<T>(key: string, send: () => Promise<WriteAnswer<T>>, notice: string | ((answer: T) => string), failed?: string): Promise<T | null>;
}

export function usePeopleActionRunner(reload: () => void): PeopleActionRunner {
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const running = useRef(false);
  const run = useCallback(
    async <T,>(key: string, send: () => Promise<WriteAnswer<T>>, text: string | ((answer: T) => string), failed = ACTION_FAILED): Promise<T | null> => {
      if (running.current) return null;
      running.current = true;
      setBusy(key);
      setError(null);
      showNotice(null);
      try {
        const done = await runWrite(send, { failed });
        if (done.kind === "failed") {
          setError(done.error);
          return null;
        }
        reload();
        const data = (done.kind === "saved" ? done.data : done.data) as T;
        showNotice(done.kind === "queued" && done.notice ? done.notice : typeof text === "function" ? text(data) : text);
        return data ?? ({} as T);
      } finally {
        running.current = false;
        setBusy(null);
      }
    },
    [reload, showNotice],
  );
  return { busy, error, notice, faded, setError, showNotice, run };
}
