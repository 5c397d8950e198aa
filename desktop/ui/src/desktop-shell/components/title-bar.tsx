// The title bar: navigation, the business switcher, the page's own buttons,
// the sync badge, the bell, the user menu and the window buttons.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { adoptCacheOwner } from "../../api/cache";
import { getWebToken } from "../../api/web-token";
import { AppWindow } from "../../platform/window";
import { formatDateTime, initials, relativeTime } from "../../shared/formats";
import { PageLink } from "../../shared/page-link";
import { navigate } from "../../shared/router";
import { useSession } from "../../shared/session";
import { bridge, errorText } from "../../start/bridge";
import type { SessionView } from "../../start/native-types";
import { installWebSession } from "../../start/install-web-session";
import { signOutWebPages } from "../../shared/auth-session";
import { badgeCountText, bellItems } from "../app-badges";
import {
  businessRowDetail,
  businessSwitcherLabel,
  panelToggleLabel,
  signOutWarning,
  SWITCHER_TEXTS,
  TITLE_BAR_TEXTS as T,
  titleBarShowsHome,
  userMark,
  userMenuRoleLine,
  USER_MENU_TEXTS,
} from "../frame-texts";
import { currentApp, LAUNCHER_TEXTS } from "../launcher-apps";
import { START_MENU_TEXTS } from "../palette";
import { chooseBusiness, endSession } from "../session-flows";
import { syncBadge } from "../sync-badge";
import { AppIcon, dragWindow, LineIcon, Logo } from "./icons";
import { openOnWeb } from "./page-loader";
import { useLauncherPrefs } from "./prefs-hook";
import { useFeatures, useOs } from "./workspace-state";

// A pop-over that closes on a press outside it or on Escape.
function usePopover(open: boolean, close: () => void) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (ev: Event) => {
      if (ref.current && ev.target instanceof Node && !ref.current.contains(ev.target)) close();
    };
    const key = (ev: KeyboardEvent) => {
      if (ev.key === "Escape") close();
    };
    window.addEventListener("pointerdown", outside, true);
    window.addEventListener("keydown", key);
    return () => {
      window.removeEventListener("pointerdown", outside, true);
      window.removeEventListener("keydown", key);
    };
  }, [open, close]);
  return ref;
}

interface BusinessRow {
  id: string;
  name: string;
  base_currency: string | null;
  membership_role: string | null;
}

function asBusinesses(rows: unknown): BusinessRow[] {
  if (!Array.isArray(rows)) return [];
  const out: BusinessRow[] = [];
  for (const r of rows) {
    if (r === null || typeof r !== "object") continue;
    const o = r as Record<string, unknown>;
    if (typeof o.id !== "string") continue;
    out.push({
      id: o.id,
      name: typeof o.name === "string" ? o.name : o.id,
      base_currency: typeof o.base_currency === "string" ? o.base_currency : null,
      membership_role: typeof o.membership_role === "string" ? o.membership_role : null,
    });
  }
  return out;
}

