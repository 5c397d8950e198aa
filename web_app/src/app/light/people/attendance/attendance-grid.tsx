// The attendance grid: a row a person, a column a day, only the rows in view
// drawn. A tap marks or clears a cell; the cell shows the new mark while the
// write runs and goes back as it was when the server refuses.
import { useEffect, useId, useMemo, useState } from "react";
import { Modal } from "@ui/shared/dialogs";
import { apiFileRequest } from "@web/lib/page-kit/api-file";
import { useRowWindow } from "@web/lib/page-kit/row-window";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import {
  cellKey,
  columnCellLabel,
  dayColumns,
  flagHint,
  keptCells,
  markBody,
  MARKS,
  RECORDS_PATH,
  tapOf,
  TEXT,
  type AttendanceAnswer,
  type AttendanceRecord,
  type Status,
} from "./attendance-logic";

const ROW_HEIGHT = 36;
// the box's cap in attendance.css; 31 cells a row make each row drawn count,
// so only a few beyond the box either side
const WINDOW = { overscan: 3, assumedViewport: 560 };

interface Shown {
  status: Status | null;
  id: string | null;
}
const NONE: ReadonlyMap<string, Shown> = new Map<string, Shown>();


export function AttendanceGrid({ answer, days, reload, onError }: { answer: AttendanceAnswer; days: readonly string[]; reload: () => void; onError: (e: string | null) => void }) {
  const cells = keptCells(answer.records, undefined);
  const columns = useMemo(() => dayColumns(days), [days]);
  // Marks shown ahead of the server's answer; a fresh answer is the truth again.
  const [ahead, setAhead] = useState<{ of: readonly AttendanceRecord[]; map: ReadonlyMap<string, Shown> }>({ of: answer.records, map: new Map() });
  const shown = ahead.of === answer.records ? ahead.map : NONE;
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const [photo, setPhoto] = useState<string | null>(null);
  const win = useRowWindow(answer.employees.length, ROW_HEIGHT, WINDOW);
  useEffect(() => () => void (photo && URL.revokeObjectURL(photo)), [photo]);

  const put = (key: string, value: Shown | null) =>
    setAhead((a) => {
      const next = new Map(a.of === answer.records ? a.map : NONE);
      if (value) next.set(key, value);
      else next.delete(key);
      return { of: answer.records, map: next };
    });
  const hold = (key: string, on: boolean) =>
    setBusy((s) => {
      const next = new Set(s);
      if (on) next.add(key);
      else next.delete(key);
      return next;
    });

  const tap = async (employeeId: string, day: string, record: AttendanceRecord | undefined) => {
    const key = cellKey(employeeId, day);
    if (busy.has(key)) return;
    const before = shown.get(key) ?? { status: record?.status ?? null, id: record?.id ?? null };
    const t = tapOf(before.status);
    onError(null);
    hold(key, true);
    put(key, { status: t.kind === "mark" ? t.status : null, id: before.id });
    const done = await runWrite<{ id?: string }>(
      () =>
        t.kind === "mark"
          ? pageWrite(RECORDS_PATH, { method: "POST", body: markBody(employeeId, day, t.status), queue: "never" })
          : pageWrite(`${RECORDS_PATH}/${encodeURIComponent(before.id ?? "")}`, { method: "DELETE", queue: "never" }),
      { failed: TEXT.saveFailed },
    );
    hold(key, false);
    if (done.kind === "failed") {
      put(key, shown.has(key) ? before : null);
      onError(done.error);
      return;
    }
    if (t.kind === "mark") put(key, { status: t.status, id: typeof done.data?.id === "string" ? done.data.id : before.id });
    reload();
  };

  const openPhoto = async (id: string) => {
    onError(null);
    try {
      const res = await apiFileRequest(`${RECORDS_PATH}/${encodeURIComponent(id)}/photo?which=in`);
      if (!res.ok) throw new Error();
      setPhoto(URL.createObjectURL(await res.blob()));
    } catch {
      onError(TEXT.askFailed);
    }
  };

  const people = answer.employees.slice(win.first, win.last);
  return (
    <>
      <div className="vek-att-box" onScroll={win.onScroll}>
        <table className="vek-att-grid">
          <thead>
            <tr>
              <th scope="col" className="vek-att-who">
                Who
              </th>
              {columns.map(({ day: d, head }) => (
                <th key={d} scope="col" title={d}>
                  <span className="vek-muted">{head.weekday}</span>
                  <br />
                  {head.number}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {win.padTop > 0 ? <tr style={{ height: win.padTop }} aria-hidden="true" /> : null}
            {people.map((p) => (
              <tr key={p.employee_id} style={{ height: ROW_HEIGHT }}>
                <th scope="row" className="vek-att-who">
                  {p.employee_name}
                </th>
                {columns.map((column) => {
                  const d = column.day;
                  const key = cellKey(p.employee_id, d);
                  const record = cells.get(key);
                  const status = shown.has(key) ? shown.get(key)!.status : (record?.status ?? null);
                  const hint = record && status === record.status ? flagHint(record) : null;
                  return (
                    <td key={d} className={status ? `vek-att-${status}` : undefined}>
                      <button type="button" className="vek-att-cell" aria-label={columnCellLabel(p.employee_name, column, status)} disabled={busy.has(key)} onClick={() => void tap(p.employee_id, d, record)}>
                        {status ? MARKS[status] : ""}
                      </button>
                      {record?.has_check_in_photo && status === record.status ? (
                        <button type="button" className="vek-att-photo" aria-label={TEXT.photo} title={TEXT.photo} onClick={() => void openPhoto(record.id)}>
                          <svg width="10" height="9" viewBox="0 0 10 9" aria-hidden="true">
                            <path d="M1 2h2l1-1.5h2L7 2h2v6H1z" fill="currentColor" />
                            <circle cx="5" cy="5" r="1.6" fill="#fff" />
                          </svg>
                        </button>
                      ) : null}
                      {hint ? (
                        <span className="vek-att-flag" role="img" aria-label={hint} title={hint}>
                          ⚑
                        </span>
                      ) : null}
                    </td>
                  );
                })}
              </tr>
            ))}
            {win.padBottom > 0 ? <tr style={{ height: win.padBottom }} aria-hidden="true" /> : null}
          </tbody>
        </table>
      </div>
      {photo ? <PhotoView url={photo} onClose={() => setPhoto(null)} /> : null}
    </>
  );
}

// The clock-in photo over the whole window until it is clicked.
function PhotoView({ url, onClose }: { url: string; onClose: () => void }) {
  const id = useId();
  return (
    <Modal titleId={id} onDismiss={onClose} wide>
      <button type="button" className="vek-att-photo-view" onClick={onClose}>
        <img id={id} src={url} alt={TEXT.photo} />
      </button>
    </Modal>
  );
}
