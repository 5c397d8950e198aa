// The dock along the bottom and the sidebar on the left: the pinned apps or
// every app, with badges, menus, hiding and drag-to-reorder.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { PageLink } from "../../shared/page-link";
import { navigate } from "../../shared/router";
import { dockAppMenuEntries, dockMenuEntries, type DockMenuId } from "../frame-menu";
import {
  currentApp,
  DOCK_EDGE_PX,
  DOCK_HIDE_DELAY_MS,
  dockEntries,
  dockSpace,
  groupApps,
  LAUNCHER_TEXTS,
  SIDEBAR_HIDE_DELAY_MS,
  type App,
} from "../launcher-apps";
import { dropPin } from "../launcher-prefs";
import { appMenuEntries } from "../menu-items";
import { AppIcon, BadgeMark, Logo } from "./icons";
import { useContextMenu } from "./menus";
import { useLauncherPrefs } from "./prefs-hook";
import { useOs } from "./workspace-state";

// Shows a hidden panel while the pointer is over it and hides it `delay` ms
// after the pointer left.
function useAutoHide(hidden: boolean, delay: number, hold: boolean) {
  const [shown, setShown] = useState(false);
  const timer = useRef<number | null>(null);
  const cancel = () => {
    if (timer.current !== null) window.clearTimeout(timer.current);
    timer.current = null;
  };
  const enter = () => {
    cancel();
    setShown(true);
  };
  const leave = () => {
    cancel();
    timer.current = window.setTimeout(() => setShown(false), delay);
  };
  useEffect(() => cancel, []);
  return { visible: !hidden || shown || hold, enter, leave };
}

const DRAG_START_PX = 5;

export function Dock({ path }: { path: string }) {
  const [prefs, store] = useLauncherPrefs();
  const { apps, badges, launcher, setLauncher } = useOs();
  const menu = useContextMenu();
  const [drag, setDrag] = useState<{ href: string; x: number; y: number; moving: boolean } | null>(null);
  const { visible, enter, leave } = useAutoHide(prefs.hideDock, DOCK_HIDE_DELAY_MS, drag?.moving ?? false);
  // The click that ends a drag opens nothing.
  const dragEnded = useRef(0);
  const entries = dockEntries(apps, prefs.pins);
  const current = currentApp(apps, path);

  useEffect(() => {
    document.documentElement.style.setProperty("--dock-space", dockSpace(visible ? "showing" : "hidden"));
  }, [visible]);
  useEffect(() => () => document.documentElement.style.setProperty("--dock-space", dockSpace("gone")), []);

  // Dragging follows the pointer over the whole window; the drop lands on the
  // app under the pointer, or at the end on the dock's free space.
  useEffect(() => {
    if (!drag) return;
    const move = (ev: PointerEvent) => {
      if (!drag.moving && Math.hypot(ev.clientX - drag.x, ev.clientY - drag.y) >= DRAG_START_PX) {
        setDrag({ ...drag, moving: true });
      }
    };
    const up = (ev: PointerEvent) => {
      setDrag(null);
      if (!drag.moving) return;
      dragEnded.current = Date.now();
      const under = document.elementFromPoint?.(ev.clientX, ev.clientY) ?? (ev.target instanceof Element ? ev.target : null);
      if (!under?.closest("[data-dock]")) return;
      const target = under.closest<HTMLElement>("[data-dock-pin]")?.dataset.dockPin ?? null;
      const pins = dropPin(prefs.pins, drag.href, target);
      if (pins.join("\n") !== prefs.pins.join("\n")) store.reorder(pins);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
    return () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
    };
  }, [drag, prefs.pins, store]);

  const dockMenuAct = (id: DockMenuId) => {
    if (id === "toggle-hidden") store.setHideDock(!prefs.hideDock);
    else if (id === "use-sidebar") store.setNav("sidebar");
  };
  const openDockMenu = (ev: React.MouseEvent) => {
    ev.preventDefault();
    ev.stopPropagation();
    menu.open(ev, dockMenuEntries(prefs.hideDock, dockMenuAct), LAUNCHER_TEXTS.dockMenuTitle);
  };

  const appMenu = (ev: React.MouseEvent, app: App, index: number, count: number) => {
    ev.preventDefault();
    ev.stopPropagation();
    const act = (id: DockMenuId) => {
      if (id === "open") navigate(app.href);
      else if (id === "pin") store.pin(app.href);
      else if (id === "unpin") store.unpin(app.href);
      else if (id === "move-left") store.move(app.href, -1);
      else if (id === "move-right") store.move(app.href, 1);
      else if (id === "use-sidebar") store.setNav("sidebar");
    };
    menu.open(ev, dockAppMenuEntries({ pinned: true, first: index === 0, last: index === count - 1 }, act), app.name);
  };

  const startDrag = (ev: ReactPointerEvent, href: string) => {
    if (ev.button !== 0) return;
    setDrag({ href, x: ev.clientX, y: ev.clientY, moving: false });
  };

  return (
    <>
      {prefs.hideDock ? (
        <div className="vek-dock-edge" style={{ height: DOCK_EDGE_PX }} onPointerEnter={enter} onMouseEnter={enter} />
      ) : null}
      <nav
        className={visible ? "vek-dock" : "vek-dock is-hidden"}
        aria-label={LAUNCHER_TEXTS.dockMenuTitle}
        data-dock=""
        onPointerEnter={enter}
        onMouseEnter={enter}
        onMouseLeave={leave}
        onContextMenu={openDockMenu}
      >
        <DockButton
          label={LAUNCHER_TEXTS.home}
          hint={LAUNCHER_TEXTS.homeHint}
          current={path === "/light"}
          onClick={() => navigate("/light")}
          onContextMenu={openDockMenu}
        >
          <AppIcon icon="home" name={LAUNCHER_TEXTS.home} tint={["#1b6d64", "#0e4a44"]} />
        </DockButton>
        <DockButton
          label={LAUNCHER_TEXTS.allApps}
          hint={LAUNCHER_TEXTS.allAppsHint}
          current={launcher}
          onClick={() => setLauncher(true)}
          onContextMenu={openDockMenu}
        >
          <span className="vek-app-icon vek-all-apps" aria-hidden="true">
            ⠿
          </span>
        </DockButton>
        <span className="vek-dock-divider" aria-hidden="true" />
        {entries.map(({ app, hint }, i) => (
          <DockButton
            key={app.href}
            label={app.name}
            hint={hint}
            pin={app.href}
            current={current?.href === app.href}
            dragging={drag?.moving === true && drag.href === app.href}
            onClick={() => {
              if (Date.now() - dragEnded.current > 300) navigate(app.href);
            }}
            onContextMenu={(ev) => appMenu(ev, app, i, entries.length)}
            onPointerDown={(ev) => startDrag(ev, app.href)}
          >
            <AppIcon icon={app.icon} name={app.name} tint={app.tint} />
            <BadgeMark badge={badges[app.href]} />
          </DockButton>
        ))}
        <span className="vek-dock-free" />
      </nav>
    </>
  );
}

