// The people pages' action runner: one write at a time; the error and notice
// cleared first; the page's data reloaded after a success, which shows the
// write's own text or the given notice.
import { useCallback, useRef, useState } from "react";

export const ACTION_FAILED = "That did not work.";

export interface ActionRunner {
  busy: boolean;
  error: string | null;
  notice: string | null;
  run: (send: () => Promise<unknown>, notice?: string) => Promise<boolean>;
  setError: (e: string | null) => void;
  setNotice: (n: string | null) => void;
}

// The text a write answered with, when it answered one.
function answerText(answer: unknown): string | null {
  if (answer && typeof answer === "object") {
    const a = answer as Record<string, unknown>;
    for (const k of ["message", "notice"]) if (typeof a[k] === "string" && a[k] !== "") return a[k] as string;
  }
  return null;
}

export function useActionRunner(reload: () => void): ActionRunner {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const running = useRef(false);
  const run = useCallback(
    async (send: () => Promise<unknown>, given?: string) => {
      if (running.current) return false;
      running.current = true;
      setBusy(true);
      setError(null);
      setNotice(null);
      try {
        const answer = await send();
        reload();
        setNotice(answerText(answer) ?? given ?? null);
        return true;
      } catch (e) {
        setError(e instanceof Error && e.message ? e.message : ACTION_FAILED);
        return false;
      } finally {
        running.current = false;
        setBusy(false);
      }
    },
    [reload],
  );
  return { busy, error, notice, run, setError, setNotice };
}
