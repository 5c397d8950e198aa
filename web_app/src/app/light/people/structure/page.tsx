// The org chart: who reports to whom, and people moved between departments
// and roles by dragging or a menu; departments and roles added and edited.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { businessId } from "@web/lib/page-kit/data";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { usePageData } from "@web/lib/page-frame/page-data";
import { runWrite } from "@web/lib/page-kit/write";
import { moveEmployee, saveGroup } from "./api";
import { GroupDialog, type DialogTarget } from "./group-dialog";
import { GroupView } from "./group-view";
import {
  departmentGroups,
  departmentNotice,
  dialogBody,
  headingDetail,
  managerNotice,
  readStructure,
  roleBody,
  roleGroups,
  roleNotice,
  SELF_MANAGER,
  STRUCTURE_PATH,
  type Department,
  type JobRole,
} from "./structure-logic";
import { DIALOG, PAGE } from "./structure-texts";
import { TreeView } from "./tree-view";
import "./structure.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";

// The org chart takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

type View = "tree" | "departments" | "roles";
const VIEWS = [
  { key: "tree", label: PAGE.views.tree },
  { key: "departments", label: PAGE.views.departments },
  { key: "roles", label: PAGE.views.roles },
] as const;

export default function StructurePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const data = usePageData<unknown>(token && scope ? STRUCTURE_PATH : null, token, { scope });
  const s = useMemo(() => readStructure(data.data), [data.data]);
  const [view, setView] = useState<View>("tree");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [dialog, setDialog] = useState<DialogTarget | null>(null);
  const [dialogError, setDialogError] = useState<string | null>(null);

  if (!token) return null;
  const loaded = data.data !== null;

  const move = async (id: string, body: Record<string, string | null>, text: string) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    showNotice(null);
    const done = await runWrite(() => moveEmployee(id, body), { failed: PAGE.moveFailed });
    setBusy(false);
    if (done.kind === "failed") setError(done.error);
    else showNotice(text);
    data.reload();
  };
  const setManager = (id: string, managerId: string | null) => {
    if (managerId === id) {
      showNotice(null);
      setError(SELF_MANAGER);
      return;
    }
    void move(id, { manager_employee_id: managerId }, managerNotice(s.employees, id, managerId));
  };
  const setDepartment = (id: string, departmentId: string | null) => void move(id, { department_id: departmentId }, departmentNotice(s, id, departmentId));
  const setRole = (id: string, roleId: string | null) => {
    const body = roleBody(s, roleId);
    void move(id, body, roleNotice(s.employees, id, body.role_title));
  };

  const openDialog = (kind: DialogTarget["kind"], record: Department | JobRole | null) => {
    setDialogError(null);
    if (!record) setDialog({ kind, id: null, name: "", description: "" });
    else setDialog({ kind, id: record.id, name: "name" in record ? record.name : record.title, description: record.description ?? "" });
  };
  const saveDialog = async (name: string, description: string) => {
    if (!dialog || busy) return;
    setBusy(true);
    setDialogError(null);
    const done = await runWrite(() => saveGroup(dialog.kind, dialog.id, dialogBody(dialog.kind, name, description)), { failed: DIALOG.failed });
    setBusy(false);
    if (done.kind === "failed") {
      setDialogError(done.error);
      return;
    }
    showNotice(dialog.id ? DIALOG.updated(dialog.kind) : DIALOG.added(dialog.kind));
    setDialog(null);
    data.reload();
  };

  const actions = [
    { label: PAGE.department, primary: true, onClick: () => openDialog("department", null) },
    { label: PAGE.role, onClick: () => openDialog("role", null) },
  ];

  return (
    <PageHeader title={PAGE.title} subtitle={headingDetail(s, loaded)} actions={actions}>
      <PeopleTabStrip current="/light/people/structure" />
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={loaded} what={PAGE.loadWhat} />
      <ListTabs tabs={VIEWS} value={view} onChange={(v) => setView(v)} />
      <PageMessages error={error} notice={notice} faded={faded} errorClass="vek-org-error" />
      {!loaded ? (
        data.isLoading ? <p className="vek-muted">{PAGE.loading}</p> : null
      ) : s.employees.length === 0 && view !== "roles" ? (
        <div className="vek-org-empty">
          <strong>{PAGE.emptyTitle}</strong>
          <p>{PAGE.emptyBody}</p>
          <PageLink href={PAGE.sheetPath}>{PAGE.openSheet}</PageLink>
        </div>
      ) : view === "tree" ? (
        <TreeView people={s.employees} busy={busy} onManager={setManager} />
      ) : view === "departments" ? (
        <GroupView
          groups={departmentGroups(s)}
          texts={{ menu: PAGE.move, menuTitle: PAGE.toWhich, none: PAGE.noDepartment, showTitle: false, editable: true }}
          busy={busy}
          onMove={setDepartment}
          onEdit={(d) => openDialog("department", d)}
        />
      ) : s.job_roles.length === 0 ? (
        <div className="vek-org-empty">
          <strong>{PAGE.noRolesTitle}</strong>
          <p>{PAGE.noRolesBody}</p>
          <button type="button" className="vek-primary" onClick={() => openDialog("role", null)}>
            {PAGE.addRole}
          </button>
        </div>
      ) : (
        <GroupView
          groups={roleGroups(s)}
          texts={{ menu: PAGE.roleMenu, menuTitle: PAGE.whichRole, none: PAGE.noRole, showTitle: true, editable: true }}
          busy={busy}
          onMove={setRole}
          onEdit={(r) => openDialog("role", r)}
        />
      )}
      {dialog ? <GroupDialog target={dialog} busy={busy} error={dialogError} onSave={(n, d) => void saveDialog(n, d)} onClose={() => setDialog(null)} /> : null}
    </PageHeader>
  );
}
