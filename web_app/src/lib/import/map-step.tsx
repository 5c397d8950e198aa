// The wizard's second step: the file's first rows and which of its columns
// fills each field.
import type { Dispatch } from "react";
import type { ImportJob } from "./api";
import { IMPORT_TYPES, type ImportType } from "./import-types";
import { FileCheckPanel, Progress } from "./wizard-parts";
import type { WizardAction, WizardState } from "./wizard-state";
import { MAP, WIZARD } from "./wizard-texts";

export function MapStep({ type, job, state: s, send, onAnalyse, onClean, onConfirm }: {
  type: ImportType;
  job: ImportJob;
  state: WizardState;
  send: Dispatch<WizardAction>;
  onAnalyse: () => void;
  onClean: () => void;
  onConfirm: () => void;
}) {
  const cfg = IMPORT_TYPES[type];
  return (
    <>
      <h3>{MAP.title}</h3>
      <p className="vek-muted">{MAP.detected(job.row_count)}</p>
      <FileCheckPanel check={s.check} busy={s.busy} onAnalyse={onAnalyse} onClean={onClean} note={s.cleanNote} />
      <div className="vek-imp-scroll">
        <table className="vek-imp-table">
          <thead>
            <tr>
              {job.headers.map((h, i) => (
                <th key={i}>{MAP.column(i, h)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {job.preview_rows.slice(0, 5).map((r, i) => (
              <tr key={i}>
                {r.map((c, j) => (
                  <td key={j}>{c}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="vek-imp-map">
        {cfg.fields.map((f) => (
          <label key={f.key}>
            {f.label}
            {f.required ? MAP.required : ""}
            <select
              value={s.map[f.key] === null || s.map[f.key] === undefined ? "" : String(s.map[f.key])}
              onChange={(e) => send({ type: "mapColumn", key: f.key, column: e.target.value === "" ? null : Number(e.target.value) })}
            >
              <option value="">{MAP.skip}</option>
              {job.headers.map((h, i) => (
                <option key={i} value={i}>{MAP.column(i, h)}</option>
              ))}
            </select>
          </label>
        ))}
      </div>
      {s.busy === "map" ? <Progress title={MAP.checkingTitle} detail={MAP.checkingDetail} /> : null}
      <div className="vek-row vek-end">
        <button type="button" onClick={() => send({ type: "step", step: 0 })}>{WIZARD.back}</button>
        <button type="button" className="vek-primary" disabled={s.busy !== null} onClick={onConfirm}>
          {s.busy === "map" ? MAP.checking : MAP.confirm}
        </button>
      </div>
    </>
  );
}
