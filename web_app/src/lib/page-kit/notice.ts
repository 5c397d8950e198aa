// A page's notice: shown, then gone after six seconds unless the page says
// otherwise (or when replaced).
import { useCallback, useEffect, useState } from "react";

export const NOTICE_MS = 6_000;

/**
 * The third value is the text of a notice that timed out, until the next
 * notice or a clear: a page that shows its notice above its content keeps
 * that line's room with it (unseen), so what the pointer is over never moves
 * on its own.
 */
export function useNotice(ms: number = NOTICE_MS): [string | null, (text: string | null) => void, string | null] {
  const [notice, setNotice] = useState<{ text: string; n: number; gone: boolean } | null>(null);
  useEffect(() => {
    if (!notice || notice.gone) return;
    const t = setTimeout(() => setNotice({ ...notice, gone: true }), ms);
    return () => clearTimeout(t);
  }, [notice, ms]);
  const show = useCallback((text: string | null) => setNotice((n) => (text ? { text, n: (n?.n ?? 0) + 1, gone: false } : null)), []);
  if (!notice) return [null, show, null];
  return notice.gone ? [null, show, notice.text] : [notice.text, show, null];
}
