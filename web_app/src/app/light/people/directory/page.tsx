// The staff sheet: everybody on the books in an editable sheet, with tabs,
// a department filter, a drawer per person and a dialog to add one.
import { useCallback, useMemo, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import type { MenuEntry } from "@ui/shared/menu-items";
import { usePageMenu } from "@ui/shared/menus";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { SheetGrid, type SheetCommitResult, type SheetRowChanges, type SheetSort } from "@ui/shared/sheet-grid";
import { LoadError } from "@ui/shared/widgets";
import { downloadText } from "@web/lib/csv";
import { ImportButton } from "@web/lib/import/import-button";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { useNotice } from "@web/lib/page-kit/notice";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { runWrite, waitsOnThisComputer } from "@web/lib/page-kit/write";
import { AddSomebody } from "./add-dialog";
import { createEmployee, DIRECTORY_PATH, employeeOfPath, patchEmployee } from "./api";
import { staffColumns } from "./columns";
import { PersonDrawer } from "./drawer";
import {
  createPastedRows,
  CSV_MIME,
  csvFileName,
  DEFAULT_SORT,
  editBody,
  emptyText,
  filterRows,
  headingLine,
  indexRows,
  NO_DEPARTMENT,
  nextSort,
  readDirectory,
  rowTone,
  sortRows,
  staffCsv,
  type StaffRow,
  type TabKey,
} from "./staff-sheet";
import { BELOW, CELL, PAGE as P, TABS } from "./staff-texts";
import "./staff.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";

// `open` = a person's id opens their drawer; `new` opens "Add somebody".
export const ENTRY_KEYS = ["open", "new"] as const;

const NOUN = { one: "person", many: "people" };
const rowIdOf = (r: StaffRow) => r.employee_id;

export default function StaffSheetPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const business = (auth.session?.active_business ?? null) as { base_currency?: string } | null;
  const currency = business?.base_currency || "UGX";
  const page = useBusinessData<unknown>(auth, auth.session ? DIRECTORY_PATH : null);
  const directory = useMemo(() => readDirectory(page.data), [page.data]);
  const people = directory.employees;
  const waiting = useWaitingIds(token, employeeOfPath);

  const [tab, setTab] = useState<TabKey>("working");
  const [department, setDepartment] = useState("");
  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<SheetSort>(DEFAULT_SORT);
  const [drawerId, setDrawerId] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const searchRef = useRef<HTMLInputElement>(null);

  // sorted and indexed once per answer or sort; a keystroke only filters
  const indexed = useMemo(() => indexRows(sortRows(people, sort)), [people, sort]);
  const filter = useMemo(() => ({ tab, department, search }), [tab, department, search]);
  const rows = useMemo(() => filterRows(indexed, filter), [indexed, filter]);
  const open = drawerId ? people.find((p) => p.employee_id === drawerId) ?? null : null;
  const someWithout = useMemo(() => people.some((p) => !p.department_id), [people]);

  const add = useCallback(() => setAdding(true), []);

  useHandOff(
    (q) => {
      if (q.has("new")) {
        setAdding(true);
        return true;
      }
      const id = q.get("open");
      if (id) {
        const p = people.find((x) => x.employee_id === id);
        // the kept copy may predate the person: judge absence on this visit's answer
        if (!p && !page.answered && !page.error) return false;
        if (p) setDrawerId(p.employee_id);
        else setError(P.notOnBooks);
      }
      return true;
    },
    { keys: ENTRY_KEYS },
  );

  usePageKeys({ search: open ? undefined : searchRef, onNew: add });

  const exportCsv = () => {
    if (rows.length === 0) return;
    downloadText(staffCsv(rows, currency), csvFileName(new Date()), CSV_MIME);
  };

  // every changed row at once, one PATCH each
  const commit = async (batch: SheetRowChanges<StaffRow>[]): Promise<SheetCommitResult[]> => {
    const results = await Promise.all(
      batch.map(async ({ row, changes }): Promise<SheetCommitResult> => {
        const outcome = await runWrite(() => patchEmployee(row.employee_id, editBody(changes)), { failed: CELL.couldNotSave });
        const keys = changes.map((c) => c.key);
        return outcome.kind === "failed" ? { rowId: row.employee_id, ok: false, error: outcome.error, keys } : { rowId: row.employee_id, ok: true, keys };
      }),
    );
    page.reload();
    return results;
  };

  const createRows = async (objects: Record<string, string>[]) => {
    const result = await createPastedRows(objects, { people, departments: directory.departments, currency }, (body) =>
      runWrite(() => createEmployee(body), { failed: "" }),
    );
    if (result.created > 0) page.reload();
    return result;
  };

  const saved = (text: string) => {
    setAdding(false);
    setNotice(text);
    page.reload();
  };

  const columns = useMemo(() => staffColumns(directory, (r) => waitsOnThisComputer(r.employee_id, waiting)), [directory, waiting]);

  const pageMenu: MenuEntry[] = [
    { kind: "item", label: P.addSomebody, hint: "N", onSelect: add },
    { kind: "item", label: P.search, hint: "/", onSelect: () => searchRef.current?.focus() },
    { kind: "item", label: P.exportCsv, disabled: rows.length === 0, onSelect: exportCsv },
  ];
  usePageMenu(pageMenu, P.title);

  if (!token) return null;
  const answered = page.data !== null;
  const actions = [
    ...(rows.length > 0 ? [{ label: P.exportCsv, icon: "download" as const, onClick: exportCsv }] : []),
    { label: P.addSomebody, icon: "plus" as const, primary: true, onClick: add },
  ];

  return (
    <PageHeader title={P.title} subtitle={answered ? headingLine(directory) || P.before : P.before} actions={actions}>
      <PeopleTabStrip current="/light/people/directory" />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={P.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      <div className="vek-row vek-wrap vek-staff-tools">
        <ListTabs tabs={TABS} value={tab} onChange={setTab} />
        <select aria-label={P.departmentFilter} className="vek-kit-select" value={department} onChange={(e) => setDepartment(e.target.value)}>
          <option value="">{P.everyDepartment}</option>
          {directory.departments.map((d) => (
            <option key={d.id} value={d.id}>
              {d.name}
            </option>
          ))}
          {someWithout ? <option value={NO_DEPARTMENT}>{P.noDepartment}</option> : null}
        </select>
        <SearchBox label={P.search} placeholder={P.searchPlaceholder} value={search} onChange={setSearch} inputRef={searchRef} />
        <ImportButton
          type="employees"
          currency={currency}
          label={P.importCsv}
          onImported={() => {
            setNotice(P.imported);
            page.reload();
          }}
          onError={setError}
        />
      </div>
      <div className="vek-staff-body">
        <SheetGrid<StaffRow>
          label={P.title}
          rows={rows}
          columns={columns}
          rowId={rowIdOf}
          onCommit={commit}
          onCreateRows={createRows}
          createNoun={NOUN}
          onOpenRow={(r) => setDrawerId(r.employee_id)}
          sort={sort}
          onSort={(key) => setSort((s) => nextSort(s, key))}
          rowTone={rowTone}
          // nothing is claimed about the staff before an answer or a kept copy
          emptyText={answered ? emptyText(people.length, filter) : ""}
          onNotice={setNotice}
        />
        {open ? (
          <PersonDrawer key={open.employee_id} person={open} directory={directory} onClose={() => setDrawerId(null)} onSaved={(t) => { setNotice(t); page.reload(); }} />
        ) : null}
      </div>
      <p className="vek-muted vek-staff-below">
        {BELOW.text} <PageLink href="/light/people/structure">{BELOW.structure}</PageLink>
        {BELOW.pay} <PageLink href="/light/payroll">{BELOW.payLink}</PageLink>
        {BELOW.end}
      </p>
      {adding ? <AddSomebody directory={directory} currency={currency} onClose={() => setAdding(false)} onSaved={saved} /> : null}
    </PageHeader>
  );
}
