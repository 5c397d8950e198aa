// The title bar: navigation, the business switcher, the page's own buttons,
// the sync badge, the bell, the user menu and the window buttons.
import { useLayoutEffect, useRef, type ReactNode, type RefObject } from "react";
import { AppWindow } from "../../platform/window";
import { navigate } from "../../shared/router";
import { panelToggleLabel, TITLE_BAR_TEXTS as T, titleBarShowsHome } from "../frame-texts";
import { currentApp } from "../launcher-apps";
import { START_MENU_TEXTS } from "../palette";
import { Bell, SyncBadgeButton } from "./bell";
import { BusinessSwitcher } from "./business-switcher";
import { AppIcon, dragWindow, LineIcon, Logo } from "./icons";
import { useLauncherPrefs } from "./prefs-hook";
import { UserMenu } from "./user-menu";
import { useFeatures, useOs } from "./workspace-state";

export { Bell, SyncBadgeButton } from "./bell";
export { BusinessSwitcher } from "./business-switcher";
export { UserMenu } from "./user-menu";

function BarButton({ label, onClick, children }: { label: string; onClick: () => void; children?: ReactNode }) {
  return (
    <button type="button" className="vek-bar-button" aria-label={label} title={label} onClick={onClick}>
      {children ?? label}
    </button>
  );
}

// A page with many actions must not push the window buttons out of the bar:
// when the bar overflows, the page's actions with an icon show only the icon
// (their name stays their accessible name and tooltip), and past that the bar
// clips them (the workspace's context menu still lists them).
function useCompactPageActions(bar: RefObject<HTMLElement | null>) {
  useLayoutEffect(() => {
    const header = bar.current;
    const slot = header?.querySelector<HTMLElement>("#" + T.pageActionsId);
    if (!header || !slot || typeof ResizeObserver === "undefined") return;
    const fit = () => {
      // First the other actions give up their names, then the primary one too.
      const over = () => slot.scrollWidth > slot.clientWidth || header.scrollWidth > header.clientWidth;
      slot.removeAttribute("data-compact");
      if (over()) slot.setAttribute("data-compact", "others");
      if (over()) slot.setAttribute("data-compact", "all");
    };
    fit();
    const resized = new ResizeObserver(fit);
    resized.observe(header);
    const changed = new MutationObserver(fit);
    changed.observe(slot, { childList: true, subtree: true, characterData: true });
    return () => {
      resized.disconnect();
      changed.disconnect();
    };
  }, [bar]);
}

export function TitleBar({ path }: { path: string }) {
  const bar = useRef<HTMLElement>(null);
  useCompactPageActions(bar);
  const [prefs, store] = useLauncherPrefs();
  const os = useOs();
  const features = useFeatures();
  const app = currentApp(os.apps, path);
  const win = () => AppWindow.current();
  const ignore = () => {};

  return (
    <header
      ref={bar}
      className="vek-titlebar"
      onMouseDown={dragWindow}
      onDoubleClick={(ev) => {
        // Only the bar itself, not its controls.
        const el = ev.target instanceof Element ? ev.target : null;
        if (!el?.closest("button, a, input, [role=dialog], #" + T.pageActionsId)) void win().toggleMaximize().catch(ignore);
      }}
    >
      {titleBarShowsHome(prefs) ? (
        <button type="button" className="vek-bar-logo" aria-label={T.home} title={T.home} onClick={() => navigate("/light")}>
          <Logo size={22} />
        </button>
      ) : null}
      <BarButton label={T.back} onClick={() => window.history.back()}>
        ←
      </BarButton>
      <BusinessSwitcher />
      {app ? (
        <span className="vek-current-app">
          <AppIcon icon={app.icon} name={app.name} tint={app.tint} size={20} />
          <span>{app.name}</span>
        </span>
      ) : null}
      <div id={T.pageActionsId} className="vek-page-actions" />
      <span className="vek-bar-fill" />
      <BarButton label={panelToggleLabel(prefs)} onClick={() => store.toggleHidden()}>
        <LineIcon name="panel" />
      </BarButton>
      {features.openAssistant ? (
        <button type="button" className="vek-bar-button" title={T.wendariTooltip} onClick={features.openAssistant}>
          {T.wendari}
        </button>
      ) : null}
      <button
        type="button"
        className="vek-bar-button"
        title={START_MENU_TEXTS.tooltip}
        aria-expanded={os.newMenu}
        onClick={() => os.setNewMenu(!os.newMenu)}
      >
        {START_MENU_TEXTS.button}
      </button>
      <button type="button" className="vek-bar-button vek-search" onClick={() => os.setPalette(true)}>
        <span>{T.search}</span>
        <kbd>{T.searchKeys}</kbd>
      </button>
      <SyncBadgeButton />
      <Bell />
      {features.screenshot ? (
        <BarButton label={T.screenshot} onClick={features.screenshot}>
          <LineIcon name="camera" />
        </BarButton>
      ) : null}
      {features.lock ? (
        <BarButton label={T.lock} onClick={features.lock}>
          <LineIcon name="lock" />
        </BarButton>
      ) : null}
      <UserMenu />
      <span className="vek-window-buttons">
        <BarButton label={T.minimise} onClick={() => void win().minimize().catch(ignore)}>
          –
        </BarButton>
        <BarButton label={T.maximise} onClick={() => void win().toggleMaximize().catch(ignore)}>
          □
        </BarButton>
        <BarButton label={T.close} onClick={() => void win().close().catch(ignore)}>
          ✕
        </BarButton>
      </span>
    </header>
  );
}
