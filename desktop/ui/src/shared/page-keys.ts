// One key handler for a page and whatever lies over it: each user (the page,
// a panel, a dialog) adds a layer. Escape goes to the top layer that takes it,
// so a dialog closes before the panel under it; "n" only reaches a page with
// nothing over it; no key passes a modal layer.
import { useEffect, useState, type RefObject } from "react";
import { useLatest } from "./use-latest";

export interface PageKeys {
  // "/" focuses it (also from under a panel)
  search?: RefObject<HTMLElement | null>;
  // "n" starts a new record, only while nothing lies over the page
  onNew?: () => void;
  escape?: () => void;
  // a dialog or editor: no key reaches the layers under it
  modal?: boolean;
  // a page's own letter keys (lower case), only while nothing lies over the page
  letters?: Record<string, () => void>;
}

interface Layer {
  order: number;
  keys: { current: PageKeys };
}

const layers: Layer[] = [];
let nextOrder = 0;

export function isTyping(t: EventTarget | null): boolean {
  if (!(t instanceof HTMLElement)) return false;
  return t.isContentEditable || !!t.closest("input, textarea, select, [contenteditable='true']");
}

// The layers a key may reach: from the top down to the first modal one.
function reachable(): PageKeys[] {
  const out: PageKeys[] = [];
  for (let i = layers.length - 1; i >= 0; i--) {
    const k = layers[i]!.keys.current;
    out.push(k);
    if (k.modal) break;
  }
  return out;
}

function onKey(e: KeyboardEvent) {
  if (layers.length === 0 || e.defaultPrevented || e.ctrlKey || e.metaKey || e.altKey) return;
  const reach = reachable();
  const top = reach[0]!;
  if (isTyping(e.target)) {
    // Escape leaves the field; in a dialog it closes the dialog.
    if (e.key !== "Escape") return;
    if (top.modal && top.escape) top.escape();
    else (e.target as HTMLElement).blur();
    e.preventDefault();
    return;
  }
  if (e.key === "Escape") {
    const k = reach.find((l) => l.escape);
    if (!k) return;
    k.escape!();
  } else if (e.key === "/") {
    const field = reach.find((l) => l.search?.current)?.search?.current;
    if (!field) return;
    field.focus();
  } else if ((e.key === "n" || e.key === "N") && top.onNew) top.onNew();
  else if (e.key.length === 1 && top.letters?.[e.key.toLowerCase()]) top.letters[e.key.toLowerCase()]!();
  else return;
  e.preventDefault();
}

export function usePageKeys(keys: PageKeys): void {
  // The order is fixed at first render, parents before children, so a page
  // always lies under the panel it draws whatever order the effects run in.
  const [order] = useState(() => nextOrder++);
  const latest = useLatest(keys);
  useEffect(() => {
    const layer: Layer = { order, keys: latest };
    if (layers.length === 0) window.addEventListener("keydown", onKey);
    layers.push(layer);
    layers.sort((a, b) => a.order - b.order);
    return () => {
      layers.splice(layers.indexOf(layer), 1);
      if (layers.length === 0) window.removeEventListener("keydown", onKey);
    };
  }, [order, latest]);
}
