// The window's page actions: the buttons a page shows in the title bar, kept in
// registration order so the workspace's context menu can list them too.
import { raiseHandOff } from "./hand-off";
import { navigate } from "./router";

export const ACTION_ICONS = [
  "plus", "moneyIn", "moneyOut", "transfer", "spark", "upload", "download", "open", "tags", "print", "share", "edit",
  "trash", "copy", "duplicate", "search", "back", "reload", "link", "phone", "chat", "mail", "cash", "cart", "doc",
  "box", "stop", "undo", "check", "eye",
] as const;

export type ActionIcon = (typeof ACTION_ICONS)[number];

export interface PageAction {
  label: string;
  icon?: ActionIcon;
  href?: string;
  onClick?: () => void;
  primary?: boolean;
  disabled?: boolean;
  title?: string;
}

interface Slot {
  count: number;
  get: () => PageAction;
}

export interface ActionRegistry {
  register(label: string, get: () => PageAction): () => void;
  list(): PageAction[];
  subscribe(fn: () => void): () => void;
}

export function createActionRegistry(): ActionRegistry {
  const slots = new Map<string, Slot>();
  const listeners = new Set<() => void>();
  const changed = () => listeners.forEach((fn) => fn());
  return {
    // A label already there keeps its place and takes the newest function.
    register(label, get) {
      const slot = slots.get(label);
      if (slot) {
        slot.count += 1;
        slot.get = get;
      } else {
        slots.set(label, { count: 1, get });
      }
      changed();
      let done = false;
      return () => {
        if (done) return;
        done = true;
        const s = slots.get(label);
        if (!s) return;
        s.count -= 1;
        if (s.count <= 0) slots.delete(label);
        changed();
      };
    },
    list: () => [...slots.values()].map((s) => s.get()),
    subscribe(fn) {
      listeners.add(fn);
      return () => listeners.delete(fn);
    },
  };
}

// One registry per window; the workspace's menu reads it.
export const pageActions: ActionRegistry = createActionRegistry();

export function isOutsideHref(href: string): boolean {
  return /^[a-z][a-z0-9+.-]*:/i.test(href) && !href.startsWith("/");
}

// Runs an action: its own function, a web address in a new window, or the
// hand-off and a move to the in-app path.
export function runPageAction(action: PageAction): void {
  if (action.disabled) return;
  if (action.onClick) {
    action.onClick();
    return;
  }
  if (!action.href) return;
  if (isOutsideHref(action.href)) {
    window.open(action.href, "_blank", "noopener,noreferrer");
    return;
  }
  raiseHandOff(action.href);
  navigate(action.href);
}
