import { useLayoutEffect, useRef, type RefObject } from "react";

// A ref that holds the value of the last committed render, for listeners and
// callbacks that must stay put yet read current props. It is written after the
// render (before any effect runs), never during it.
export function useLatest<T>(value: T): RefObject<T> {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
