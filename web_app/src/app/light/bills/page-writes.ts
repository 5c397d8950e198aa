// How the bills page runs a write: the error notice cleared first, the
// server's message (or "That did not save.") on failure, the success notice
// and a reload otherwise. A write kept for later offline goes on as done, but
// says it waits on this computer instead of the success notice.
import { useCallback, useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { outcomeText, runWrite } from "@web/lib/page-kit/write";
import { PAGE } from "./bills-texts";

export interface PageWrites {
  busy: boolean;
  error: string | null;
  setError: (e: string | null) => void;
  notice: string | null;
  showNotice: (n: string | null) => void;
  // resolves true when it went through
  write: (send: () => Promise<WriteAnswer<unknown>>, success: string | null) => Promise<boolean>;
}

export function usePageWrites(reload: () => void, notice: string | null, showNotice: (n: string | null) => void): PageWrites {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const write = useCallback(
    async (send: () => Promise<WriteAnswer<unknown>>, success: string | null) => {
      setError(null);
      setBusy(true);
      const outcome = await runWrite(send, { failed: PAGE.saveFailed });
      setBusy(false);
      if (outcome.kind === "failed") {
        setError(outcome.error);
        return false;
      }
      if (success !== null || outcome.kind === "queued") showNotice(outcomeText(outcome, success ?? ""));
      reload();
      return true;
    },
    [reload, showNotice],
  );
  return { busy, error, setError, notice, showNotice, write };
}
