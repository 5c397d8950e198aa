// The shell's actions in one table: the frame's keys, the frame's right-click
// menu and the command palette each name an entry and run it.
import { navigate, refreshPages } from "../../shared/router";
import type { App } from "../launcher-apps";
import type { LauncherPrefsStore } from "../launcher-prefs";
import { copyText } from "./menus";
import type { Os, WorkspaceFeatures } from "./workspace-state";

export interface ShellActionContext {
  os: Pick<Os, "setPalette" | "setLauncher" | "setShortcuts">;
  store: Pick<LauncherPrefsStore, "toggleHidden" | "toggleNav" | "pin" | "unpin">;
  features: WorkspaceFeatures;
  // The app on screen, for pinning and unpinning it.
  app?: App | null;
  // The text selected in the window, for copying it.
  selection?: string;
}

export interface ShellAction {
  // Whether this workspace has the screen the action needs; absent: always.
  available?: (f: WorkspaceFeatures) => boolean;
  run: (c: ShellActionContext) => void;
}

export type ShellActionId =
  | "assistant"
  | "ask-wendari"
  | "screenshot"
  | "screenshot-tour"
  | "scan-and-sell"
  | "sync"
  | "lock"
  | "new-menu"
  | "palette"
  | "launcher"
  | "shortcuts"
  | "toggle-hidden"
  | "switch-nav"
  | "back"
  | "forward"
  | "home"
  | "refresh"
  | "logs"
  | "pin"
  | "unpin"
  | "copy";

export const SHELL_ACTIONS: Record<ShellActionId, ShellAction> = {
  assistant: { available: (f) => !!f.openAssistant, run: (c) => c.features.openAssistant?.() },
  // From an overlay: the frame opens the assistant once the overlay is gone.
  "ask-wendari": { available: (f) => !!f.openAssistant, run: () => window.dispatchEvent(new Event("vek:wendari-open")) },
  screenshot: { available: (f) => !!f.screenshot, run: (c) => c.features.screenshot?.() },
  "screenshot-tour": { available: (f) => !!f.screenshotTour, run: () => window.dispatchEvent(new Event("vek:run-screenshot-tour")) },
  "scan-and-sell": { available: (f) => !!f.openScanners, run: (c) => c.features.openScanners?.() },
  sync: { available: (f) => !!f.openSyncSheet, run: (c) => c.features.openSyncSheet?.() },
  lock: { available: (f) => !!f.lock, run: (c) => c.features.lock?.() },
  "new-menu": { run: () => window.dispatchEvent(new Event("vek:new-menu")) },
  palette: { run: (c) => c.os.setPalette(true) },
  launcher: { run: (c) => c.os.setLauncher(true) },
  shortcuts: { run: (c) => c.os.setShortcuts(true) },
  "toggle-hidden": { run: (c) => c.store.toggleHidden() },
  "switch-nav": { run: (c) => c.store.toggleNav() },
  back: { run: () => window.history.back() },
  forward: { run: () => window.history.forward() },
  home: { run: () => navigate("/light") },
  refresh: { run: () => refreshPages() },
  logs: { run: () => navigate("/logs") },
  pin: { run: (c) => c.app && c.store.pin(c.app.href) },
  unpin: { run: (c) => c.app && c.store.unpin(c.app.href) },
  copy: { run: (c) => void copyText(c.selection ?? "").catch(() => {}) },
};

export function shellActionAvailable(id: ShellActionId, f: WorkspaceFeatures): boolean {
  return SHELL_ACTIONS[id].available?.(f) ?? true;
}

// Runs the action when this workspace can; false when it cannot.
export function runShellAction(id: ShellActionId, c: ShellActionContext, delayMs = 0): boolean {
  if (!shellActionAvailable(id, c.features)) return false;
  const action = SHELL_ACTIONS[id];
  if (delayMs > 0) setTimeout(() => action.run(c), delayMs);
  else action.run(c);
  return true;
}
