// The window frame around the route: layout, router rewrite, link clicks,
// keyboard shortcuts, the right-click menu and kiosk start.
import { useEffect, useRef, type ReactNode } from "react";
import { pageActions } from "../../shared/page-actions";
import { runPageAction } from "../../shared/page-actions";
import { subscribe } from "../../platform/ipc";
import { openUrl } from "../../platform/shell";
import { onScreenshotTour } from "../../start/bridge";
import { applyKioskAtStart } from "../../device-settings/till-mode-section";
import { navigate, setRouteRewrite } from "../../shared/router";
import { frameMenuEntries, type FrameMenuId } from "../frame-menu";
import { frameMenuTitle, linkMenuTitle } from "../frame-texts";
import { frameKey, type FrameAction } from "../keyboard";
import { currentApp, dockEntries } from "../launcher-apps";
import { isPlainLeftClick, linkClickAction, oldPathMapping } from "../link-mapping";
import type { MenuEntry } from "../menu-items";
import { targetForKey } from "../palette";
import { rewriteRoute } from "../router-rewrite";
import { Dock, Sidebar } from "./dock";
import { keepsSystemMenu, useContextMenu, usePageMenuHost } from "./menus";
import { openOnWeb } from "./page-loader";
import { useLauncherPrefs } from "./prefs-hook";
import { runShellAction } from "./shell-actions";
import { TitleBar } from "./title-bar";
import { useFeatures, useOs } from "./workspace-state";
import { useLatest } from "../../shared/use-latest";

// The frame's rewrite: desktop paths stay in the window, the rest opens on the web.
export function frameRewrite(target: string): string | null {
  const r = rewriteRoute(target);
  if (r.kind === "browser") {
    openOnWeb(r.path);
    return null;
  }
  return r.to;
}

function isEditable(el: Element | null): boolean {
  if (!el) return false;
  if (el instanceof HTMLInputElement) {
    return !["button", "checkbox", "radio", "submit", "reset", "range", "color", "file", "image"].includes(el.type);
  }
  if (el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement) return true;
  return el instanceof HTMLElement && el.isContentEditable;
}

function emptyTillScan(el: Element | null): boolean {
  return el instanceof HTMLInputElement && el.hasAttribute("data-till-scan") && el.value === "";
}

