// Window-wide keys of the Sell tab; keys the frame took are skipped.
import { useEffect } from "react";
import { tillKey } from "./till-keys";

export interface TillKeyHandlers {
  hasLines: () => boolean;
  focusSearch: () => void;
  hold: () => void;
  pay: () => void;
  quickKey: (index: number) => void;
  typed: (text: string) => void;
}

function editable(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || !el.tagName) return false;
  return el.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(el.tagName);
}

// Listens only while `active`; the handlers are this render's.
export function useTillKeys(active: boolean, h: TillKeyHandlers): void {
  useEffect(() => {
    if (!active) return;
    const onKey = (e: KeyboardEvent) => {
      const key = tillKey(
        { key: e.key, ctrlKey: e.ctrlKey, metaKey: e.metaKey, altKey: e.altKey, defaultPrevented: e.defaultPrevented, inEditable: editable(e.target) },
        h.hasLines(),
      );
      if (key.action === "none") return;
      e.preventDefault();
      if (key.action === "focus-search") h.focusSearch();
      else if (key.action === "hold") h.hold();
      else if (key.action === "pay") h.pay();
      else if (key.action === "quick-key") h.quickKey(key.index);
      else {
        h.typed(key.text);
        h.focusSearch();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });
}
