// The collaboration settings page: the people in the books and their
// invitations, which events tell which role, the turnaround targets of flagged
// tasks, and the rules that route new tasks.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { LoadError, SourceLoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { noticeLine } from "@web/lib/page-kit/notice-line";
import { usePageRole } from "@web/lib/page-kit/role";
import { ANALYTICS_PATH, COLLABORATORS_PATH, RULES_PATH, SLA_PATH } from "./api";
import type { Analytics, Collaborators, RoutingRule, SlaPolicy } from "./collab-types";
import { PAGE, TAB_KEYS, tabLabel, type TabKey } from "./collab-settings-logic";
import { InviteDialog } from "./invite-dialog";
import { NotifyTab } from "./notify-tab";
import { RoutingTab } from "./routing-tab";
import { SlaTab } from "./sla-tab";
import { TeamTab } from "./team-tab";
import "./manage.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function CollaborationSettingsPage() {
  const auth = useAuthSession();
  const role = usePageRole(auth);
  const [tab, setTab] = useState<TabKey>("team");
  const collab = useBusinessData<Collaborators>(auth, COLLABORATORS_PATH);
  const sla = useBusinessData<SlaPolicy>(auth, tab === "sla" ? SLA_PATH : null);
  const rules = useBusinessData<{ rules?: RoutingRule[] }>(auth, tab === "routing" ? RULES_PATH : null);
  const analytics = useBusinessData<Analytics>(auth, tab === "routing" ? ANALYTICS_PATH : null);
  const [notice, setNotice, faded] = useNotice();
  const [error, setError] = useState<string | null>(null);
  const [inviting, setInviting] = useState(false);
  usePageKeys({ onNew: () => setInviting(true) });

  if (!auth.token) return null;
  const data = collab.data;
  const shownNotice = noticeLine(notice, faded);
  const done = (text: string) => {
    setError(null);
    setNotice(text);
    collab.reload();
    if (tab === "sla") sla.reload();
    if (tab === "routing") {
      rules.reload();
      analytics.reload();
    }
  };
  const fail = (text: string) => (setNotice(null), setError(text));
  const tabError = tab === "sla" ? sla : tab === "routing" ? [rules, analytics].find((d) => d.error) : undefined;

  let body;
  if (!data && collab.error) {
    body = <LoadError error={collab.error} isAuthError={collab.isAuthError} onRetry={collab.reload} what={PAGE.loadWhat} />;
  } else if (!data) {
    body = <p className="vek-muted">{PAGE.loading}</p>;
  } else if (tab === "team") {
    body = <TeamTab collab={data} onInvite={() => setInviting(true)} done={done} fail={fail} />;
  } else if (tab === "notifications") {
    body = <NotifyTab loaded={data.notification_preferences ?? []} isOwner={role.role === "owner"} done={done} fail={fail} />;
  } else if (tab === "sla") {
    body = <SlaTab loaded={sla.data} done={done} fail={fail} />;
  } else {
    body = <RoutingTab analytics={analytics.data} rules={rules.data ? (rules.data.rules ?? []) : null} members={data.memberships ?? []} done={done} fail={fail} />;
  }

  return (
    <PageHeader
      title={PAGE.title}
      subtitle={PAGE.subtitle}
      actions={[
        { label: PAGE.back, icon: "back", href: PAGE.backHref },
        { label: PAGE.invite, icon: "plus", primary: true, onClick: () => setInviting(true) },
      ]}
    >
      <div className="vek-cs-page">
        <div className="vek-cs-lines">
          {error ? (
            <p className="vek-cs-error" role="alert">
              <span>{error}</span>
              <button type="button" aria-label={PAGE.dismiss} onClick={() => setError(null)}>
                ×
              </button>
            </p>
          ) : null}
          {shownNotice ? (
            <p {...shownNotice.props} className="vek-notice">
              <span>{shownNotice.text}</span>
              <button type="button" aria-label={PAGE.dismiss} onClick={() => setNotice(null)}>
                ×
              </button>
            </p>
          ) : null}
        </div>
        <ListTabs tabs={TAB_KEYS.map((key) => ({ key, label: tabLabel(key, data?.memberships?.length ?? 0) }))} value={tab} onChange={setTab} />
        {data && collab.error ? <SourceLoadError source={collab} what={PAGE.loadWhat} /> : null}
        {tabError?.error ? <SourceLoadError source={tabError} what={PAGE.loadWhat} /> : null}
        {body}
      </div>
      {inviting ? <InviteDialog onClose={() => setInviting(false)} done={done} /> : null}
    </PageHeader>
  );
}
