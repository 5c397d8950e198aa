// The import wizard's small pieces: the running-call notes with their seconds
// counters, a figure, and the migration assistant's file check.
import { useEffect, useState } from "react";
import type * as api from "./api";
import { affectedRowsText } from "./files";

const SEVERITY: Record<string, string> = { error: "Blocks import", warning: "Check this", info: "For information" };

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
      <strong>{`Sending and reading ${name || "your file"}`}</strong>
      <p>
        {s >= 6
          ? "Still working — larger files and slower connections take longer. Keep this window open; it moves to the next step by itself."
          : "Your file is on its way. Next we read every row and match your columns — usually a few seconds."}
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
          <strong>Wendari migration assistant</strong> <small className="vek-muted">Included for every plan</small>
        </span>
        <span className="vek-row">
          <button type="button" disabled={busy !== null} onClick={onAnalyse}>
            {busy === "assist" ? "Reading your file…" : check ? "Re-check" : "Analyze my file"}
          </button>
          {check && check.fixable_codes.length > 0 ? (
            <button type="button" disabled={busy !== null} onClick={onClean}>{busy === "clean" ? "Cleaning…" : "Auto-clean"}</button>
          ) : null}
        </span>
      </div>
      {note ? <p role="status">{note}</p> : null}
      {check ? (
        <>
          <p>
            <strong>{check.ready ? "Ready to import" : "Needs attention"}</strong>
            {` · ${check.importable_rows} importable · ${check.error_rows} blocked · ${check.skipped_rows} skipped`}
          </p>
          <p>{check.narrative}</p>
          {check.narrative_source === "builtin" ? <small className="vek-muted">Offline guidance — the checks below always run</small> : null}
          <ul className="vek-plain">
            {check.findings.map((f) => (
              <li key={f.code}>
                <span className={f.severity === "error" ? "vek-danger" : undefined}>{SEVERITY[f.severity] ?? f.severity}</span> <strong>{f.title}</strong> {f.detail}{" "}
                {f.affected_rows.length > 0 ? <small>{affectedRowsText(f.affected_rows)}</small> : null}
                {f.auto_fixable ? <small className="vek-muted"> Auto-clean can fix this</small> : null}
              </li>
            ))}
          </ul>
        </>
      ) : null}
    </section>
  );
}
