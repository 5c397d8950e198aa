// Right-click menus: one open menu for the whole window, the pages' own menus
// (a stack, newest first), and copying text.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
  type MouseEvent as ReactMouseEvent,
  type PointerEvent as ReactPointerEvent,
  type ReactNode,
} from "react";
import { useLatest } from "./use-latest";
import { keyboardMenuPoint, LONG_PRESS_MS, LONG_PRESS_SLOP_PX, menuIsSheet, nextMenuIndex, placeMenu, tidyMenu, type MenuEntry } from "./menu-items";

export interface MenuPoint {
  clientX: number;
  clientY: number;
  currentTarget?: EventTarget | null;
}

export interface ContextMenuApi {
  open(ev: MenuPoint, items: readonly MenuEntry[], title?: string): void;
  close(): void;
}

interface OpenMenu {
  x: number;
  y: number;
  items: MenuEntry[];
  title: string | null;
}

interface PageMenu {
  id: number;
  items: readonly MenuEntry[];
  title: string | null;
}

interface MenuHost extends ContextMenuApi {
  pageMenus: () => PageMenu | null;
  register(menu: PageMenu): () => void;
}

const MenuContext = createContext<MenuHost | null>(null);

// The provider's opener, for handlers made outside components.
let activeHost: MenuHost | null = null;

// The point a menu opens at: the pointer, or near the element for a menu opened
// from the keyboard (pointer at 0,0).
function pointOf(ev: MenuPoint): { x: number; y: number } {
  if (ev.clientX === 0 && ev.clientY === 0 && ev.currentTarget instanceof Element) {
    return keyboardMenuPoint(ev.currentTarget.getBoundingClientRect());
  }
  return { x: ev.clientX, y: ev.clientY };
}

export function MenuProvider({ children }: { children?: ReactNode }) {
  const [menu, setMenu] = useState<OpenMenu | null>(null);
  const stack = useRef<PageMenu[]>([]);

  const open = useCallback((ev: MenuPoint, items: readonly MenuEntry[], title?: string) => {
    const tidy = tidyMenu(items);
    if (tidy.length === 0) {
      setMenu(null);
      return;
    }
    const { x, y } = pointOf(ev);
    setMenu({ x, y, items: tidy, title: title ?? null });
  }, []);
  const close = useCallback(() => setMenu(null), []);
  const register = useCallback((m: PageMenu) => {
    stack.current = [...stack.current, m];
    return () => {
      stack.current = stack.current.filter((x) => x.id !== m.id);
    };
  }, []);
  const pageMenus = useCallback(() => stack.current[stack.current.length - 1] ?? null, []);

  const host = useMemo<MenuHost>(() => ({ open, close, register, pageMenus }), [open, close, register, pageMenus]);
  useLayoutEffect(() => {
    activeHost = host;
    return () => {
      if (activeHost === host) activeHost = null;
    };
  }, [host]);

  return (
    <MenuContext.Provider value={host}>
      {children}
      {menu ? <ContextMenu menu={menu} onClose={close} /> : null}
    </MenuContext.Provider>
  );
}

export function useContextMenu(): ContextMenuApi {
  const host = useContext(MenuContext);
  if (!host) throw new Error("useContextMenu needs a MenuProvider");
  return { open: host.open, close: host.close };
}

// The most recently registered page menu, for the frame's own menu.
export function usePageMenuHost(): () => PageMenu | null {
  const host = useContext(MenuContext);
  return host ? host.pageMenus : () => null;
}

let nextPageMenuId = 1;

// Registers a page's own menu while the page is mounted; the frame's menu
// starts with it.
export function usePageMenu(items: readonly MenuEntry[], title?: string): void {
  const host = useContext(MenuContext);
  const latest = useLatest({ items, title: title ?? null });
  useEffect(() => {
    if (!host) return;
    const id = nextPageMenuId++;
    const entry: PageMenu = {
      id,
      get items() {
        return latest.current.items;
      },
      get title() {
        return latest.current.title;
      },
    };
    // Registered once per mount (the host is stable); the getters read the latest items.
    return host.register(entry);
  }, [host, latest]);
}

function isEditable(el: Element | null): boolean {
  if (!el) return false;
  if (el.closest("input, textarea, select, [contenteditable=''], [contenteditable='true']")) return true;
  return el instanceof HTMLElement && el.isContentEditable;
}

// The system menu stays for Shift, fields, `data-native-menu` and selected text.
export function keepsSystemMenu(ev: { shiftKey: boolean; target: EventTarget | null }): boolean {
  if (ev.shiftKey) return true;
  const el = ev.target instanceof Element ? ev.target : null;
  if (isEditable(el) || el?.closest("[data-native-menu]")) return true;
  const sel = window.getSelection();
  if (el && sel && !sel.isCollapsed && sel.rangeCount > 0 && sel.toString().trim() !== "") {
    if (sel.getRangeAt(0).intersectsNode(el)) return true;
  }
  return false;
}

// An element's right-click (and long-press) handlers opening `items`.
export function contextMenuProps(items: readonly MenuEntry[], title?: string) {
  let press: { x: number; y: number; timer: number } | null = null;
  const cancel = () => {
    if (press) window.clearTimeout(press.timer);
    press = null;
  };
  return {
    onContextMenu(ev: ReactMouseEvent) {
      if (keepsSystemMenu(ev)) return;
      ev.preventDefault();
      ev.stopPropagation();
      activeHost?.open(ev, items, title);
    },
    onPointerDown(ev: ReactPointerEvent) {
      if (ev.pointerType !== "touch") return;
      const point = { clientX: ev.clientX, clientY: ev.clientY };
      cancel();
      press = {
        x: ev.clientX,
        y: ev.clientY,
        timer: window.setTimeout(() => {
          press = null;
          activeHost?.open(point, items, title);
        }, LONG_PRESS_MS),
      };
    },
    onPointerMove(ev: ReactPointerEvent) {
      if (press && Math.hypot(ev.clientX - press.x, ev.clientY - press.y) > LONG_PRESS_SLOP_PX) cancel();
    },
    onPointerUp: cancel,
    onPointerCancel: cancel,
  };
}

