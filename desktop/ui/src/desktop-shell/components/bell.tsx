// The title bar's sync badge and bell.
import { useState } from "react";
import { formatDateTime, relativeTime } from "../../shared/formats";
import { PageLink } from "../../shared/page-link";
import { useSession } from "../../shared/session";
import { badgeCountText, bellItems } from "../app-badges";
import { LAUNCHER_TEXTS } from "../launcher-apps";
import { syncBadge } from "../sync-badge";
import { LineIcon } from "./icons";
import { usePopover } from "./use-popover";
import { useFeatures, useOs } from "./workspace-state";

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
      </button>
      {/* beside the button, not in it, so the button's name stays its label */}
      {count ? (
        <span className="vek-badge vek-badge-red" title={LAUNCHER_TEXTS.bellTooltip}>
          {count}
        </span>
      ) : null}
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
