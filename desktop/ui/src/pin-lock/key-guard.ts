// While the screen is locked every key press stops at the window, before any
// other listener: this module adds its capture listeners when it is first
// imported (main.tsx imports it first), so it runs ahead of the frame, the
// open menus and the screens.

type LockedKeyHandler = (e: KeyboardEvent) => void;

let locked = false;
let handler: LockedKeyHandler | null = null;

const KINDS = ["keydown", "keypress", "keyup"] as const;

function guard(e: KeyboardEvent): void {
  if (!locked && handler === null) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  handler?.(e);
}

if (typeof window !== "undefined") {
  for (const k of KINDS) window.addEventListener(k, guard, true);
}

// Turns the guard on or off for the workspace's lock; set at the moment of
// locking so no key slips through before the lock screen is drawn.
export function setKeysLocked(on: boolean): void {
  locked = on;
}

// The lock screen takes the stopped keys (its PIN digits) while it is shown,
// and the guard is on for as long; the returned function lets go.
export function takeLockedKeys(h: LockedKeyHandler): () => void {
  handler = h;
  return () => {
    if (handler === h) handler = null;
  };
}