// Opens `items` from a button (a click, or Enter on it): the menu a right-click opens.
export function openMenuAt(ev: MenuPoint, items: readonly MenuEntry[], title?: string): void {
  activeHost?.open(ev, items, title);
}

export class CopyRefusedError extends Error {
  constructor() {
    super("The text could not be copied.");
    this.name = "CopyRefusedError";
  }
}

// The system clipboard, else a selected text area copied the old way;
// rejects when neither copied, so the caller shows its failure line.
export async function copyText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    return;
  } catch {
    // Refused or missing: fall through.
  }
  const area = document.createElement("textarea");
  area.value = text;
  area.setAttribute("readonly", "");
  area.style.position = "fixed";
  area.style.opacity = "0";
  document.body.appendChild(area);
  area.select();
  let copied = false;
  try {
    copied = document.execCommand("copy");
  } catch {
    copied = false;
  } finally {
    area.remove();
  }
  if (!copied) throw new CopyRefusedError();
}

function firstEnabled(items: readonly MenuEntry[]): number {
  return nextMenuIndex(items, -1, 1);
}

function ContextMenu({ menu, onClose }: { menu: OpenMenu; onClose: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  const [active, setActive] = useState(() => firstEnabled(menu.items));
  const [pos, setPos] = useState({ left: menu.x, top: menu.y });
  const sheet = menuIsSheet(window.matchMedia?.("(pointer: coarse)").matches ?? false, window.innerWidth);

  // Another menu starts at its first enabled entry.
  const [activeFor, setActiveFor] = useState(menu);
  if (activeFor !== menu) {
    setActiveFor(menu);
    setActive(firstEnabled(menu.items));
  }

  useLayoutEffect(() => {
    const el = ref.current;
    if (!el || sheet) return;
    const r = el.getBoundingClientRect();
    setPos(
      placeMenu({ x: menu.x, y: menu.y }, { width: r.width, height: r.height }, { width: window.innerWidth, height: window.innerHeight }),
    );
    el.focus();
  }, [menu, sheet]);

  // A long menu scrolls inside itself; the keys keep the chosen item in view.
  useEffect(() => {
    const item = ref.current?.querySelector(".vek-menu-item.is-active");
    if (item && "scrollIntoView" in item) item.scrollIntoView({ block: "nearest" });
  }, [active]);

  const choose = useCallback(
    (i: number) => {
      const e = menu.items[i];
      if (e?.kind !== "item" || e.disabled) return;
      onClose();
      e.onSelect();
    },
    [menu, onClose],
  );

  useEffect(() => {
    const outside = (ev: Event) => {
      if (ref.current && ev.target instanceof Node && ref.current.contains(ev.target)) return;
      onClose();
    };
    const key = (ev: KeyboardEvent) => {
      if (ev.key === "Escape") {
        ev.preventDefault();
        ev.stopPropagation();
        onClose();
      }
    };
    window.addEventListener("pointerdown", outside, true);
    window.addEventListener("keydown", key, true);
    window.addEventListener("blur", onClose);
    window.addEventListener("resize", onClose);
    // A scroll made before the menu opened (a click scrolling its button into
    // view) is delivered with the next frame: scrolls count from after it.
    const frame = requestAnimationFrame(() => window.addEventListener("scroll", outside, true));
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener("pointerdown", outside, true);
      window.removeEventListener("keydown", key, true);
      window.removeEventListener("blur", onClose);
      window.removeEventListener("resize", onClose);
      window.removeEventListener("scroll", outside, true);
    };
  }, [onClose]);

  const onKeyDown = (ev: ReactKeyboardEvent) => {
    if (ev.key === "ArrowDown" || ev.key === "ArrowUp") {
      ev.preventDefault();
      setActive((i) => {
        const next = nextMenuIndex(menu.items, i, ev.key === "ArrowDown" ? 1 : -1);
        return next < 0 ? i : next;
      });
    } else if (ev.key === "Enter" || ev.key === " ") {
      ev.preventDefault();
      choose(active);
    } else if (ev.key === "Tab") {
      ev.preventDefault();
    }
  };

  return (
    <div
      ref={ref}
      role="menu"
      aria-label={menu.title ?? undefined}
      tabIndex={-1}
      className={sheet ? "vek-menu vek-menu-sheet" : "vek-menu"}
      style={sheet ? undefined : { left: pos.left, top: pos.top }}
      onKeyDown={onKeyDown}
      onContextMenu={(ev) => ev.preventDefault()}
      data-open-menu=""
    >
      {menu.title ? <div className="vek-menu-title">{menu.title}</div> : null}
      {menu.items.map((e, i) => {
        if (e.kind === "separator") return <div key={i} role="separator" className="vek-menu-sep" />;
        if (e.kind === "heading") return <div key={i} className="vek-menu-heading">{e.label}</div>;
        return (
          <button
            key={i}
            type="button"
            role="menuitem"
            disabled={e.disabled}
            className={[
              "vek-menu-item",
              i === active ? "is-active" : "",
              e.danger ? "is-danger" : "",
            ].join(" ")}
            onMouseEnter={() => !e.disabled && setActive(i)}
            onClick={() => choose(i)}
          >
            <span className="vek-menu-label">{e.label}</span>
            {e.hint ? <span className="vek-menu-hint">{e.hint}</span> : null}
          </button>
        );
      })}
    </div>
  );
}
