// The wizard's first step: the file (chosen or dropped), the location it
// goes to, and the recent imports of this kind.
import { useRef, type Dispatch } from "react";
import { downloadText } from "../csv";
import { templateFile } from "./files";
import { IMPORT_TYPES, type ImportType } from "./import-types";
import { UploadProgress } from "./wizard-parts";
import type { WizardAction, WizardState } from "./wizard-state";
import { UPLOAD } from "./wizard-texts";
import { localDayOf } from "@web/lib/page-kit/days";

export interface Location {
  id: string;
  label: string;
  currency: string;
}

export function UploadStep({ type, currency, locations, state: s, send, onFile, onUpload }: {
  type: ImportType;
  currency: string;
  locations: Location[];
  state: WizardState;
  send: Dispatch<WizardAction>;
  onFile: (f: File | undefined) => void;
  onUpload: () => void;
}) {
  const cfg = IMPORT_TYPES[type];
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <h3>{UPLOAD.title}</h3>
      <p className="vek-muted">{UPLOAD.formats}</p>
      <button type="button" onClick={() => { const t = templateFile(type, currency); downloadText(t.text, t.name, t.type); }}>
        {UPLOAD.template}
      </button>
      <div
        className={`vek-imp-drop${s.dragging ? " vek-imp-drag" : ""}`}
        role="button"
        tabIndex={0}
        onClick={() => input.current?.click()}
        onKeyDown={(e) => (e.key === "Enter" || e.key === " ") && input.current?.click()}
        onDragOver={(e) => {
          e.preventDefault();
          send({ type: "dragging", on: true });
        }}
        onDragLeave={() => send({ type: "dragging", on: false })}
        onDrop={(e) => {
          e.preventDefault();
          send({ type: "dragging", on: false });
          onFile(e.dataTransfer.files[0]);
        }}
      >
        {s.file ? (
          <>
            <strong>{s.file.name}</strong>
            <small>{UPLOAD.replace}</small>
          </>
        ) : (
          <>
            <strong>{s.dragging ? UPLOAD.dropHere : UPLOAD.choose}</strong>
            <small>{UPLOAD.limits}</small>
          </>
        )}
        <input
          ref={input}
          type="file"
          hidden
          aria-label={UPLOAD.fileLabel}
          accept=".csv,.xlsx,.xls,.json,text/csv,application/json"
          onChange={(e) => onFile(e.target.files?.[0])}
        />
      </div>
      {cfg.location ? (
        <label>
          {cfg.location.label}{" "}
          <select value={s.location} onChange={(e) => send({ type: "location", id: e.target.value })}>
            {locations.length === 0 ? <option value="">{UPLOAD.noLocations}</option> : null}
            {locations.map((l) => (
              <option key={l.id} value={l.id}>{l.label}</option>
            ))}
          </select>
          <small className="vek-muted">{cfg.location.hint}</small>
        </label>
      ) : null}
      {s.busy === "upload" ? <UploadProgress name={s.file?.name ?? null} /> : null}
      <div className="vek-row vek-end">
        <button type="button" className="vek-primary" disabled={s.busy !== null} onClick={onUpload}>
          {s.busy === "upload" ? UPLOAD.working : UPLOAD.upload}
        </button>
      </div>
      <h4>{UPLOAD.recent}</h4>
      {s.recent && s.recent.length === 0 ? <p className="vek-muted">{UPLOAD.noRecent}</p> : null}
      <ul className="vek-plain">
        {(s.recent ?? []).slice(0, 5).map((r) => (
          <li key={r.id} className="vek-row vek-between">
            <span>{r.filename}</span>
            <span className="vek-muted">{UPLOAD.recentFigures(r.created_count, r.updated_count, r.row_count)}</span>
            <span className="vek-muted">{localDayOf(r.created_at)}</span>
            <span>{r.status}</span>
          </li>
        ))}
      </ul>
    </>
  );
}
