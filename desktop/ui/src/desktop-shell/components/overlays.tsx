// The keyboard-first overlays: the app launcher, the command palette, the
// "Start something" menu and the shortcut list.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { raiseHandOff } from "../../shared/hand-off";
import { formatAmount } from "../../shared/formats";
import { navigate } from "../../shared/router";
import { useSessionData } from "../../shared/session";
import { bridge } from "../../start/bridge";
import { LAUNCHER_TEXTS, noAppText, searchApps, type App } from "../launcher-apps";
import { appMenuEntries } from "../menu-items";
import {
  moveHighlight,
  NEW_RECORD_TARGETS,
  noMatchText,
  PALETTE_PLACEHOLDER,
  paletteEntries,
  SHORTCUT_TEXTS,
  shortcutGroups,
  START_MENU_TEXTS,
  startsSection,
  targetForKey,
  targetNeedsHandOff,
  type PaletteEntry,
} from "../palette";
import { AppIcon, BadgeMark } from "./icons";
import { useContextMenu } from "./menus";
import { useLauncherPrefs } from "./prefs-hook";
import { runShellAction, shellActionAvailable } from "./shell-actions";
import { asCustomers, useFeatures, useOs, type WorkspaceFeatures } from "./workspace-state";
import { useLatest } from "../../shared/use-latest";

function Backdrop({ onClose, label, children }: { onClose: () => void; label: string; children?: ReactNode }) {
  return (
    <div
      className="vek-backdrop"
      onMouseDown={(ev) => {
        if (ev.target === ev.currentTarget) onClose();
      }}
    >
      <div className="vek-overlay" role="dialog" aria-modal="true" aria-label={label}>
        {children}
      </div>
    </div>
  );
}

// Goes to a new-record target: a target with a query is handed to its page
// first so the page opens the form.
export function goToTarget(target: string, features: WorkspaceFeatures): void {
  if (targetNeedsHandOff(target)) (features.raiseHandoff ?? raiseHandOff)(target);
  navigate(target);
}

export function Launcher() {
  const { apps, badges, setLauncher } = useOs();
  const [, store] = useLauncherPrefs();
  const menu = useContextMenu();
  const [query, setQuery] = useState("");
  const groups = searchApps(apps, query);
  const close = () => setLauncher(false);
  const open = (app: App) => {
    close();
    navigate(app.href);
  };
  const onKeyDown = (ev: ReactKeyboardEvent) => {
    if (ev.key === "Escape") {
      ev.preventDefault();
      close();
    } else if (ev.key === "Enter") {
      const first = groups[0]?.apps[0];
      if (first) open(first);
    }
  };
  return (
    <Backdrop onClose={close} label={LAUNCHER_TEXTS.allApps}>
      <div className="vek-launcher" onKeyDown={onKeyDown}>
        <input
          className="vek-launcher-search"
          type="search"
          autoFocus
          placeholder={LAUNCHER_TEXTS.search}
          aria-label={LAUNCHER_TEXTS.search}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
        {groups.length === 0 ? <p className="vek-muted">{noAppText(query)}</p> : null}
        {groups.map((g) => (
          <section key={g.group} className="vek-launcher-group">
            <h2>{g.group}</h2>
            <div className="vek-launcher-grid">
              {g.apps.map((app) => (
                <button
                  key={app.href}
                  type="button"
                  className="vek-tile"
                  onClick={() => open(app)}
                  onContextMenu={(ev) => {
                    ev.preventDefault();
                    ev.stopPropagation();
                    menu.open(
                      ev,
                      appMenuEntries({
                        pinned: store.isPinned(app.href),
                        open: () => open(app),
                        pin: () => store.pin(app.href),
                        unpin: () => store.unpin(app.href),
                      }),
                      app.name,
                    );
                  }}
                >
                  <span className="vek-tile-icon">
                    <AppIcon icon={app.icon} name={app.name} tint={app.tint} size={58} />
                    <BadgeMark badge={badges[app.href]} />
                  </span>
                  <span>{app.name}</span>
                </button>
              ))}
            </div>
          </section>
        ))}
        <p className="vek-note">{LAUNCHER_TEXTS.foot}</p>
      </div>
    </Backdrop>
  );
}

const loadCustomers = async () => asCustomers(await bridge.customers());

