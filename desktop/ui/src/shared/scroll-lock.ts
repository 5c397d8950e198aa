// Stops the document scrolling while any lock is held (open dialogs, sheets).
import { useEffect } from "react";

let held = 0;
let saved: { overflow: string; overscroll: string } | null = null;

export function acquireScrollLock(): () => void {
  const style = document.documentElement.style;
  if (held === 0) {
    saved = { overflow: style.overflow, overscroll: style.overscrollBehavior };
    style.overflow = "hidden";
    style.overscrollBehavior = "none";
  }
  held++;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    held--;
    if (held === 0 && saved) {
      style.overflow = saved.overflow;
      style.overscrollBehavior = saved.overscroll;
      saved = null;
    }
  };
}

export function useScrollLock(active: boolean): void {
  useEffect(() => (active ? acquireScrollLock() : undefined), [active]);
}