interface DockButtonProps {
  label: string;
  hint: string | null;
  current: boolean;
  pin?: string;
  dragging?: boolean;
  onClick: () => void;
  onContextMenu: (ev: React.MouseEvent) => void;
  onPointerDown?: (ev: ReactPointerEvent) => void;
  children?: React.ReactNode;
}

function DockButton({ label, hint, current, pin, dragging, onClick, onContextMenu, onPointerDown, children }: DockButtonProps) {
  // A drag ends in a click on the dropped-on button; that click opens nothing.
  return (
    <button
      type="button"
      className={["vek-dock-button", current ? "is-current" : "", dragging ? "is-dragging" : ""].join(" ")}
      aria-label={label}
      aria-current={current ? "page" : undefined}
      data-dock-pin={pin}
      onClick={onClick}
      onContextMenu={onContextMenu}
      onPointerDown={onPointerDown}
      onDragStart={(ev) => ev.preventDefault()}
    >
      {children}
      <span className="vek-tooltip" role="tooltip">
        {hint ? `${label} · ${hint}` : label}
      </span>
      {current ? <span className="vek-current-dot" aria-hidden="true" /> : null}
    </button>
  );
}

export function Sidebar({ path }: { path: string }) {
  const [prefs, store] = useLauncherPrefs();
  const { apps, badges } = useOs();
  const menu = useContextMenu();
  const { visible, enter, leave } = useAutoHide(prefs.hideSidebar, SIDEBAR_HIDE_DELAY_MS, false);
  const current = currentApp(apps, path);

  const appMenu = (ev: React.MouseEvent, app: App) => {
    ev.preventDefault();
    ev.stopPropagation();
    const pinned = store.isPinned(app.href);
    menu.open(
      ev,
      appMenuEntries({
        pinned,
        open: () => navigate(app.href),
        pin: () => store.pin(app.href),
        unpin: () => store.unpin(app.href),
      }),
      app.name,
    );
  };

  return (
    <>
      {prefs.hideSidebar ? <div className="vek-sidebar-edge" onMouseEnter={enter} /> : null}
      <nav
        className={visible ? "vek-sidebar" : "vek-sidebar is-hidden"}
        aria-label="Apps"
        onMouseEnter={enter}
        onMouseLeave={leave}
      >
        <PageLink className="vek-brand" href="/light">
          <Logo />
          <span className="vek-brand-name">{LAUNCHER_TEXTS.sidebarBrand}</span>
          <span className="vek-brand-maker">{LAUNCHER_TEXTS.sidebarMaker}</span>
        </PageLink>
        {groupApps(apps).map((g) => (
          <section key={g.group} className="vek-sidebar-group">
            <h2>{g.group}</h2>
            {g.apps.map((app) => (
              <button
                key={app.href}
                type="button"
                className={current?.href === app.href ? "vek-sidebar-item is-current" : "vek-sidebar-item"}
                aria-current={current?.href === app.href ? "page" : undefined}
                onClick={() => navigate(app.href)}
                onContextMenu={(ev) => appMenu(ev, app)}
              >
                <AppIcon icon={app.icon} name={app.name} tint={app.tint} size={22} />
                <span>{app.name}</span>
                <BadgeMark badge={badges[app.href]} />
              </button>
            ))}
          </section>
        ))}
      </nav>
    </>
  );
}
