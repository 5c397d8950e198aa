// The Sell tab's window-wide keys, while no sheet, weighing dialog or done
// panel is open: F2, F8, F12, Ctrl or Cmd with 1 to 9, and a printable key
// typed outside a field going to the search text.

export interface TillKeyEvent {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  // Already taken by the frame's own shortcuts.
  defaultPrevented: boolean;
  inEditable: boolean;
}

export type TillKey =
  | { action: "none" }
  | { action: "focus-search" }
  | { action: "hold" }
  | { action: "pay" }
  | { action: "quick-key"; index: number }
  | { action: "type"; text: string };

export function tillKey(e: TillKeyEvent, ticketHasLines: boolean): TillKey {
  if (e.defaultPrevented) return { action: "none" };
  if (e.key === "F2") return { action: "focus-search" };
  if (e.key === "F8") return ticketHasLines ? { action: "hold" } : { action: "none" };
  if (e.key === "F12") return ticketHasLines ? { action: "pay" } : { action: "none" };
  if ((e.ctrlKey || e.metaKey) && !e.altKey && /^[1-9]$/.test(e.key)) return { action: "quick-key", index: Number(e.key) - 1 };
  if (!e.inEditable && !e.ctrlKey && !e.metaKey && !e.altKey && Array.from(e.key).length === 1) {
    return { action: "type", text: e.key };
  }
  return { action: "none" };
}

// "?add={id}": the product to add once products are loaded; the route becomes
// "/till" either way.
export function addFromQuery<T extends { id: string }>(search: string, products: readonly T[]): { product: T | null; replaceWith: string } | null {
  const id = new URLSearchParams(search).get("add");
  if (id === null) return null;
  return { product: products.find((p) => p.id === id) ?? null, replaceWith: "/till" };
}

// Arrow keys among product tiles (rows of `perRow`) or list rows (one per
// row): the next index, "search" when moving above the first, or the same
// index at an edge.
export function moveAmongProducts(
  index: number,
  key: string,
  count: number,
  perRow: number,
  view: "grid" | "list",
): number | "search" {
  const step = view === "list" ? 1 : Math.max(1, perRow);
  let next = index;
  if (key === "ArrowDown") next = index + step;
  else if (key === "ArrowUp") next = index - step;
  else if (key === "ArrowRight" && view === "grid") next = index + 1;
  else if (key === "ArrowLeft" && view === "grid") next = index - 1;
  if (next < 0) return key === "ArrowUp" ? "search" : index;
  return next < count ? next : index;
}
