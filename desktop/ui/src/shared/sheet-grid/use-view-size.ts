// The grid's view size: the window's width class for frozen columns, and the
// scroll box's height and width for which rows and columns are drawn.
import { useCallback, useEffect, useLayoutEffect, useState, type Dispatch, type RefObject } from "react";
import type { GridAction, GridState } from "./sheet-grid-state";

// The width the last grid was laid out at: a new grid's first guess at which
// columns are in view, before it is measured.
let lastWidth = 0;

export function guessedWidth(): number {
  if (lastWidth > 0) return lastWidth;
  return typeof window === "undefined" ? Infinity : window.innerWidth;
}

// Columns freeze only in a window at least 1024 px wide.
export function useWideWindow(): boolean {
  const [wide, setWide] = useState(() => typeof window !== "undefined" && window.innerWidth >= 1024);
  useEffect(() => {
    const onResize = () => setWide(window.innerWidth >= 1024);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return wide;
}

// Measured after each render and on a resize; with no width to measure
// (nothing laid out) every column is drawn.
export function useViewSize<R>(scrollRef: RefObject<HTMLDivElement | null>, state: GridState<R>, dispatch: Dispatch<GridAction<R>>): void {
  const measure = useCallback(() => {
    const el = scrollRef.current;
    if (!el) return;
    if (el.clientWidth > 0) lastWidth = el.clientWidth;
    dispatch({ type: "viewport", height: el.clientHeight > 0 ? el.clientHeight : 0, width: el.clientWidth > 0 ? el.clientWidth : Infinity });
  }, [scrollRef, dispatch]);
  useLayoutEffect(() => {
    const el = scrollRef.current;
    if (!el) return;
    const width = el.clientWidth > 0 ? el.clientWidth : Infinity;
    if ((el.clientHeight > 0 && el.clientHeight !== state.viewport) || width !== state.width) measure();
  });
  useEffect(() => {
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, [measure]);
}
