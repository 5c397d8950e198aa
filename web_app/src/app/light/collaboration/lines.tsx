// The page's result and error lines: a result goes after a few seconds (its
// room stays, so the tabs below do not jump under the pointer), an error
// stays until dismissed; both can be dismissed.
import { useMemo, useState } from "react";
import { useNotice } from "@web/lib/page-kit/notice";
import { TODO } from "./collab-texts";

export interface PageLines {
  notice: string | null;
  /** A notice that timed out, kept as an unseen line (see useNotice). */
  faded: string | null;
  error: string | null;
  done: (text: string) => void;
  fail: (text: string) => void;
  clear: () => void;
}

export function useLines(): PageLines {
  const [notice, setNotice, faded] = useNotice();
  const [error, setError] = useState<string | null>(null);
  return useMemo(
    () => ({
      notice,
      faded,
      error,
      done: (text: string) => (setError(null), setNotice(text)),
      fail: (text: string) => setError(text),
      clear: () => (setError(null), setNotice(null)),
    }),
    [notice, faded, error, setNotice],
  );
}

export function Lines({ lines }: { lines: PageLines }) {
  return (
    <>
      {lines.notice ? (
        <p className="vek-co-line" role="status">
          <span>{lines.notice}</span>
          <button type="button" aria-label={TODO.dismiss} onClick={lines.clear}>✕</button>
        </p>
      ) : lines.faded ? (
        // the same markup as the live line, so its room is the same height; unseen, its button takes no focus
        <p className="vek-co-line vek-co-faded" aria-hidden="true">
          <span>{lines.faded}</span>
          <button type="button" tabIndex={-1}>✕</button>
        </p>
      ) : null}
      {lines.error ? (
        <p className="vek-co-line vek-co-error" role="alert">
          <span>{lines.error}</span>
          <button type="button" aria-label={TODO.dismiss} onClick={lines.clear}>✕</button>
        </p>
      ) : null}
    </>
  );
}
