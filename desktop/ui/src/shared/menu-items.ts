// Right-click menu entries: tidying a list before it opens, and where a menu
// is placed. Shared by the desktop screens and the business pages.

// A press held this long without moving more than the slop opens the menu.
export const LONG_PRESS_MS = 550;
export const LONG_PRESS_SLOP_PX = 10;

export interface MenuAction {
  kind: "item";
  label: string;
  icon?: string;
  hint?: string;
  danger?: boolean;
  disabled?: boolean;
  onSelect: () => void;
}

export type MenuEntry = MenuAction | { kind: "separator" } | { kind: "heading"; label: string };

// Drops headings with no item right after them, then collapses runs of
// separators and trims them from both ends. An empty result means no menu.
export function tidyMenu(entries: readonly MenuEntry[]): MenuEntry[] {
  const withoutBareHeadings = entries.filter((e, i) => e.kind !== "heading" || entries[i + 1]?.kind === "item");
  const out: MenuEntry[] = [];
  for (const e of withoutBareHeadings) {
    if (e.kind === "separator" && (out.length === 0 || out[out.length - 1]?.kind === "separator")) continue;
    out.push(e);
  }
  if (out[out.length - 1]?.kind === "separator") out.pop();
  return out;
}

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

// A menu opened from the keyboard (pointer at 0,0) opens near the element's
// top-left corner instead.
export function keyboardMenuPoint(r: Rect): { x: number; y: number } {
  return { x: r.left + Math.min(24, r.width / 2), y: r.top + Math.min(r.height, 28) };
}

export const MENU_MARGIN = 8;

// Top-left corner of a menu of `size` opened at `point`, kept 8 px inside the
// window and above the point when it would run off the bottom.
export function placeMenu(
  point: { x: number; y: number },
  size: { width: number; height: number },
  view: { width: number; height: number },
): { left: number; top: number } {
  const left = Math.max(MENU_MARGIN, Math.min(point.x, view.width - size.width - MENU_MARGIN));
  const below = point.y + size.height <= view.height - MENU_MARGIN;
  const top = below ? point.y : point.y - size.height;
  return { left, top: Math.max(MENU_MARGIN, Math.min(top, view.height - size.height - MENU_MARGIN)) };
}

// On a touch screen in a narrow window the menu is a bottom sheet.
export function menuIsSheet(coarsePointer: boolean, windowWidth: number): boolean {
  return coarsePointer && windowWidth < 760;
}

// Up and Down move through the enabled items, wrapping at either end; -1 when
// nothing can be chosen.
export function nextMenuIndex(entries: readonly MenuEntry[], from: number, step: -1 | 1): number {
  const n = entries.length;
  for (let k = 1; k <= n; k++) {
    const i = (((from + step * k) % n) + n) % n;
    const e = entries[i];
    if (e?.kind === "item" && !e.disabled) return i;
  }
  return -1;
}
