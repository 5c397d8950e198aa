// The entries of the frame's right-click menus and of the dock's menus. The
// caller turns each entry's id into its action.

import { navSwitchLabel, type NavMode } from "./frame-texts";
import type { MenuEntry } from "./menu-items";

export type FrameMenuId =
  | "copy"
  | "home"
  | "launcher"
  | "palette"
  | "back"
  | "refresh"
  | "sync"
  | "logs"
  | "screenshot"
  | "pin"
  | "unpin"
  | "switch-nav"
  | "shortcuts"
  | "lock";

function entry<T extends string>(act: (id: T) => void, id: T, label: string, hint?: string, disabled?: boolean): MenuEntry {
  return {
    kind: "item",
    label,
    ...(hint ? { hint } : {}),
    ...(disabled ? { disabled } : {}),
    onSelect: () => act(id),
  };
}

function pinEntry<T extends string>(act: (id: T | "pin" | "unpin") => void, pinned: boolean): MenuEntry {
  return pinned ? entry(act, "unpin", "Unpin from the dock") : entry(act, "pin", "Pin to the dock");
}

export interface FrameMenuFacts {
  hasSelection: boolean;
  app: { href: string } | null; // the current app
  pinned: boolean; // whether the current app is pinned
  nav: NavMode;
}

// The frame's own menu, after the current page's items.
export function frameMenuEntries(f: FrameMenuFacts, act: (id: FrameMenuId) => void): MenuEntry[] {
  const entries: MenuEntry[] = [];
  if (f.hasSelection) entries.push(entry(act, "copy", "Copy", "Ctrl C"));
  entries.push(
    entry(act, "home", "Home", "G H"),
    entry(act, "launcher", "All apps", "\\"),
    entry(act, "palette", "Search or jump to…", "Ctrl K"),
    entry(act, "back", "Back", "Alt ←"),
    entry(act, "refresh", "Refresh this page"),
    entry(act, "sync", "Sync now"),
    entry(act, "logs", "Logs"),
    entry(act, "screenshot", "Take screenshot", "Shift J"),
  );
  if (f.app && f.app.href !== "/light") entries.push(pinEntry(act, f.pinned));
  entries.push(
    entry(act, "switch-nav", navSwitchLabel(f.nav), "Ctrl B"),
    entry(act, "shortcuts", "Keyboard shortcuts", "?"),
    entry(act, "lock", "Lock the screen", "Ctrl L"),
  );
  return entries;
}

export type DockMenuId = "open" | "pin" | "unpin" | "move-left" | "move-right" | "use-sidebar" | "toggle-hidden";

// A pinned app's menu in the dock.
export function dockAppMenuEntries(
  f: { pinned: boolean; first: boolean; last: boolean },
  act: (id: DockMenuId) => void,
): MenuEntry[] {
  return [
    entry(act, "open", "Open"),
    pinEntry(act, f.pinned),
    entry(act, "move-left", "Move left", undefined, f.first),
    entry(act, "move-right", "Move right", undefined, f.last),
    entry(act, "use-sidebar", "Use the sidebar instead"),
  ];
}

// The dock's own menu, titled "Dock".
export function dockMenuEntries(hideDock: boolean, act: (id: DockMenuId) => void): MenuEntry[] {
  return [
    entry(act, "toggle-hidden", hideDock ? "Keep the dock showing" : "Hide the dock until I point at it", "Ctrl Shift B"),
    entry(act, "use-sidebar", "Use the sidebar instead", "Ctrl B"),
  ];
}
