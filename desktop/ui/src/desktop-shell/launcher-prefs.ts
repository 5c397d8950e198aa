// The launcher preferences of one user (dock pins, dock or sidebar, what is
// hidden), kept in local storage under "vek.os.prefs:{user id}".

import type { NavMode } from "./frame-texts";

export interface LauncherPrefs {
  pins: string[];
  nav: NavMode;
  hideSidebar: boolean;
  hideDock: boolean;
  seen: string[];
}

// The slice of Web Storage the preferences need; errors thrown by it are ignored.
export interface PrefsStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export const MAX_PINS = 14;

export const DEFAULT_PINS: readonly string[] = [
  "/till",
  "/light/brief",
  "/light/invoices",
  "/light/money",
  "/light/products",
  "/light/customers",
  "/light/reports",
  "/light/settings",
];

// New apps pinned once for everybody.
export const ANNOUNCED_APPS: readonly string[] = ["/light/brief"];

export function prefsKey(userId: string | null | undefined): string {
  return `vek.os.prefs:${userId ? userId : "anon"}`;
}

function stringList(v: unknown): string[] | null {
  return Array.isArray(v) && v.every((x) => typeof x === "string") ? [...v] : null;
}

// Reads stored preferences; anything unreadable gives the defaults.
export function readPrefs(raw: string | null): LauncherPrefs {
  let stored: Record<string, unknown> = {};
  try {
    const parsed: unknown = raw === null ? null : JSON.parse(raw);
    if (parsed !== null && typeof parsed === "object" && !Array.isArray(parsed)) {
      stored = parsed as Record<string, unknown>;
    }
  } catch {
    stored = {};
  }
  // An older version kept only `dock`; false there meant the sidebar.
  const nav: NavMode =
    stored.nav === "dock" || stored.nav === "sidebar" ? stored.nav : stored.dock === false ? "sidebar" : "dock";
  const pins = stringList(stored.pins) ?? [...DEFAULT_PINS];
  const storedSeen = stringList(stored.seen) ?? [];
  for (const href of ANNOUNCED_APPS) {
    if (!storedSeen.includes(href) && !pins.includes(href)) pins.splice(1, 0, href);
  }
  const seen = [...storedSeen, ...ANNOUNCED_APPS.filter((h) => !storedSeen.includes(h))];
  return {
    pins: pins.slice(0, MAX_PINS),
    nav,
    hideSidebar: stored.hideSidebar === true,
    hideDock: stored.hideDock === true,
    seen,
  };
}

export interface LauncherPrefsStore {
  get(): LauncherPrefs;
  set(change: Partial<LauncherPrefs>): void;
  pin(href: string): void;
  unpin(href: string): void;
  isPinned(href: string): boolean;
  move(href: string, step: -1 | 1): void;
  reorder(pins: readonly string[]): void;
  setNav(nav: NavMode): void;
  toggleNav(): void;
  toggleHidden(): void;
  setHideSidebar(hide: boolean): void;
  setHideDock(hide: boolean): void;
  // Switches to another user's preferences (null: nobody signed in) and reloads.
  selectUser(userId: string | null): void;
  // Calls `fn` after every change; returns the function that stops it.
  subscribe(fn: (prefs: LauncherPrefs) => void): () => void;
}

// One store over `storage`, starting with `userId`'s preferences.
export function createLauncherPrefs(storage: PrefsStorage, userId: string | null = null): LauncherPrefsStore {
  let key = prefsKey(userId);
  let current = load();
  const listeners = new Set<(prefs: LauncherPrefs) => void>();

  function load(): LauncherPrefs {
    let raw: string | null = null;
    try {
      raw = storage.getItem(key);
    } catch {
      raw = null;
    }
    return readPrefs(raw);
  }

  function notify() {
    for (const fn of listeners) fn(current);
  }

  function set(change: Partial<LauncherPrefs>) {
    current = { ...current, ...change };
    try {
      storage.setItem(key, JSON.stringify(current));
    } catch {
      // A full or refused storage keeps the change for this run only.
    }
    notify();
  }

  function toggleHidden() {
    if (current.nav === "sidebar") set({ hideSidebar: !current.hideSidebar });
    else set({ hideDock: !current.hideDock });
  }

  return {
    get: () => current,
    set,
    pin(href) {
      if (current.pins.includes(href) || current.pins.length >= MAX_PINS) return;
      set({ pins: [...current.pins, href] });
    },
    unpin(href) {
      if (!current.pins.includes(href)) return;
      set({ pins: current.pins.filter((h) => h !== href) });
    },
    isPinned: (href) => current.pins.includes(href),
    move(href, step) {
      const i = current.pins.indexOf(href);
      const j = i + step;
      if (i < 0 || j < 0 || j >= current.pins.length) return;
      const pins = [...current.pins];
      pins[i] = pins[j] as string;
      pins[j] = href;
      set({ pins });
    },
    reorder(pins) {
      set({ pins: pins.slice(0, MAX_PINS) });
    },
    setNav: (nav) => set({ nav }),
    toggleNav: () => set({ nav: current.nav === "dock" ? "sidebar" : "dock" }),
    toggleHidden,
    setHideSidebar: (hide) => set({ hideSidebar: hide }),
    setHideDock: (hide) => set({ hideDock: hide }),
    selectUser(id) {
      key = prefsKey(id);
      current = load();
      notify();
    },
    subscribe(fn) {
      listeners.add(fn);
      return () => {
        listeners.delete(fn);
      };
    },
  };
}

// Drag and drop in the dock: `dragged` goes before `target`, or to the end when
// dropped on the free space (target null). Dropping on itself changes nothing.
export function dropPin(pins: readonly string[], dragged: string, target: string | null): string[] {
  if (dragged === target || !pins.includes(dragged)) return [...pins];
  const rest = pins.filter((h) => h !== dragged);
  const at = target === null ? -1 : rest.indexOf(target);
  if (at < 0) return [...rest, dragged];
  return [...rest.slice(0, at), dragged, ...rest.slice(at)];
}
