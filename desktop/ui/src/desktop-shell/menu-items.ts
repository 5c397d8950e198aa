// The app menu's entries; the menu entries themselves are shared.
import type { MenuEntry } from "../shared/menu-items";

export {
  keyboardMenuPoint,
  MENU_MARGIN,
  menuIsSheet,
  nextMenuIndex,
  placeMenu,
  tidyMenu,
  type MenuAction,
  type MenuEntry,
  type Rect,
} from "../shared/menu-items";

export interface AppMenuContext {
  pinned: boolean;
  open: () => void;
  pin: () => void;
  unpin: () => void;
}

// "Open", then the pin entry, then anything the caller adds.
export function appMenuEntries(ctx: AppMenuContext, extra: readonly MenuEntry[] = []): MenuEntry[] {
  return [
    { kind: "item", label: "Open", onSelect: ctx.open },
    ctx.pinned
      ? { kind: "item", label: "Unpin from the dock", onSelect: ctx.unpin }
      : { kind: "item", label: "Pin to the dock", onSelect: ctx.pin },
    ...extra,
  ];
}