export function Palette() {
  const os = useOs();
  const features = useFeatures();
  const [prefs, store] = useLauncherPrefs();
  const [customers] = useSessionData(loadCustomers, []);
  const [input, setInput] = useState("");
  const [active, setActive] = useState(0);
  const listRef = useRef<HTMLUListElement>(null);
  const entries = useMemo(
    () =>
      paletteEntries({ input, apps: os.apps, products: os.products, customers, nav: prefs.nav, formatAmount }).filter(
        (e) => e.run.kind !== "action" || shellActionAvailable(e.run.id, features),
      ),
    [input, os.apps, os.products, customers, prefs.nav, features],
  );
  const close = () => os.setPalette(false);

  useEffect(() => {
    listRef.current?.querySelector(`[data-index="${active}"]`)?.scrollIntoView?.({ block: "nearest" });
  }, [active]);

  const run = (e: PaletteEntry) => {
    // The palette is gone before the entry acts.
    flushSync(close);
    const r = e.run;
    if (r.kind === "wendari-ask") {
      window.dispatchEvent(new CustomEvent("vek:wendari-ask", { detail: { message: r.message } }));
    } else if (r.kind === "go") {
      goToTarget(r.to, features);
    } else {
      // A screenshot waits for the palette to be off the screen.
      const wait = r.id === "screenshot" || r.id === "screenshot-tour" ? 120 : 0;
      runShellAction(r.id, { os, store, features }, wait);
    }
  };

  const onKeyDown = (ev: ReactKeyboardEvent) => {
    if (ev.key === "Escape") {
      ev.preventDefault();
      close();
    } else if (ev.key === "ArrowDown" || ev.key === "ArrowUp") {
      ev.preventDefault();
      setActive((i) => moveHighlight(i, ev.key === "ArrowDown" ? 1 : -1, entries.length));
    } else if (ev.key === "Enter") {
      ev.preventDefault();
      const e = entries[active];
      if (e) run(e);
    }
  };

  return (
    <Backdrop onClose={close} label="Search">
      <div className="vek-palette" onKeyDown={onKeyDown}>
        <div className="vek-palette-head">
          <input
            type="text"
            autoFocus
            className="vek-palette-input"
            placeholder={PALETTE_PLACEHOLDER}
            aria-label={PALETTE_PLACEHOLDER}
            value={input}
            onChange={(e) => {
              setInput(e.target.value);
              setActive(0);
            }}
          />
          <kbd>Esc</kbd>
        </div>
        {entries.length === 0 ? <p className="vek-muted">{noMatchText(input)}</p> : null}
        <ul className="vek-palette-list" ref={listRef} role="listbox" aria-label="Results">
          {entries.map((e, i) => (
            <li key={e.id} role="presentation">
              {startsSection(entries, i) ? <div className="vek-palette-section">{e.section}</div> : null}
              <div
                role="option"
                aria-selected={i === active}
                data-index={i}
                className={i === active ? "vek-palette-row is-active" : "vek-palette-row"}
                onMouseMove={() => setActive(i)}
                onClick={() => run(e)}
              >
                <span className="vek-palette-label">{e.label}</span>
                {e.detail ? <span className="vek-muted">{e.detail}</span> : null}
                {e.hint ? <kbd>{e.hint}</kbd> : null}
              </div>
            </li>
          ))}
        </ul>
      </div>
    </Backdrop>
  );
}

// The "Start something" menu; while open it sees key presses before anything else.
export function StartMenu() {
  const { setNewMenu } = useOs();
  const features = useFeatures();
  const close = () => setNewMenu(false);
  const latest = useLatest({ close, features });

  useEffect(() => {
    const onKey = (ev: KeyboardEvent) => {
      if (ev.key === "Escape") {
        ev.preventDefault();
        ev.stopImmediatePropagation();
        latest.current.close();
        return;
      }
      const t = targetForKey(ev.key, ev);
      if (!t) return;
      ev.preventDefault();
      ev.stopImmediatePropagation();
      latest.current.close();
      goToTarget(t.target, latest.current.features);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [latest]);

  return (
    <Backdrop onClose={close} label={START_MENU_TEXTS.title}>
      <div className="vek-start">
        <h2>{START_MENU_TEXTS.title}</h2>
        <ul className="vek-list">
          {NEW_RECORD_TARGETS.map((t) => (
            <li key={t.key}>
              <button
                type="button"
                className="vek-list-row"
                onClick={() => {
                  close();
                  goToTarget(t.target, features);
                }}
              >
                <span className="vek-list-name">{t.label}</span>
                <span className="vek-muted">{t.detail}</span>
                <kbd>{t.key}</kbd>
              </button>
            </li>
          ))}
        </ul>
        <p className="vek-note">
          {START_MENU_TEXTS.footnote}
          <kbd>{START_MENU_TEXTS.footnoteKeys}</kbd>
        </p>
      </div>
    </Backdrop>
  );
}

export function ShortcutList() {
  const { apps, setShortcuts } = useOs();
  const close = () => setShortcuts(false);
  useEffect(() => {
    const onKey = (ev: KeyboardEvent) => {
      if (ev.key === "Escape") setShortcuts(false);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [setShortcuts]);
  return (
    <Backdrop onClose={close} label={SHORTCUT_TEXTS.title}>
      <div className="vek-shortcuts">
        <p className="vek-eyebrow">{SHORTCUT_TEXTS.eyebrow}</p>
        <h2>{SHORTCUT_TEXTS.title}</h2>
        {shortcutGroups(apps).map((g) => (
          <section key={g.title}>
            <h3>{g.title}</h3>
            <dl className="vek-shortcut-rows">
              {g.rows.map((r) => (
                <div key={r.keys + r.description} className="vek-shortcut-row">
                  <dt>{r.description}</dt>
                  <dd>
                    <kbd>{r.keys}</kbd>
                  </dd>
                </div>
              ))}
            </dl>
          </section>
        ))}
      </div>
    </Backdrop>
  );
}
