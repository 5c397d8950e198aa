// The Operations section's record tables: checklists, documents with their
// acknowledgement, attendance, shifts, and assets and accountability.
import type { MenuEntry } from "@ui/shared/menu-items";
import { consoleDate, scoped, scopedShifts, type ConsoleWorkspace } from "./console-logic";
import type { RecordActions } from "./console-lifecycle";
import { ackWord, assetWord, checklistWord, documentName, type ConsoleDocument } from "./console-records-logic";
import { SortTable } from "./console-table";
import { leaveTypeWord } from "./hr-logic";

const timeOf = (iso: string | null | undefined) => (iso && /T\d{2}:\d{2}/.test(iso) ? iso.slice(11, 16) : "—");
const who = (r: { employee_name?: string | null }) => r.employee_name ?? "";

export function RecordsTables({ w, ids, dept, act }: { w: ConsoleWorkspace; ids: ReadonlySet<string>; dept: string; act: RecordActions }) {
  const docs = scoped(w.documents as ConsoleDocument[], ids);
  const attendance = scoped(w.attendance_records as Array<ConsoleWorkspace["attendance_records"][number] & { check_in_at?: string | null; check_out_at?: string | null }>, ids);
  const shifts = scopedShifts(w.shift_schedules, ids, dept) as Array<ConsoleWorkspace["shift_schedules"][number] & { location_label?: string | null }>;
  const assets = scoped(w.assets as Array<ConsoleWorkspace["assets"][number] & { asset_type?: string | null; due_back_on?: string | null; issued_on?: string | null }>, ids);
  const checklistMenu = (c: { id: string; status: string }): MenuEntry[] => [
    c.status === "completed"
      ? { kind: "item", label: "Reopen", onSelect: () => act.toggleChecklist(c.id, false) }
      : { kind: "item", label: "Mark done", onSelect: () => act.toggleChecklist(c.id, true) },
  ];
  const documentMenu = (d: ConsoleDocument): MenuEntry[] => [
    ...(ackWord(d, w.document_acknowledgements) === "Waiting" ? [{ kind: "item" as const, label: "Acknowledge", onSelect: () => act.acknowledge(d.id) }] : []),
    { kind: "item", label: "Download", onSelect: () => act.download(d) },
  ];
  const assetMenu = (a: { id: string; status: string }): MenuEntry[] => (a.status === "returned" ? [] : [{ kind: "item", label: "Return", onSelect: () => act.returnAsset(a.id) }]);
  const none = (text: string) => <p className="vek-muted">{text}</p>;
  return (
    <section className="vek-hr-card vek-hrc-records" aria-label="Records">
      <div className="vek-hrc-quick" role="group" aria-label="Record forms">
        <button type="button" onClick={act.addChecklist}>
          Add checklist item
        </button>
        <button type="button" onClick={() => act.open("upload")}>
          Upload employee document
        </button>
        <button type="button" onClick={() => act.open("asset")}>
          Issue asset to employee
        </button>
        <button type="button" onClick={() => act.open("enroll")}>
          Enroll in benefit plan
        </button>
        <button type="button" onClick={() => act.open("review")}>
          Record performance review
        </button>
      </div>
      <div className="vek-hrc-two">
        <div>
          <h3>Checklists</h3>
          <SortTable
            label="Checklists"
            rows={scoped(w.checklists, ids)}
            busy={act.busy}
            menu={checklistMenu}
            empty={none("No checklist items.")}
            columns={[
              { key: "task", label: "Task", value: (c) => c.title },
              { key: "person", label: "Employee", value: who },
              { key: "type", label: "Type", value: (c) => leaveTypeWord(c.checklist_type) },
              { key: "due", label: "Due", value: (c) => c.due_at ?? "", cell: (c) => consoleDate(c.due_at) },
              { key: "status", label: "Status", value: (c) => checklistWord(c.status) },
            ]}
          />
        </div>
        <div>
          <h3>Documents</h3>
          <SortTable
            label="Documents"
            rows={docs}
            busy={act.busy}
            menu={documentMenu}
            empty={none("No documents on file.")}
            columns={[
              { key: "title", label: "Document", value: documentName },
              { key: "person", label: "Employee", value: who },
              { key: "type", label: "Type", value: (d) => d.document_type ?? "" },
              { key: "ack", label: "Acknowledgement", value: (d) => ackWord(d, w.document_acknowledgements) },
            ]}
          />
        </div>
        <div>
          <h3>Attendance</h3>
          <SortTable
            label="Attendance"
            rows={attendance}
            empty={none("No attendance recorded.")}
            columns={[
              { key: "person", label: "Employee", value: who },
              { key: "date", label: "Date", value: (r) => r.attendance_date, cell: (r) => consoleDate(r.attendance_date) },
              { key: "status", label: "Status", value: (r) => leaveTypeWord(r.status) },
              { key: "in", label: "Check-in", value: (r) => timeOf(r.check_in_at) },
              { key: "out", label: "Check-out", value: (r) => timeOf(r.check_out_at) },
            ]}
          />
        </div>
        <div>
          <h3>Shifts</h3>
          <SortTable
            label="Shifts"
            rows={shifts}
            empty={none("No shifts scheduled.")}
            columns={[
              { key: "person", label: "Employee", value: who },
              { key: "date", label: "Date", value: (r) => r.shift_date, cell: (r) => consoleDate(r.shift_date) },
              { key: "shift", label: "Shift", value: (r) => r.shift_label ?? "" },
              { key: "location", label: "Location", value: (r) => r.location_label ?? "" },
              { key: "status", label: "Status", value: (r) => leaveTypeWord(r.status) },
            ]}
          />
        </div>
      </div>
      <h3>Assets and accountability</h3>
      <SortTable
        label="Assets and accountability"
        rows={assets}
        busy={act.busy}
        menu={assetMenu}
        empty={none("No assets issued.")}
        columns={[
          { key: "asset", label: "Asset", value: (a) => a.asset_label },
          { key: "serial", label: "Serial / tag", value: (a) => a.serial_number ?? "" },
          { key: "person", label: "Employee", value: who },
          { key: "due", label: "Due back", value: (a) => a.due_back_on ?? "", cell: (a) => consoleDate(a.due_back_on) },
          { key: "status", label: "Status", value: (a) => assetWord(a.status) },
        ]}
      />
    </section>
  );
}
