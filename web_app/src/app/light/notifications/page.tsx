// The notifications page: what the user has been told, unread first, each
// linked to the page it concerns.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { listOf, useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { markAllRead, NOTIFICATIONS_PATH } from "./api";
import { metaLine, PAGE, pageOfKind, subtitle, tabs, unreadCount, type Notification, type TabKey } from "./notifications-logic";
import "./notifications.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function NotificationsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const data = useBusinessData<Notification[]>(auth, NOTIFICATIONS_PATH);
  const [tab, setTab] = useState<TabKey>("unread");
  const [error, setError] = useState<string | null>(null);
  const [marking, setMarking] = useState(false);

  if (!auth.token) return null;
  const list = data.data ? listOf<Notification>(data.data) : null;
  const unread = list ? unreadCount(list) : 0;
  const shown = list ? (tab === "unread" ? list.filter((n) => !n.read_at) : list) : null;

  const markAll = async () => {
    setMarking(true);
    const out = await runWrite(markAllRead, { failed: PAGE.markFailed });
    setMarking(false);
    if (out.kind === "failed") {
      // offline the connection text, else the page's own
      setError(out.error === NEEDS_CONNECTION ? out.error : PAGE.markFailed);
      return;
    }
    setError(null);
    data.reload();
  };

  let body;
  if (!list && data.error) {
    body = <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} what={PAGE.loadWhat} />;
  } else if (!shown) {
    body = <p className="vek-muted">{PAGE.loading}</p>;
  } else if (shown.length === 0) {
    const [title, detail] = tab === "unread" && list && list.length > 0 ? [PAGE.nothingUnread, PAGE.nothingUnreadDetail] : [PAGE.nothingYet, PAGE.nothingYetDetail];
    body = (
      <div className="vek-nt-empty">
        <strong>{title}</strong>
        <p className="vek-muted">{detail}</p>
      </div>
    );
  } else {
    body = (
      <ul className="vek-nt-list" aria-label={PAGE.title}>
        {shown.map((n) => {
          const href = pageOfKind(n.kind);
          return (
            <li key={n.id} className={n.read_at ? undefined : "vek-nt-unread"}>
              <span className="vek-nt-dot" aria-label={n.read_at ? undefined : PAGE.unreadMark} role={n.read_at ? undefined : "img"} />
              <div className="vek-nt-text">
                <strong>{n.title}</strong>
                <p>{n.body}</p>
                <small className="vek-muted">{metaLine(n)}</small>
              </div>
              {href ? (
                <PageLink href={href} className="vek-nt-open">
                  {PAGE.open}
                </PageLink>
              ) : null}
            </li>
          );
        })}
      </ul>
    );
  }

  return (
    <PageHeader
      title={PAGE.title}
      subtitle={subtitle(list)}
      actions={unread > 0 ? [{ label: PAGE.markAll, icon: "check", disabled: marking, onClick: () => void markAll() }] : []}
    >
      <div className="vek-nt-page">
        {error ? (
          <p className="vek-nt-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vek-nt-bar">
          <ListTabs tabs={tabs(unread)} value={tab} onChange={setTab} />
          <PageLink href={PAGE.whatReachesHref}>{PAGE.whatReaches}</PageLink>
        </div>
        {list && data.error ? <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale what={PAGE.loadWhat} /> : null}
        {body}
      </div>
    </PageHeader>
  );
}
