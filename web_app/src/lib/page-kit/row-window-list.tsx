// A long list of fixed-height rows where only the rows in view (and a few
// around them) are in the document, so thousands of rows lay out as cheaply
// as a screenful.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";

const OVERSCAN = 8;

export interface RowSpan {
  first: number;
  last: number;
}

export function visibleRows(scrollTop: number, height: number, rowHeight: number, count: number): RowSpan {
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN);
  const last = Math.min(count, Math.ceil((scrollTop + height) / rowHeight) + OVERSCAN);
  return { first, last: Math.max(first, last) };
}

export function WindowedList({ count, rowHeight, maxHeight, label, className, row }: {
  count: number;
  rowHeight: number;
  // the list's height when it has not been measured yet (and its cap)
  maxHeight: number;
  label: string;
  className?: string;
  row: (index: number, style: CSSProperties) => ReactNode;
}) {
  const box = useRef<HTMLDivElement>(null);
  const [view, setView] = useState({ top: 0, height: maxHeight });
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const measure = () => setView({ top: el.scrollTop, height: el.clientHeight || maxHeight });
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const watch = new ResizeObserver(measure);
    watch.observe(el);
    return () => watch.disconnect();
  }, [maxHeight]);
  const span = visibleRows(view.top, view.height, rowHeight, count);
  const rows: ReactNode[] = [];
  for (let i = span.first; i < span.last; i++) rows.push(row(i, { position: "absolute", top: i * rowHeight, left: 0, right: 0, height: rowHeight }));
  return (
    <div
      ref={box}
      role="list"
      aria-label={label}
      className={className}
      style={{ maxHeight, overflowY: "auto", position: "relative" }}
      onScroll={(e) => setView({ top: e.currentTarget.scrollTop, height: e.currentTarget.clientHeight || maxHeight })}
    >
      <div style={{ height: count * rowHeight, position: "relative" }}>{rows}</div>
    </div>
  );
}
