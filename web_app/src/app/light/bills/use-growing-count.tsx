// A long list drawn in steps: the first screenful at once, more as the end
// comes into view, so thousands of bills paint as fast as twenty.
import { useCallback, useEffect, useRef, useState } from "react";

// a tall window's screenful of bills (a row is about 77 pixels high, 7 show in an 820-pixel window)
export const FIRST_ROWS = 24;
const STEP = 200;

// Rows to draw and the call that draws more; `key` starts again at the first step.
export function useGrowingCount(total: number, key: string): [number, () => void] {
  const [state, setState] = useState({ key, count: FIRST_ROWS });
  if (state.key !== key) setState({ key, count: FIRST_ROWS });
  const count = state.key === key ? state.count : FIRST_ROWS;
  const more = useCallback(() => setState((s) => ({ ...s, count: s.count + STEP })), []);
  // without a way to see the end (no IntersectionObserver), everything is drawn
  const all = typeof IntersectionObserver === "undefined";
  return [all ? total : Math.min(count, total), more];
}

// The marker after the drawn rows: asks for more when it nears the view.
export function MoreRows({ onMore }: { onMore: () => void }) {
  const marker = useRef<HTMLLIElement>(null);
  useEffect(() => {
    const el = marker.current;
    if (!el || typeof IntersectionObserver === "undefined") return;
    const watch = new IntersectionObserver((seen) => {
      if (seen.some((e) => e.isIntersecting)) onMore();
    }, { rootMargin: "600px" });
    watch.observe(el);
    return () => watch.disconnect();
  }, [onMore]);
  return <li ref={marker} aria-hidden="true" className="vek-bill-more" />;
}