export function BusinessSwitcher() {
  const { session, set } = useSession();
  const { scannerLink } = useFeatures();
  const [open, setOpen] = useState(false);
  const [list, setList] = useState<BusinessRow[] | null>(null);
  const [switching, setSwitching] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const close = () => setOpen(false);
  const ref = usePopover(open, close);
  const business = session?.business ?? null;
  const label = businessSwitcherLabel(business, initials);

  const toggle = () => {
    if (open) {
      close();
      return;
    }
    setOpen(true);
    setList(null);
    setError(null);
    bridge.businesses().then(
      (rows) => setList(asBusinesses(rows)),
      (e: unknown) => {
        setList([]);
        setError(errorText(e));
      },
    );
  };

  const choose = async (id: string) => {
    setSwitching(id);
    setError(null);
    const result = await chooseBusiness<SessionView>(id, business?.id ?? null, {
      pauseLink: () => scannerLink?.pause(),
      resumeLink: () => scannerLink?.resume(),
      switchBusiness: (businessId) => bridge.switchBusiness({ businessId }),
      adoptCacheOwner: (view) => {
        if (view.user?.id) adoptCacheOwner(getWebToken(), view.user.id, view.business?.id ?? null);
      },
      setSession: set,
      close,
      fire: (event) => window.dispatchEvent(new Event(event)),
    });
    setSwitching(null);
    if (!result.ok) setError(errorText(result.error));
  };

  return (
    <div className="vek-popover-anchor" ref={ref}>
      <button type="button" className="vek-switcher" aria-expanded={open} onClick={toggle}>
        {label.mark ? (
          <span className="vek-switcher-mark" aria-hidden="true">
            {label.mark}
          </span>
        ) : null}
        <span className="vek-switcher-name">{label.name}</span>
      </button>
      {open ? (
        <div className="vek-popover" role="dialog" aria-label={SWITCHER_TEXTS.heading}>
          <h2 className="vek-popover-title">{SWITCHER_TEXTS.heading}</h2>
          {list === null ? <p className="vek-muted">{SWITCHER_TEXTS.loading}</p> : null}
          <ul className="vek-list">
            {(list ?? []).map((b) => (
              <li key={b.id}>
                <button type="button" className="vek-list-row" onClick={() => void choose(b.id)} disabled={switching !== null}>
                  <span className="vek-list-name">{b.name}</span>
                  <span className="vek-muted">{businessRowDetail(b)}</span>
                  {b.id === business?.id ? <span className="vek-tag">{SWITCHER_TEXTS.active}</span> : null}
                  {b.id === switching ? <span className="vek-tag">{SWITCHER_TEXTS.switching}</span> : null}
                </button>
              </li>
            ))}
          </ul>
          {error ? (
            <p className="vek-error" role="alert">
              {error}
            </p>
          ) : null}
          <p className="vek-note">{SWITCHER_TEXTS.footnote}</p>
        </div>
      ) : null}
    </div>
  );
}

export function UserMenu() {
  const { session, refresh } = useSession();
  const { scannerLink } = useFeatures();
  const [open, setOpen] = useState(false);
  const [warning, setWarning] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const close = () => {
    setOpen(false);
    setWarning(null);
  };
  const ref = usePopover(open, close);
  if (!session) return null;
  const user = session.user;
  const name = user?.display_name?.trim() || user?.email || "You";

  const signOut = async () => {
    setError(null);
    const result = await endSession(session.server_url, {
      pauseLink: () => scannerLink?.pause(),
      resumeLink: () => scannerLink?.resume(),
      signOut: bridge.signOut,
      applyWebSession: (ws) => {
        signOutWebPages();
        installWebSession(ws.server_url, ws.token);
      },
      refresh,
    });
    if (result.ok) navigate("/");
    else setError(errorText(result.error));
  };

  const askSignOut = () => {
    const text = signOutWarning(session.queue.queued);
    if (text && warning === null) setWarning(text);
    else void signOut();
  };

  const go = (path: string) => {
    close();
    navigate(path);
  };

  return (
    <div className="vek-popover-anchor" ref={ref}>
      <button
        type="button"
        className="vek-user-mark"
        aria-label={name}
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
      >
        {userMark(user, initials)}
      </button>
      {open ? (
        <div className="vek-popover vek-popover-right" role="dialog" aria-label={name}>
          <p className="vek-list-name">{name}</p>
          <p className="vek-muted">{userMenuRoleLine(session.business?.membership_role, session.server_url)}</p>
          <div className="vek-menu-list">
            <button type="button" className="vek-menu-item" onClick={() => go("/light/settings")}>
              {USER_MENU_TEXTS.businessSettings}
            </button>
            <button type="button" className="vek-menu-item" onClick={() => go("/device")}>
              {USER_MENU_TEXTS.desktopSettings}
            </button>
            <button
              type="button"
              className="vek-menu-item"
              onClick={() => {
                close();
                openOnWeb("/light");
              }}
            >
              {USER_MENU_TEXTS.openOnWeb}
            </button>
            {warning ? (
              <div className="vek-warning" role="alert">
                <p>{warning}</p>
                <button type="button" className="vek-button vek-danger" onClick={() => void signOut()}>
                  {USER_MENU_TEXTS.signOutAnyway}
                </button>
              </div>
            ) : (
              <button type="button" className="vek-menu-item is-danger" onClick={askSignOut}>
                {USER_MENU_TEXTS.signOut}
              </button>
            )}
            {error ? (
              <p className="vek-error" role="alert">
                {error}
              </p>
            ) : null}
          </div>
        </div>
      ) : null}
    </div>
  );
}

