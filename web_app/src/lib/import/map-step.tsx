// The wizard's second step: the file's first rows and which of its columns
// fills each field.
import type { Dispatch } from "react";
import type { ImportJob } from "./api";
import { IMPORT_TYPES, type ImportType } from "./import-types";
import { FileCheckPanel, Progress } from "./wizard-parts";
import type { WizardAction, WizardState } from "./wizard-state";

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
      <h3>Map your columns</h3>
      <p className="vek-muted">{`${job.row_count} rows detected. We pre-filled the mapping below — adjust if needed.`}</p>
      <FileCheckPanel check={s.check} busy={s.busy} onAnalyse={onAnalyse} onClean={onClean} note={s.cleanNote} />
      <div className="vek-imp-scroll">
        <table className="vek-imp-table">
          <thead>
            <tr>
              {job.headers.map((h, i) => (
                <th key={i}>{`[${i}] ${h}`}</th>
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
            {f.required ? " *" : ""}
            <select
              value={s.map[f.key] === null || s.map[f.key] === undefined ? "" : String(s.map[f.key])}
              onChange={(e) => send({ type: "mapColumn", key: f.key, column: e.target.value === "" ? null : Number(e.target.value) })}
            >
              <option value="">— skip —</option>
              {job.headers.map((h, i) => (
                <option key={i} value={i}>{`[${i}] ${h}`}</option>
              ))}
            </select>
          </label>
        ))}
      </div>
      {s.busy === "map" ? <Progress title="Checking every row" detail="Matching customers, amounts and dates against your books, so nothing lands twice." /> : null}
      <div className="vek-row vek-end">
        <button type="button" onClick={() => send({ type: "step", step: 0 })}>Back</button>
        <button type="button" className="vek-primary" disabled={s.busy !== null} onClick={onConfirm}>
          {s.busy === "map" ? "Checking…" : "Confirm mapping & review"}
        </button>
      </div>
    </>
  );
}
