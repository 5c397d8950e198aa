// The import wizard's small pieces: the running-call notes with their seconds
// counters, a figure, and the migration assistant's file check.
import { useEffect, useState } from "react";
import type * as api from "./api";
import { affectedRowsText } from "./files";
import { CHECK, UPLOAD } from "./wizard-texts";

export function Progress({ title, detail }: { title: string; detail: string }) {
  const [s, setS] = useState(0);
  useEffect(() => {
    const t = setInterval(() => setS((x) => x + 1), 1000);
    return () => clearInterval(t);
  }, []);
  return (
    <div className="vek-imp-progress" role="status">
      <strong>{title}</strong>
      <p>{detail}</p>
      <small>{s}s</small>
    </div>
  );
}

export function UploadProgress({ name }: { name: string | null }) {
  const [s, setS] = useState(0);
  useEffect(() => {
    const t = setInterval(() => setS((x) => x + 1), 1000);
    return () => clearInterval(t);
  }, []);
  return (
    <div className="vek-imp-progress" role="status">
      <strong>{UPLOAD.sending(name)}</strong>
      <p>
        {s >= 6 ? UPLOAD.slow : UPLOAD.onItsWay}
      </p>
      <small>{s}s</small>
    </div>
  );
}

export function Fig({ label, n }: { label: string; n: number }) {
  return (
    <div className="vek-imp-fig">
      <small>{label}</small>
      <strong>{n}</strong>
    </div>
  );
}

export function FileCheckPanel({ check, busy, onAnalyse, onClean, note }: {
  check: api.FileCheck | null;
  busy: string | null;
  onAnalyse: () => void;
  onClean: () => void;
  note: string | null;
}) {
  return (
    <section className="vek-imp-check">
      <div className="vek-row vek-between">
        <span>
          <strong>{CHECK.title}</strong> <small className="vek-muted">{CHECK.included}</small>
        </span>
        <span className="vek-row">
          <button type="button" disabled={busy !== null} onClick={onAnalyse}>
            {busy === "assist" ? CHECK.reading : check ? CHECK.recheck : CHECK.analyse}
          </button>
          {check && check.fixable_codes.length > 0 ? (
            <button type="button" disabled={busy !== null} onClick={onClean}>{busy === "clean" ? CHECK.cleaning : CHECK.autoClean}</button>
          ) : null}
        </span>
      </div>
      {note ? <p role="status">{note}</p> : null}
      {check ? (
        <>
          <p>
            <strong>{check.ready ? CHECK.ready : CHECK.attention}</strong>
            {CHECK.figures(check.importable_rows, check.error_rows, check.skipped_rows)}
          </p>
          <p>{check.narrative}</p>
          {check.narrative_source === "builtin" ? <small className="vek-muted">{CHECK.offline}</small> : null}
          <ul className="vek-plain">
            {check.findings.map((f) => (
              <li key={f.code}>
                <span className={f.severity === "error" ? "vek-danger" : undefined}>{CHECK.severity[f.severity] ?? f.severity}</span> <strong>{f.title}</strong> {f.detail}{" "}
                {f.affected_rows.length > 0 ? <small>{affectedRowsText(f.affected_rows)}</small> : null}
                {f.auto_fixable ? <small className="vek-muted">{CHECK.fixable}</small> : null}
              </li>
            ))}
          </ul>
        </>
      ) : null}
    </section>
  );
}
