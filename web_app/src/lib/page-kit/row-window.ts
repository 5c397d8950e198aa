// Only the rows in view of a scrolling box, for tables that may run to
// thousands of rows: rows of one fixed height, a spacer above and below.
import { useCallback, useState, type UIEvent } from "react";

export const OVERSCAN_ROWS = 10;
// before the box has a height (first paint, a test document)
const FALLBACK_VIEWPORT = 800;

export interface RowWindow {
  first: number;
  last: number;
  padTop: number;
  padBottom: number;
}

// A wide table draws fewer rows either side, and a box with a known cap
// assumes that height rather than a screenful before it has been measured.
export interface RowWindowOptions {
  overscan?: number;
  assumedViewport?: number;
}

export function rowWindowOf(scrollTop: number, viewport: number, rowHeight: number, count: number, options: RowWindowOptions = {}): RowWindow {
  const overscan = options.overscan ?? OVERSCAN_ROWS;
  const height = viewport > 0 ? viewport : (options.assumedViewport ?? FALLBACK_VIEWPORT);
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - overscan);
  const last = Math.min(count, Math.ceil((scrollTop + height) / rowHeight) + overscan);
  return { first, last, padTop: first * rowHeight, padBottom: Math.max(0, count - last) * rowHeight };
}

export function useRowWindow(count: number, rowHeight: number, options?: RowWindowOptions) {
  const [view, setView] = useState({ top: 0, height: 0 });
  const onScroll = useCallback((e: UIEvent<HTMLElement>) => {
    const el = e.currentTarget;
    setView((v) => (v.top === el.scrollTop && v.height === el.clientHeight ? v : { top: el.scrollTop, height: el.clientHeight }));
  }, []);
  const win = rowWindowOf(view.top, view.height, rowHeight, count, options);
  return { onScroll, ...win };
}
