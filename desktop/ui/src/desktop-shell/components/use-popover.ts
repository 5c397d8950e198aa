// A pop-over of the title bar that closes on a press outside it or on Escape.
import { useEffect, useRef } from "react";

export function usePopover(open: boolean, close: () => void) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (ev: Event) => {
      if (ref.current && ev.target instanceof Node && !ref.current.contains(ev.target)) close();
    };
    const key = (ev: KeyboardEvent) => {
      if (ev.key === "Escape") close();
    };
    window.addEventListener("pointerdown", outside, true);
    window.addEventListener("keydown", key);
    return () => {
      window.removeEventListener("pointerdown", outside, true);
      window.removeEventListener("keydown", key);
    };
  }, [open, close]);
  return ref;
}
