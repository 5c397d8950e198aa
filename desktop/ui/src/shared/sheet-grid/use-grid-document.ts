// The sheet grid's listeners on the document: the clipboard while the grid
// has the focus, the end of a drag, and a press outside the open row menu.
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

export interface ClipboardHandlers {
  onCopy: (e: ClipboardEvent) => void;
  onCut: (e: ClipboardEvent) => void;
  onPaste: (e: ClipboardEvent) => void;
}

// Clipboard events go to the selection's element, or to the body when
// there is no selection, so they are caught on the document while the grid
// has the focus. WebKit offers copy and paste on content that is not
// editable only when the "before" event is cancelled.
export function useDocumentClipboard(
  gridRef: RefObject<HTMLElement | null>,
  editing: () => boolean,
  handlers: ClipboardHandlers,
): void {
  const latest = useRef({ handlers, editing });
  useLayoutEffect(() => {
    latest.current = { handlers, editing };
  });
  useEffect(() => {
    const focused = () => document.activeElement !== null && document.activeElement === gridRef.current;
    const before = (e: Event) => {
      if (focused() && !latest.current.editing()) e.preventDefault();
    };
    const on = (kind: keyof ClipboardHandlers) => (e: Event) => {
      if (focused()) latest.current.handlers[kind](e as ClipboardEvent);
    };
    const pairs: [string, (e: Event) => void][] = [
      ["beforecopy", before],
      ["beforecut", before],
      ["beforepaste", before],
      ["copy", on("onCopy")],
      ["cut", on("onCut")],
      ["paste", on("onPaste")],
    ];
    for (const [name, fn] of pairs) document.addEventListener(name, fn);
    return () => {
      for (const [name, fn] of pairs) document.removeEventListener(name, fn);
    };
  }, [gridRef]);
}

// A drag that selects cells ends wherever the button comes up.
export function useDragEnd(dragRef: RefObject<boolean>): void {
  useEffect(() => {
    const up = () => {
      dragRef.current = false;
    };
    document.addEventListener("mouseup", up);
    return () => document.removeEventListener("mouseup", up);
  }, [dragRef]);
}

export function useMenuDismiss(menuId: string | null, close: () => void): void {
  useEffect(() => {
    if (menuId === null) return;
    const onDown = (e: Event) => {
      if (!(e.target instanceof Node) || !document.getElementById(menuId)?.contains(e.target)) close();
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [menuId, close]);
}