export function DesktopFrame({ path, children }: { path: string; children?: ReactNode }) {
  const [prefs, store] = useLauncherPrefs();
  const os = useOs();
  const features = useFeatures();
  const menu = useContextMenu();
  const pageMenu = usePageMenuHost();
  const goPending = useRef<number | null>(null);

  // Handlers read the latest state through a ref so the listeners stay put.
  const latest = useLatest({ prefs, store, os, features, path, menu, pageMenu });

  useEffect(() => setRouteRewrite(frameRewrite), []);

  // Kiosk: full screen, and the till instead of the home page.
  useEffect(() => {
    const to = applyKioskAtStart(window.location.pathname);
    if (to) navigate(to, { replace: true });
  }, []);

  // Keys: decided in the capture phase; a key the frame acts on is marked so
  // the till and the pages leave it alone.
  useEffect(() => {
    const run = (a: FrameAction): boolean => {
      const { prefs, store, os, features } = latest.current;
      switch (a.kind) {
        case "pin": {
          const entry = dockEntries(os.apps, prefs.pins)[a.place - 1];
          if (entry) navigate(entry.app.href);
          return true;
        }
        case "go-pending":
          return true;
        case "go": {
          const app = os.apps.find((x) => x.key === a.key);
          if (app) navigate(app.href);
          return true;
        }
        default:
          return runShellAction(a.kind === "toggle-nav" ? "switch-nav" : a.kind, { os, store, features });
      }
    };
    const onKey = (ev: KeyboardEvent) => {
      const { os } = latest.current;
      if (ev.defaultPrevented) return;
      // The open "Start something" menu takes its own keys.
      if (os.newMenu && (ev.key === "Escape" || targetForKey(ev.key, ev))) return;
      const target = ev.target instanceof Element ? ev.target : null;
      const out = frameKey(ev, {
        locked: os.locked,
        editable: isEditable(target),
        emptyTillScan: emptyTillScan(target),
        paletteOpen: os.palette,
        now: Date.now(),
        goPendingSince: goPending.current,
        appKeys: new Set(os.apps.flatMap((x) => (x.key ? [x.key] : []))),
      });
      goPending.current = out.goPendingSince;
      if (out.action && run(out.action)) ev.preventDefault();
    };
    const onNewMenu = () => {
      const { os } = latest.current;
      os.setNewMenu(!os.newMenu);
    };
    const openPalette = () => latest.current.os.setPalette(true);
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("vek:new-menu", onNewMenu);
    window.addEventListener("vek:open-palette", openPalette);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("vek:new-menu", onNewMenu);
      window.removeEventListener("vek:open-palette", openPalette);
    };
  }, [latest]);

  // The assistant and the screenshot tour, asked for by pages or by the native side.
  useEffect(() => {
    const assistant = () => latest.current.features.openAssistant?.();
    const tour = () => latest.current.features.screenshotTour?.(null);
    window.addEventListener("vek:wendari-open", assistant);
    window.addEventListener("vek:run-screenshot-tour", tour);
    const stopGlobal = subscribe("vek:global-wendari", assistant);
    const stopTour = onScreenshotTour((request) => latest.current.features.screenshotTour?.(request));
    return () => {
      window.removeEventListener("vek:wendari-open", assistant);
      window.removeEventListener("vek:run-screenshot-tour", tour);
      stopGlobal();
      stopTour();
    };
  }, [latest]);

  // Link clicks anywhere in the window.
  useEffect(() => {
    const onClick = (ev: MouseEvent) => {
      if (!isPlainLeftClick(ev)) return;
      const a = ev.target instanceof Element ? ev.target.closest("a[href]") : null;
      if (!(a instanceof HTMLAnchorElement) || a.hasAttribute("download")) return;
      const action = linkClickAction({ href: a.href, page: window.location.href, target: a.getAttribute("target") ?? "" });
      if (action.kind === "leave") return;
      ev.preventDefault();
      if (action.kind === "system") void openUrl(action.url).catch(() => {});
      else if (action.kind === "browser") openOnWeb(action.path);
      else navigate(action.to);
    };
    document.addEventListener("click", onClick);
    return () => document.removeEventListener("click", onClick);
  }, []);

  // The frame's right-click menu, and the menu of a link.
  const onContextMenu = (ev: React.MouseEvent) => {
    if (ev.defaultPrevented || keepsSystemMenu(ev)) return;
    const el = ev.target instanceof Element ? ev.target : null;
    if (el?.closest("button, [data-dock], [data-open-menu]")) {
      ev.preventDefault();
      return;
    }
    const { prefs, store, os, features, path } = latest.current;
    const a = el?.closest("a[href]");
    if (a instanceof HTMLAnchorElement) {
      ev.preventDefault();
      const url = new URL(a.href, window.location.href);
      const own = new URL(window.location.href);
      if (url.protocol !== own.protocol || url.host !== own.host) return;
      const to = oldPathMapping(url.pathname, url.search) ?? url.pathname + url.search + url.hash;
      const app = currentApp(os.apps, to.split(/[?#]/)[0] ?? to);
      const items: MenuEntry[] = [{ kind: "item", label: "Open", onSelect: () => navigate(to) }];
      if (app && app.href !== "/light") {
        items.push(
          store.isPinned(app.href)
            ? { kind: "item", label: "Unpin from the dock", onSelect: () => store.unpin(app.href) }
            : { kind: "item", label: "Pin to the dock", onSelect: () => store.pin(app.href) },
        );
      }
      items.push({ kind: "item", label: "Open on the web", onSelect: () => openOnWeb(url.pathname + url.search) });
      menu.open(ev, items, linkMenuTitle(app?.name ?? null, a.textContent ?? ""));
      return;
    }
    ev.preventDefault();
    const app = currentApp(os.apps, path);
    const selection = window.getSelection()?.toString() ?? "";
    // A screenshot waits for the menu to go.
    const act = (id: FrameMenuId) => void runShellAction(id, { os, store, features, app, selection }, id === "screenshot" ? 80 : 0);
    const own = frameMenuEntries(
      { hasSelection: selection.trim() !== "", app, pinned: app ? store.isPinned(app.href) : false, nav: prefs.nav },
      act,
    ).filter((e) => {
      // Entries whose screen is not in this workspace are left out.
      if (e.kind !== "item") return true;
      if (e.label === "Sync now") return !!features.openSyncSheet;
      if (e.label === "Take screenshot") return !!features.screenshot;
      if (e.label === "Lock the screen") return !!features.lock;
      return true;
    });
    // The page's own menu first; without one, the page's title-bar actions.
    const page = latest.current.pageMenu();
    const first: MenuEntry[] = page
      ? [...page.items]
      : pageActions.list().map((a) => ({
          kind: "item",
          label: a.label,
          disabled: a.disabled,
          onSelect: () => runPageAction(a),
        }));
    const items: MenuEntry[] = first.length > 0 ? [...first, { kind: "separator" }, ...own] : own;
    menu.open(ev, items, frameMenuTitle(app?.name ?? null));
  };

  const sidebar = prefs.nav === "sidebar";
  return (
    <div
      className={sidebar ? "vek-frame has-sidebar" : "vek-frame has-dock"}
      onContextMenu={onContextMenu}
      data-hidden-panel={sidebar ? prefs.hideSidebar : prefs.hideDock}
    >
      {sidebar ? <Sidebar path={path} /> : null}
      <div className="vek-frame-body">
        <TitleBar path={path} />
        <main className="vek-main" id="vek-main">
          {children}
        </main>
      </div>
      {sidebar ? null : <Dock path={path} />}
    </div>
  );
}