export function SyncBadgeButton() {
  const { session } = useSession();
  const { openSyncSheet } = useFeatures();
  if (!session) return null;
  const badge = syncBadge(session, (t) => relativeTime(t));
  const className = `vek-sync vek-sync-${badge.tone}`;
  const content = (
    <>
      <span className="vek-sync-dot" aria-hidden="true" />
      <span>{badge.title}</span>
    </>
  );
  // Without the sync sheet the badge only reports.
  if (!openSyncSheet) {
    return (
      <span className={className} role="status" title={badge.detail} data-tone={badge.tone}>
        {content}
      </span>
    );
  }
  return (
    <button type="button" className={className} title={badge.detail} data-tone={badge.tone} onClick={openSyncSheet}>
      {content}
    </button>
  );
}

export function Bell() {
  const { notifications, refreshNotifications } = useOs();
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  const ref = usePopover(open, close);
  const unread = notifications.filter((n) => !n.read_at).length;
  const count = badgeCountText(unread);
  const items = bellItems(notifications);
  return (
    <div className="vek-popover-anchor" ref={ref}>
      <button
        type="button"
        className="vek-icon-button"
        aria-label={LAUNCHER_TEXTS.bellTitle}
        aria-expanded={open}
        onClick={() => {
          setOpen(!open);
          refreshNotifications();
        }}
      >
        <LineIcon name="bell" />
        {count ? (
          <span className="vek-badge vek-badge-red" title={LAUNCHER_TEXTS.bellTooltip}>
            {count}
          </span>
        ) : null}
      </button>
      {open ? (
        <div className="vek-popover vek-popover-right" role="dialog" aria-label={LAUNCHER_TEXTS.bellTitle}>
          <h2 className="vek-popover-title">{LAUNCHER_TEXTS.bellTitle}</h2>
          {items.length === 0 ? <p className="vek-muted">{LAUNCHER_TEXTS.bellEmpty}</p> : null}
          <ul className="vek-list">
            {items.map((n, i) => (
              <li key={n.id ?? i} className="vek-note-row">
                <strong>{n.title}</strong>
                {n.body ? <span>{n.body}</span> : null}
                <span className="vek-muted">{formatDateTime(n.created_at)}</span>
              </li>
            ))}
          </ul>
          <PageLink className="vek-link-button" href={LAUNCHER_TEXTS.bellSeeAllHref} onClick={close}>
            {LAUNCHER_TEXTS.bellSeeAll}
          </PageLink>
        </div>
      ) : null}
    </div>
  );
}

function BarButton({ label, onClick, children }: { label: string; onClick: () => void; children?: ReactNode }) {
  return (
    <button type="button" className="vek-bar-button" aria-label={label} title={label} onClick={onClick}>
      {children ?? label}
    </button>
  );
}

export function TitleBar({ path }: { path: string }) {
  const [prefs, store] = useLauncherPrefs();
  const os = useOs();
  const features = useFeatures();
  const app = currentApp(os.apps, path);
  const win = () => AppWindow.current();
  const ignore = () => {};

  return (
    <header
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
