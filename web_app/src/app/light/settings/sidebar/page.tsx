// "Your sidebar": which business pages this person keeps in their sidebar and
// in what order. Hidden pages stay reachable; nothing is turned off.
import { useRef, useState } from "react";
import { mutateCachedApiData } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { openMenuAt } from "@ui/shared/menus";
import type { MenuEntry } from "@ui/shared/menu-items";
import { PageHeader } from "@web/lib/page-frame/frame";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { SAVE_FAILED, SaveBar, SettingsCard, SettingsHeader, StatusLine, useStatusLine } from "../settings-widgets";
import {
  alwaysShown, beforeLabel, essentials, hidePage, keptTitle, listToSave, moveBefore, NAV_PREFERENCES_PATH, offeredPages, putBack, sameList, savedLine, showingLine, showPage, startingList,
  TEXTS as T,
} from "./sidebar-logic";
import "./sidebar.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface Session {
  active_business?: { country_code?: unknown; modules?: unknown } | null;
  light_nav?: unknown;
}

export default function SidebarSettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const session = (auth.session ?? {}) as Session;
  const country = typeof session.active_business?.country_code === "string" ? session.active_business.country_code : null;
  // What this page saved or cleared stands until the account is read again.
  const [stored, setStored] = useState<{ nav: string[] | null } | null>(null);
  const [list, setList] = useState<string[] | null>(null);
  const [saving, setSaving] = useState(false);
  const dragged = useRef<string | null>(null);
  const line = useStatusLine();
  if (!token) return null;

  const savedNav = stored ? stored.nav : session.light_nav;
  const offered = offeredPages(country, session.active_business?.modules);
  const byHref = new Map(offered.map((p) => [p.href, p] as const));
  const base = startingList(savedNav, offered);
  const kept = list ?? base;
  const hidden = offered.filter((p) => !kept.includes(p.href));
  const dirty = !sameList(base, kept);
  const label = (href: string) => byHref.get(href)?.label ?? href;
  const change = (next: string[]) => setList(next);

  const remember = (nav: string[] | null) => {
    setStored({ nav });
    setList(null);
    mutateCachedApiData(token, "/auth/me", (d) => (d && typeof d === "object" ? { ...d, light_nav: nav } : d));
  };
  const save = async () => {
    setSaving(true);
    const sent = listToSave(kept, savedNav, country, session.active_business?.modules);
    const out = await runWrite(() => pageWrite(NAV_PREFERENCES_PATH, { method: "PUT", body: { light: sent }, queue: "never" }), { failed: SAVE_FAILED });
    setSaving(false);
    if (out.kind === "failed") return line.fail(out.error);
    remember(sent);
    line.tell(savedLine(kept.length));
  };
  const backToDefault = async () => {
    const out = await runWrite(() => pageWrite(NAV_PREFERENCES_PATH, { method: "DELETE", queue: "never" }), { failed: SAVE_FAILED });
    if (out.kind === "failed") return line.fail(out.error);
    remember(null);
    line.tell(T.backDone);
  };
  const moveMenu = (href: string): MenuEntry[] =>
    kept.filter((h) => h !== href).map((h) => ({ kind: "item", label: beforeLabel(label(h)), onSelect: () => change(moveBefore(kept, href, h)) }));

  return (
    <PageHeader footer={<p className="vek-muted">{T.footer}</p>}>
      <SettingsHeader title={T.title} detail={T.detail} />
      <StatusLine error={line.error} notice={line.notice} />
      <div className="vek-set-toolbar">
        <button type="button" onClick={() => change(essentials(offered))}>
          {T.essentials}
        </button>
        <button type="button" onClick={() => change(offered.map((p) => p.href))}>
          {T.everything}
        </button>
        {Array.isArray(savedNav) ? (
          <button type="button" onClick={() => void backToDefault()}>
            {T.backToDefault}
          </button>
        ) : null}
      </div>
      <SettingsCard title={keptTitle(kept.length)} detail={T.keptDetail}>
        <ol className="vek-side-list">
          {kept.map((href) => {
            const fixed = alwaysShown(href);
            return (
              <li
                key={href}
                aria-label={label(href)}
                draggable={!fixed}
                onDragStart={() => (dragged.current = href)}
                onDragOver={(e) => e.preventDefault()}
                onDrop={(e) => {
                  e.preventDefault();
                  if (dragged.current) change(moveBefore(kept, dragged.current, href));
                  dragged.current = null;
                }}
              >
                <span className="vek-side-handle" aria-hidden="true">
                  {fixed ? "" : "⠿"}
                </span>
                <span className="vek-side-name">{label(href)}</span>
                <small className="vek-muted">{byHref.get(href)?.group}</small>
                {fixed ? (
                  <small className="vek-muted">{T.always}</small>
                ) : (
                  <>
                    <button type="button" aria-haspopup="menu" aria-label={`${T.move}: ${label(href)}`} onClick={(e) => openMenuAt(e, moveMenu(href), T.moveTitle)}>
                      {T.move}
                    </button>
                    <button type="button" aria-label={`${T.hide}: ${label(href)}`} onClick={() => change(hidePage(kept, href))}>
                      {T.hide}
                    </button>
                  </>
                )}
              </li>
            );
          })}
        </ol>
      </SettingsCard>
      <SettingsCard title={T.hidden} detail={T.hiddenDetail}>
        {hidden.length === 0 ? (
          <p className="vek-muted">{T.nothingHidden}</p>
        ) : (
          <div className="vek-set-actions vek-side-hidden">
            {hidden.map((p) => (
              <button key={p.href} type="button" onClick={() => change(showPage(kept, p.href))}>
                {putBack(p.label)}
              </button>
            ))}
          </div>
        )}
      </SettingsCard>
      {dirty ? <p className="vek-muted">{showingLine(kept.length, offered.length)}</p> : null}
      <SaveBar dirty={dirty} saving={saving} label={T.save} onUndo={() => setList(null)} onSave={() => void save()} />
    </PageHeader>
  );
}
