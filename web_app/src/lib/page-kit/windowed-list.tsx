// A long list drawn a screenful at a time: rows of one fixed height in a
// scrolling box, only the rows in view (and a few either side) in the
// document, so a queue of thousands paints as fast as one of twenty.
import { useLayoutEffect, useRef, useState, type LiHTMLAttributes, type ReactNode } from "react";

export interface WindowedListProps<T> {
  items: readonly T[];
  rowHeight: number;
  // the box's height (its cap); a shorter list takes only the height it needs
  height: number;
  label: string;
  keyOf: (item: T) => string;
  renderRow: (item: T, index: number) => ReactNode;
  // a row's own name, class, handlers and style beside its place in the list
  rowProps?: (item: T, index: number) => LiHTMLAttributes<HTMLLIElement>;
  overscan?: number;
  className?: string;
}

// The rows to draw for a scroll position: [first, end).
export function visibleRange(count: number, rowHeight: number, height: number, scrollTop: number, overscan: number): [number, number] {
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - overscan);
  const end = Math.min(count, Math.ceil((scrollTop + height) / rowHeight) + overscan);
  return [first, Math.max(first, end)];
}

export function WindowedList<T>({ items, rowHeight, height, label, keyOf, renderRow, rowProps, overscan = 4, className }: WindowedListProps<T>) {
  const box = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  // the box as laid out, when a style sheet makes it smaller than asked
  const [measured, setMeasured] = useState(0);
  const total = items.length * rowHeight;
  const boxHeight = Math.min(height, total);
  useLayoutEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const watch = new ResizeObserver(() => setMeasured(el.clientHeight));
    watch.observe(el);
    return () => watch.disconnect();
  }, []);
  const viewHeight = measured > 0 ? Math.min(measured, boxHeight) : boxHeight;
  const [first, end] = visibleRange(items.length, rowHeight, viewHeight, scrollTop, overscan);
  const rows: ReactNode[] = [];
  for (let i = first; i < end; i++) {
    const item = items[i] as T;
    const own = rowProps?.(item, i);
    rows.push(
      <li key={keyOf(item)} role="listitem" {...own} style={{ ...own?.style, position: "absolute", top: i * rowHeight, left: 0, right: 0, height: rowHeight }}>
        {renderRow(item, i)}
      </li>,
    );
  }
  return (
    <div ref={box} className={className} style={{ height: boxHeight, overflowY: "auto", position: "relative" }} onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}>
      <ul aria-label={label} role="list" style={{ position: "relative", height: total, margin: 0, padding: 0, listStyle: "none" }}>
        {rows}
      </ul>
    </div>
  );
}
