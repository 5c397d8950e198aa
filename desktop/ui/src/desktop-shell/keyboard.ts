// The frame's keyboard shortcuts as a pure decision: which action a key press
// starts, given where it was typed. The frame listens in the capture phase and
// marks every key it acts on as handled, so the till and the pages skip it.

export interface KeyInput {
  key: string;
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

export interface KeyContext {
  locked: boolean;
  editable: boolean; // typed into an editable field
  emptyTillScan: boolean; // typed into the till's scan box while it is empty
  paletteOpen: boolean;
  now: number; // ms
  goPendingSince: number | null; // when "G" was pressed, if it still waits
  appKeys: ReadonlySet<string>; // the apps' "G" keys, lower case
}

export type FrameAction =
  | { kind: "assistant" }
  | { kind: "screenshot" }
  | { kind: "new-menu" }
  | { kind: "palette" }
  | { kind: "toggle-hidden" }
  | { kind: "toggle-nav" }
  | { kind: "lock" }
  | { kind: "back" }
  | { kind: "forward" }
  | { kind: "pin"; place: number } // 1 … 9 on the dock
  | { kind: "go-pending" } // "G" pressed: the next key picks an app
  | { kind: "go"; key: string }
  | { kind: "shortcuts" }
  | { kind: "launcher" };

export interface KeyOutcome {
  action: FrameAction | null; // non-null: the key is consumed
  goPendingSince: number | null;
}

export const GO_WINDOW_MS = 1200;

const MODIFIERS = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"]);

function digit(e: KeyInput): number | null {
  const m = /^Digit([1-9])$/.exec(e.code ?? "") ?? /^([1-9])$/.exec(e.key);
  return m ? Number(m[1]) : null;
}

export function frameKey(e: KeyInput, ctx: KeyContext): KeyOutcome {
  if (ctx.locked) return { action: null, goPendingSince: null };
  if (MODIFIERS.has(e.key)) return { action: null, goPendingSince: ctx.goPendingSince };

  const ctrl = e.ctrlKey || e.metaKey;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  const done = (action: FrameAction | null): KeyOutcome => ({ action, goPendingSince: null });
  // Single keys act only outside fields and while the palette is closed.
  const bare = !ctrl && !e.altKey && !ctx.editable && !ctx.paletteOpen;

  const pending = ctx.goPendingSince !== null && ctx.now - ctx.goPendingSince <= GO_WINDOW_MS;
  if (pending && bare && ctx.appKeys.has(key)) return done({ kind: "go", key });

  // Ctrl rows leave AltGr (Ctrl+Alt) typing alone.
  if (ctrl && !e.altKey) {
    if (e.shiftKey && (e.key === " " || e.code === "Space")) return done({ kind: "assistant" });
    if (e.shiftKey && key === "j") return done({ kind: "screenshot" });
    if (!e.shiftKey && key === "n") return done({ kind: "new-menu" });
    if (key === "k") return done({ kind: "palette" });
    if (key === "b") return done({ kind: e.shiftKey ? "toggle-hidden" : "toggle-nav" });
    if (key === "l") return done({ kind: "lock" });
    return done(null);
  }
  if (e.altKey && !ctrl) {
    if (e.key === "ArrowLeft") return done({ kind: "back" });
    if (e.key === "ArrowRight") return done({ kind: "forward" });
    const place = digit(e);
    return done(place === null ? null : { kind: "pin", place });
  }
  if (!e.altKey && e.shiftKey && key === "j" && (!ctx.editable || ctx.emptyTillScan)) {
    return done({ kind: "screenshot" });
  }
  if (bare) {
    if (key === "g") return { action: { kind: "go-pending" }, goPendingSince: ctx.now };
    if (e.key === "?") return done({ kind: "shortcuts" });
    if (e.key === "\\") return done({ kind: "launcher" });
    if (e.key === "/") return done({ kind: "palette" });
  }
  return done(null);
}

// How menus write the Ctrl modifier: "⌘" on Apple platforms, else "Ctrl+".
export function shortcutPrefix(platform: string): string {
  return /Mac|iPhone|iPad|iPod/i.test(platform) ? "⌘" : "Ctrl+";
}
