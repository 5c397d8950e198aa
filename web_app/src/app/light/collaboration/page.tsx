// The team and collaboration page: the to-do queues raised on transactions,
// each transaction's thread, the team with its invitations, the accountants
// with access and their requests, and the activity trail.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { memberRole } from "@web/lib/page-kit/role";
import { AccountantsTab } from "./accountants-tab";
import { ActivityTab } from "./activity-tab";
import { ApprovalsTab } from "./approvals-tab";
import { DocumentsTab } from "./documents-tab";
import { ExternalTab } from "./external-tab";
import { COLLABORATORS_PATH, WORKSPACE_PATH } from "./api";
import { FIGURES, PAGE, TABS, TODO } from "./collab-texts";
import { initialTab, isTabKey, keptQueues, knownPeople, openTaskCount, tabLabels, teamRows, type TabKey } from "./collab-logic";
import type { CollabUser, Collaborators, Workspace } from "./collab-types";
import { FlagDialog } from "./flag-dialog";
import { InviteDialog } from "./invite-dialog";
import { Lines, useLines } from "./lines";
import { TeamTab } from "./team-tab";
import { ThreadDialog } from "./thread-dialog";
import { TodoTab } from "./todo-tab";
import "./collaboration.css";

// `tab` picks a tab; `transaction_id` opens that transaction's thread; a path
// ending in "/documents" opens on the documents tab.
export const ENTRY_KEYS = ["tab", "transaction_id"] as const;

const MANAGE = "/light/collaboration/manage";

function signedInUser(account: PageAccount): CollabUser & { role: string } {
  const u = (account.session?.user ?? {}) as Record<string, unknown>;
  const text = (k: string) => (typeof u[k] === "string" ? (u[k] as string) : null);
  const name = text("display_name") ?? ([text("first_name"), text("last_name")].filter(Boolean).join(" ") || null);
  return { id: text("id") ?? "me", display_name: name, email: text("email"), phone_number: text("phone_number"), role: memberRole(account) ?? "owner" };
}

export default function CollaborationPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [tab, setTab] = useState<TabKey>(() => initialTab(window.location.pathname));
  const [threadId, setThreadId] = useState<string | null>(null);
  const [flagging, setFlagging] = useState(false);
  const [inviting, setInviting] = useState(false);
  const lines = useLines();

  const ws = useBusinessData<Workspace>(auth, auth.token ? WORKSPACE_PATH : null);
  // The member list is asked for only once it is used, then kept for the visit.
  const [membersWanted, setMembersWanted] = useState(false);
  const needCollaborators = membersWanted || tab === "team" || flagging || inviting;
  if (needCollaborators && !membersWanted) setMembersWanted(true);
  const collaborators = useBusinessData<Collaborators>(auth, needCollaborators ? COLLABORATORS_PATH : null);

  useHandOff((query) => {
    const t = query.get("tab");
    const id = query.get("transaction_id");
    if (isTabKey(t)) setTab(t);
    if (id) setThreadId(id);
    return true;
  }, { keys: ENTRY_KEYS });

  const me = useMemo(() => signedInUser(auth), [auth]);
  const data = ws.data;
  const queues = useMemo(() => (data ? keptQueues(data, null) : []), [data]);
  const people = useMemo(() => knownPeople(me, data), [me, data]);
  const team = useMemo(() => teamRows(me, data, collaborators.data), [me, data, collaborators.data]);
  const openCount = data ? (data.summary?.open_task_count ?? openTaskCount(queues)) : null;

  const invite = () => setInviting(true);
  const flag = () => setFlagging(true);
  usePageMenu(
    [
      { kind: "item", label: PAGE.invite, onSelect: invite },
      { kind: "item", label: PAGE.flag, onSelect: flag },
    ],
    PAGE.title,
  );
  usePageKeys({ onNew: flag });

  if (!auth.token) return null;
  const s = data?.summary;
  const changed = () => {
    ws.reload();
    if (needCollaborators) collaborators.reload();
  };

  return (
    <PageHeader
      title={PAGE.title}
      subtitle={PAGE.subtitle}
      actions={[
        { label: PAGE.invite, icon: "plus", primary: true, onClick: invite },
        { label: PAGE.flag, onClick: flag },
        { label: PAGE.manage, href: MANAGE },
      ]}
    >
      <LoadError error={ws.error} isAuthError={ws.isAuthError} onRetry={ws.reload} stale={data !== null} what={PAGE.loadWhat} />
      <section className="vek-co-figures" aria-label="Figures">
        <Figure label={FIGURES.open} value={s?.open_task_count} note={FIGURES.assigned(s?.assigned_to_me_count ?? 0)} />
        <Figure label={FIGURES.approvals} value={s?.needs_owner_approval_count} note={FIGURES.approvalsNote} />
        <Figure label={FIGURES.blocking} value={s?.blocked_for_close_count} note={FIGURES.blockingNote} />
        <Figure label={FIGURES.stale} value={s?.stale_task_count} note={FIGURES.recent(s?.recent_comment_count ?? 0)} />
        <div className="vek-co-figure">
          <span>{FIGURES.team}</span>
          <strong>{team.length}</strong>
          <small>
            {FIGURES.teamNote} · <PageLink href={MANAGE}>{FIGURES.sla}</PageLink>
          </small>
        </div>
      </section>
      <div className="vek-co-tabbar">
        <ListTabs tabs={tabLabels(openCount, team.length)} value={tab} onChange={setTab} />
        <span className="vek-co-tabactions">
          <button type="button" onClick={flag}>{TABS.flag}</button>
          <button type="button" onClick={() => navigate(MANAGE)}>{TABS.manage}</button>
          <button type="button" className="vek-primary" onClick={invite}>{TABS.invite}</button>
        </span>
      </div>
      <Lines lines={lines} />
      {tab === "todo" ? (
        data ? (
          <TodoTab account={auth} queues={queues} people={people} lines={lines} onOpenThread={setThreadId} onChanged={ws.reload} onFlag={flag} onInvite={invite} />
        ) : ws.isLoading ? (
          <p className="vek-muted" role="status">{TODO.loading}</p>
        ) : null
      ) : null}
      {tab === "approvals" ? <ApprovalsTab /> : null}
      {tab === "external" ? <ExternalTab lines={lines} /> : null}
      {tab === "documents" ? <DocumentsTab account={auth} lines={lines} /> : null}
      {tab === "team" ? <TeamTab rows={team} invites={collaborators.data?.pending_invites ?? []} lines={lines} onInvite={invite} onChanged={changed} /> : null}
      {tab === "accountants" ? <AccountantsTab account={auth} lines={lines} /> : null}
      {tab === "activity" ? <ActivityTab workspace={data} onOpenThread={setThreadId} /> : null}
      {threadId ? <ThreadDialog transactionId={threadId} people={people} onClose={() => setThreadId(null)} onChanged={ws.reload} /> : null}
      {flagging ? (
        <FlagDialog people={people} onClose={() => setFlagging(false)} onCreated={(text) => (setFlagging(false), lines.done(text), ws.reload())} />
      ) : null}
      {inviting ? <InviteDialog onClose={() => setInviting(false)} onSent={(text) => (setInviting(false), lines.done(text), changed())} /> : null}
    </PageHeader>
  );
}

function Figure({ label, value, note }: { label: string; value: number | undefined; note: string }) {
  return (
    <div className="vek-co-figure">
      <span>{label}</span>
      <strong>{value ?? "—"}</strong>
      <small>{note}</small>
    </div>
  );
}
