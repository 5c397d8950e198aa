// The HR manage console: one page behind eight routes, each opening its own
// section. Every answer it shows comes from the server, so writes are never kept
// for later.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { peoplePath } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { ImportButton } from "@web/lib/import/import-button";
import { utcDay } from "@web/lib/page-helpers";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusyKeys } from "@web/lib/page-kit/busy-keys";
import { useBusiness, useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { usePageRole } from "@web/lib/page-kit/role";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { AccessSection } from "./console-access";
import { LeaveCalendar } from "./console-calendar";
import { EmployeeDialog } from "./console-employee";
import { ConsoleFormDialog, type FormChoices } from "./console-forms";
import { FORMS, type FormId } from "./console-forms-logic";
import { Analytics, FindPeople, NavCards, QuickActions, SectionTabs, Tiles, Watchlist } from "./console-frame";
import {
  ACCESS_PATH,
  C,
  ROUTES,
  accessAction,
  accessBody,
  consoleDecision,
  offboardStep,
  orderedQueue,
  peopleInScope,
  readConsole,
  readProfiles,
  revokeQuestion,
  type AccessForm,
  type AccessProfile,
  type ConsoleRoute,
  type Mode,
  type QueueItem,
  type Section,
} from "./console-logic";
import type { RecordActions } from "./console-lifecycle";
import { OperationsExtras } from "./console-operations-extra";
import { PeopleSection } from "./console-people";
import { RecordDialog, downloadDocument } from "./console-record-forms";
import { DOWNLOAD, acknowledgeWrite, checklistWrite, returnWrite, type ConsoleDocument, type RecordFormId, type RowWrite } from "./console-records-logic";
import { RecordsTables } from "./console-records-tables";
import { OperationsSection, PoliciesSection, StructureSection } from "./console-sections";
import { WORKSPACE_PATH, type HrEmployee } from "./hr-logic";
import "./hr.css";
import "./hr-console.css";

type Editing = { person: HrEmployee | null } | null;

export function HrConsole({ route }: { route: ConsoleRoute }) {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? WORKSPACE_PATH : null);
  const access = useBusinessData<unknown>(auth, auth.session ? ACCESS_PATH : null);
  const business = useBusiness(auth);
  const role = usePageRole(auth);
  const w = useMemo(() => readConsole(page.data), [page.data]);
  const profiles = useMemo(() => readProfiles(access.data), [access.data]);
  const [section, setSection] = useState<Section>(ROUTES[route].section);
  const [mode, setMode] = useState<Mode>(ROUTES[route].mode ?? "Employee setup");
  const [text, setText] = useState("");
  const [dept, setDept] = useState("");
  const [form, setForm] = useState<FormId | null>(null);
  const [recordForm, setRecordForm] = useState<RecordFormId | null>(null);
  const [editing, setEditing] = useState<Editing>(null);
  const [ask, setAsk] = useState<ConfirmRequest | null>(null);
  const rows = useBusyKeys();
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();

  if (!auth.token) return null;
  const answered = page.data !== null;
  const currency = business.data?.base_currency ?? "UGX";
  const today = utcDay(new Date());
  const people = peopleInScope(w, dept, text);
  const ids = new Set(people.map((e) => e.id));
  const queue = orderedQueue(w).filter((q) => ids.has(q.row.employee_id));
  const everybody = w.employees;
  const choices: FormChoices = { scope: people, everybody, departments: w.departmentsFull.filter((d) => d.is_active), currency };
  const reloadAll = () => {
    page.reload();
    access.reload();
  };

  // One write: its busy mark, its notice or error, and a reload on success.
  const write = async (key: string, path: string, method: "POST" | "PATCH" | "PUT", body: unknown, done: string, failed: string): Promise<string | null> => {
    const out = await rows.run(key, () => runWrite(() => pageWrite(path, { method, body, queue: "never" }), { failed }));
    if (out === null) return null;
    if (out.kind === "failed") {
      setError(out.error);
      setNotice(null);
      return out.error;
    }
    setError(null);
    setNotice(done);
    reloadAll();
    return null;
  };

  const go = (s: Section, m?: Mode, anchor?: string) => {
    setSection(s);
    if (m) setMode(m);
    if (anchor) document.getElementById(anchor)?.scrollIntoView?.({ block: "start" });
  };

  const decide = (item: QueueItem, approve: boolean) => {
    const d = consoleDecision(item.kind, item.row.id, approve);
    void write(`${item.kind}:${item.row.id}`, d.path, "POST", d.body, d.done, d.failed);
  };

  const offboard = (e: HrEmployee, question: boolean) => {
    const step = offboardStep(e);
    if (!step) return;
    const send = () => write(e.id, step.path, "POST", step.body, step.done, C.offboardFailed);
    if (!question) return void send();
    setAsk({ title: step.title, message: step.message, confirmLabel: step.confirm, onConfirm: send });
  };

  const confirmProbation = (e: HrEmployee) => void write(e.id, `/hr/employees/${encodeURIComponent(e.id)}/confirm-probation`, "POST", {}, C.confirmDone, C.confirmFailed);

  const rowWrite = (id: string, r: RowWrite) => void write(id, r.path, r.method, r.body, r.done, r.failed);
  const download = (d: ConsoleDocument) => {
    void rows.run(d.id, () => downloadDocument(d)).then((saved) => {
      if (saved === null) return;
      setError(saved ? null : DOWNLOAD.failed);
      setNotice(saved ? DOWNLOAD.done : null);
    });
  };
  const records: RecordActions = {
    toggleChecklist: (id, done) => rowWrite(id, checklistWrite(id, done)),
    returnAsset: (id) => rowWrite(id, returnWrite(id)),
    acknowledge: (id) => rowWrite(id, acknowledgeWrite(id)),
    download,
    addChecklist: () => setForm("checklist"),
    open: setRecordForm,
    busy: rows.keys,
  };

  const toggleStructure = (kind: "department" | "role", id: string, active: boolean) =>
    void write(
      id,
      `/hr/${kind === "department" ? "departments" : "job-roles"}/${encodeURIComponent(id)}`,
      "PATCH",
      { is_active: active },
      kind === "department" ? (active ? "Department activated." : "Department deactivated.") : active ? "Role activated." : "Role deactivated.",
      kind === "department" ? "Unable to update department." : "Unable to update role.",
    );

  const savePrefix = async (prefix: string) => (await write("prefix", "/hr/settings", "PUT", { employee_code_prefix: prefix }, "Employee code prefix updated.", "Unable to update HR settings.")) === null;

  const saveAccess = (f: AccessForm) => write(`access:${f.employeeId}`, `/hr/employees/${encodeURIComponent(f.employeeId)}/access`, "POST", accessBody(f), "Employee access updated.", "Unable to update employee access.");

  const accessAct = (p: AccessProfile, action: "suspend" | "reactivate" | "revoke") => {
    const a = accessAction(action, p.employee_id);
    const send = () => write(p.id, a.path, "POST", {}, a.done, a.failed);
    if (action !== "revoke") return void send();
    const q = revokeQuestion(p.employee_name);
    setAsk({ title: q.title, message: q.message, confirmLabel: q.confirm, onConfirm: send });
  };

  const openForm = (f: FormId | "employee") => (f === "employee" ? setEditing({ person: null }) : setForm(f));

  return (
    <PageHeader title={C.title} subtitle={C.subtitle}>
      <div className="vek-hr-top">
        <PageLink href={peoplePath(window.location.pathname, C.backHref)} className="vek-hr-link">
          {C.back}
        </PageLink>
      </div>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={C.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {!answered ? (
        page.error ? null : <p className="vek-muted">{C.loading}</p>
      ) : (
        <div className="vek-hrc">
          <section className="vek-hr-card vek-hrc-head" aria-label={C.workspace}>
            <div className="vek-hr-card-head">
              <div>
                <small className="vek-muted">{C.workspace}</small>
                <h2>{C.peopleOps}</h2>
              </div>
              <PageLink href={C.payrollHref} className="vek-hr-link">
                {C.openPayroll}
              </PageLink>
            </div>
            <Tiles w={w} />
            <QuickActions
              queue={queue.length}
              isOwner={role.may("owner")}
              open={openForm}
              importButton={<ImportButton type="employees" currency={currency} label="Import employees" onImported={page.reload} onError={setError} />}
            />
          </section>
          <Watchlist people={people} onEdit={(person) => setEditing({ person })} />
          <SectionTabs section={section} pick={(s) => setSection(s)} pendingLeave={w.counts.pending_leave_request_count ?? 0} profiles={profiles.length} />
          <NavCards w={w} inScope={people.length} queue={queue.length} profiles={profiles.length} go={go} />
          <Analytics w={w} people={people} ids={ids} go={go} />
          <FindPeople w={w} text={text} setText={setText} dept={dept} setDept={setDept} matches={people.length} />
          {section === "People" ? (
            <PeopleSection
                w={w}
                mode={mode}
                setMode={setMode}
                people={people}
                ids={ids}
                act={{
                  edit: (person) => setEditing({ person }),
                  recordLeave: () => setForm("leave"),
                  logAttendance: () => setForm("attendance"),
                  offboard,
                  addFirst: () => setEditing({ person: null }),
                  records,
                  busy: rows.keys,
                }}
              />
          ) : null}
          {section === "Structure" ? <StructureSection w={w} busy={rows.keys} savePrefix={savePrefix} toggle={toggleStructure} /> : null}
          {section === "Policies" ? <PoliciesSection w={w} ids={ids} choices={choices} reload={page.reload} /> : null}
          {section === "Policies" ? <LeaveCalendar w={w} ids={ids} dept={dept} today={today} /> : null}
          {section === "Operations" ? (
            <OperationsSection w={w} people={people} ids={ids} dept={dept} queue={queue} busy={rows.keys} decide={decide} confirm={confirmProbation} offboard={offboard} today={today} />
          ) : null}
          {section === "Operations" ? <OperationsExtras account={auth} w={w} ids={ids} dept={dept} people={people} queue={queue} today={today} schedule={() => setForm("shift")} /> : null}
          {section === "Operations" ? <RecordsTables w={w} ids={ids} dept={dept} act={records} /> : null}
          {section === "Access" ? <AccessSection people={people} everybody={everybody} profiles={profiles} busy={rows.keys} save={saveAccess} act={accessAct} /> : null}
        </div>
      )}
      {form ? <ConsoleFormDialog spec={FORMS[form]} choices={choices} onDone={page.reload} onClose={() => setForm(null)} /> : null}
      {recordForm ? <RecordDialog form={recordForm} w={w} choices={choices} onDone={page.reload} onClose={() => setRecordForm(null)} /> : null}
      {editing ? <EmployeeDialog w={w} person={editing.person} currency={currency} onDone={page.reload} onClose={() => setEditing(null)} /> : null}
      <ConfirmDialog request={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}
