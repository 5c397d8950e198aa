// HR home: what waits on you, the team, the org chart, time off and requests.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { peoplePath } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusiness, useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { NEEDS_CONNECTION, isNoConnection, pageWrite } from "@web/lib/page-kit/write";
import { HomeEmployeeDialog } from "./hr-employee-dialog";
import { employeeCurrency } from "./hr-employee-logic";
import { HrHomeTab } from "./hr-home-tab";
import { HR, TABS, type HrEmployee, WORKSPACE_PATH, decisionBody, decisionPath, queueOf, queueSize, readWorkspace, tabLabel, type HrTab, type RequestKind } from "./hr-logic";
import { HrOrgTab, HrPeopleTab } from "./hr-people-tab";
import { HrProfile } from "./hr-profile";
import { HrRequestsTab } from "./hr-requests-tab";
import { HrTimeOffTab, RecordTimeOffDialog } from "./hr-time-off";
import "./hr.css";

// HR home takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function HrHomePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? WORKSPACE_PATH : null);
  const w = useMemo(() => readWorkspace(page.data), [page.data]);
  const queue = useMemo(() => queueOf(w), [w]);
  const [tab, setTab] = useState<HrTab>("Home");
  const [personId, setPersonId] = useState<string | null>(null);
  const [recording, setRecording] = useState(false);
  // null: closed; "new": adding; else the person being edited.
  const [editing, setEditing] = useState<"new" | HrEmployee | null>(null);
  const business = useBusiness(auth);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();

  if (!auth.token) return null;
  const answered = page.data !== null;
  const now = new Date();
  const person = w.employees.find((e) => e.id === personId) ?? null;
  const say = (ok: string | null, failed: string | null) => {
    setError(failed);
    setNotice(ok);
  };

  // Answers are never kept for later: the list shows what the server decided.
  const decide = async (kind: RequestKind, id: string, approve: boolean) => {
    setBusy(`${kind}:${id}`);
    try {
      await pageWrite(decisionPath(kind, id, approve), { method: "POST", body: decisionBody(approve), queue: "never" });
      say(approve ? HR.approved : HR.declined, null);
      page.reload();
    } catch (e) {
      say(null, isNoConnection(e) ? NEEDS_CONNECTION : HR.decideFailed);
    } finally {
      setBusy(null);
    }
  };

  return (
    <PageHeader title={HR.title} subtitle={HR.subtitle} actions={[{ label: HR.addEmployee, primary: true, onClick: () => setEditing("new") }]}>
      <div className="vek-hr-top">
        <div className="vek-kit-tabs" role="tablist" aria-label="HR">
          {TABS.map((t) => (
            <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={tab === t} onClick={() => setTab(t)}>
              {tabLabel(t, queueSize(queue))}
            </button>
          ))}
        </div>
        <PageLink href={peoplePath(window.location.pathname, HR.manageHref)} className="vek-hr-manage">
          {HR.manage}
        </PageLink>
      </div>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={HR.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {!answered ? (
        page.error ? null : <p className="vek-muted">{HR.loading}</p>
      ) : (
        <div className={`vek-hr${person ? " vek-hr-with-panel" : ""}`}>
          <div className="vek-hr-main">
            {tab === "Home" ? (
              <HrHomeTab
                w={w}
                queue={queue}
                now={now}
                busy={busy}
                decide={(k, id, a) => void decide(k, id, a)}
                openPerson={setPersonId}
                openRequests={() => setTab("Requests")}
                openPeople={() => setTab("People")}
              />
            ) : null}
            {tab === "People" ? <HrPeopleTab w={w} openPerson={setPersonId} addEmployee={() => setEditing("new")} /> : null}
            {tab === "Org chart" ? <HrOrgTab w={w} openPerson={setPersonId} /> : null}
            {tab === "Time off" ? <HrTimeOffTab w={w} now={now} onRecord={() => setRecording(true)} openRequests={() => setTab("Requests")} /> : null}
            {tab === "Requests" ? <HrRequestsTab queue={queue} busy={busy} decide={(k, id, a) => void decide(k, id, a)} /> : null}
          </div>
          {person ? (
            <HrProfile
              w={w}
              person={person}
              onClose={() => setPersonId(null)}
              onRecord={() => setRecording(true)}
              onEdit={() => setEditing(person)}
              manageHref={peoplePath(window.location.pathname, HR.manageHref)}
              onChanged={(failed) => {
                setError(failed);
                if (!failed) page.reload();
              }}
            />
          ) : null}
        </div>
      )}
      {editing ? (
        <HomeEmployeeDialog
          w={w}
          person={editing === "new" ? null : editing}
          currency={employeeCurrency(business.data?.base_currency)}
          onClose={() => setEditing(null)}
          onSaved={(text) => {
            setEditing(null);
            say(text, null);
            page.reload();
          }}
        />
      ) : null}
      {recording ? (
        <RecordTimeOffDialog
          w={w}
          now={now}
          onClose={() => setRecording(false)}
          onDone={(text) => {
            setRecording(false);
            say(text, null);
            page.reload();
          }}
        />
      ) : null}
    </PageHeader>
  );
}
