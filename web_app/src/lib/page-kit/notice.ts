// A page's notice: shown, then gone after six seconds unless the page says
// otherwise (or when replaced).
import { useCallback, useEffect, useState } from "react";

export const NOTICE_MS = 6_000;

export function useNotice(ms: number = NOTICE_MS): [string | null, (text: string | null) => void] {
  const [notice, setNotice] = useState<{ text: string; n: number } | null>(null);
  useEffect(() => {
    if (!notice) return;
    const t = setTimeout(() => setNotice(null), ms);
    return () => clearTimeout(t);
  }, [notice, ms]);
  const show = useCallback((text: string | null) => setNotice((n) => (text ? { text, n: (n?.n ?? 0) + 1 } : null)), []);
  return [notice?.text ?? null, show];
}
