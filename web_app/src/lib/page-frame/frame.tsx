// The thin frame of a business page: its actions sit in the title bar's slot,
// then the offline notice, the content and a footer.
import { useEffect, useLayoutEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { ActionIconMark } from "@ui/shared/action-icons";
import { pageActions, runPageAction, type PageAction } from "@ui/shared/page-actions";
import "./frame.css";
import "@web/lib/page-kit/kit.css";
import { useLatest } from "@ui/shared/use-latest";

export { runPageAction };

export const OFFLINE_PART_NOTICE =
  "You are offline and part of this page has not been kept on this device yet, so some of it may be missing or show as empty. Nothing is lost: it fills in as soon as the connection is back.";

export const ACTIONS_SLOT_ID = "vek-page-actions";

// Counts "vek:offline-miss" for the path shown; a new path starts again.
function useOfflineMisses(): boolean {
  const [seen, setSeen] = useState<{ path: string; count: number }>({ path: "", count: 0 });
  useEffect(() => {
    const onMiss = () => {
      const path = window.location.pathname;
      setSeen((s) => (s.path === path ? { path, count: s.count + 1 } : { path, count: 1 }));
    };
    window.addEventListener("vek:offline-miss", onMiss);
    return () => window.removeEventListener("vek:offline-miss", onMiss);
  }, []);
  return seen.count > 0 && seen.path === window.location.pathname;
}

function useActionsSlot(): HTMLElement | null {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  // The frame draws the slot in the same commit as the page, so it can only be found after it.
  // eslint-disable-next-line react-hooks/set-state-in-effect -- reads the DOM once mounted, before paint
  useLayoutEffect(() => setSlot(document.getElementById(ACTIONS_SLOT_ID)), []);
  return slot;
}

export function PageActionButton({ action }: { action: PageAction }) {
  const latest = useLatest(action);
  useEffect(() => pageActions.register(action.label, () => latest.current), [action.label, latest]);
  const className = `vek-page-action${action.primary ? " vek-page-action-primary" : ""}`;
  const title = action.title ?? action.label;
  const icon = action.icon ? <ActionIconMark name={action.icon} /> : null;
  if (action.href && !action.disabled) {
    return (
      <a
        className={className}
        href={action.href}
        title={title}
        aria-label={action.label}
        data-icon={action.icon}
        onClick={(e) => {
          e.preventDefault();
          runPageAction(latest.current);
        }}
      >
        {icon}
        {action.label}
      </a>
    );
  }
  return (
    <button
      type="button"
      className={className}
      title={title}
      aria-label={action.label}
      data-icon={action.icon}
      disabled={action.disabled}
      onClick={() => runPageAction(latest.current)}
    >
      {icon}
      {action.label}
    </button>
  );
}

export function PageActions({ actions }: { actions: readonly PageAction[] }) {
  return (
    <>
      {actions.map((a) => (
        <PageActionButton key={a.label} action={a} />
      ))}
    </>
  );
}

export interface PageFrameProps {
  actions?: readonly PageAction[];
  footer?: ReactNode;
  children?: ReactNode;
}

export function PageFrame({ actions = [], footer, children }: PageFrameProps) {
  const slot = useActionsSlot();
  const missed = useOfflineMisses();
  const buttons = actions.length > 0 ? <PageActions actions={actions} /> : null;
  return (
    <div className="vek-light-page">
      {buttons && slot ? createPortal(buttons, slot) : buttons ? <div className="vek-light-actions">{buttons}</div> : null}
      {missed ? (
        <p className="vek-light-offline" role="status">
          {OFFLINE_PART_NOTICE}
        </p>
      ) : null}
      {children}
      {footer ? <footer className="vek-light-footer">{footer}</footer> : null}
    </div>
  );
}

export interface PageHeaderProps extends PageFrameProps {
  title?: string;
  subtitle?: ReactNode;
  // Taken for the browser edition's header; nothing of them shows on the desktop.
  eyebrow?: ReactNode;
  businessName?: string | null;
  businessSubtitle?: ReactNode;
  stats?: ReactNode;
  token?: string | null;
}

export function PageHeader({ title, subtitle, actions, footer, children }: PageHeaderProps) {
  return (
    <PageFrame actions={actions} footer={footer}>
      <div className="vek-light-column">
        {title ? (
          <header className="vek-light-head">
            <h1>{title}</h1>
            {subtitle ? <p className="vek-light-sub">{subtitle}</p> : null}
          </header>
        ) : null}
        {children}
      </div>
    </PageFrame>
  );
}

// The registered actions as they stand now, for the workspace's menu.
export function usePageActionList(): PageAction[] {
  const list = useSyncExternalStore(
    (fn) => pageActions.subscribe(fn),
    () => snapshot(),
  );
  return list;
}

let cached: { version: number; list: PageAction[] } = { version: -1, list: [] };
let version = 0;
pageActions.subscribe(() => {
  version += 1;
});
function snapshot(): PageAction[] {
  if (cached.version !== version) cached = { version, list: pageActions.list() };
  return cached.list;
}
