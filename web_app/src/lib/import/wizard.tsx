// The import wizard: upload, map columns, review and resolve, import.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { downloadText } from "../csv";
import * as api from "./api";
import { cellText, cellValue, rowCurrency } from "./cells";
import { cleanRow, cleanSummary } from "./cleanup";
import {
  actionChoices,
  affectedRowsText,
  importReport,
  issuesReport,
  newCategories,
  resultSummary,
  reviewFigures,
  rowStatus,
  templateFile,
  type StagedRow,
} from "./files";
import { GUIDES, IMPORT_TYPES, REVIEW_COLUMNS, SELECT_CELLS, type ImportType } from "./import-types";
import "./wizard.css";

export interface Location {
  id: string;
  label: string;
  currency: string;
}

const STEPS = ["Upload", "Map columns", "Review & resolve", "Import"];
const SEVERITY: Record<string, string> = { error: "Blocks import", warning: "Check this", info: "For information" };
const errText = (e: unknown, fallback: string) => (e instanceof Error && e.message ? e.message : fallback);

function Progress({ title, detail }: { title: string; detail: string }) {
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

export function ImportWizard({ type, currency, locations, onClose, onImported }: {
  type: ImportType;
  currency: string;
  locations: Location[];
  onClose: () => void;
  onImported: () => void;
}) {
  const cfg = IMPORT_TYPES[type];
  const [step, setStep] = useState(0);
  const [guide, setGuide] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const [file, setFile] = useState<{ name: string; content: string } | null>(null);
  const [dragging, setDragging] = useState(false);
  const [location, setLocation] = useState(locations[0]?.id ?? "");
  const [job, setJob] = useState<api.ImportJob | null>(null);
  const [map, setMap] = useState<Record<string, number | null>>({});
  const [check, setCheck] = useState<api.FileCheck | null>(null);
  const [cleanNote, setCleanNote] = useState<string | null>(null);
  const [rows, setRows] = useState<StagedRow[]>([]);
  const [server, setServer] = useState<Record<number, StagedRow["action"]>>({});
  const [edits, setEdits] = useState<Record<number, { normalized: Record<string, unknown>; action: StagedRow["action"] }>>({});
  const [onlyIssues, setOnlyIssues] = useState(false);
  const [skipErrors, setSkipErrors] = useState(true);
  const [result, setResult] = useState<api.ImportJob | null>(null);
  const [recent, setRecent] = useState<api.RecentImport[] | null>(null);
  const [round, setRound] = useState(0);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => void api.recent(type, round).then(setRecent, () => setRecent([])), [type, round]);

  const call = async <T,>(label: string, fallback: string, fn: () => Promise<T>): Promise<T | null> => {
    setBusy(label);
    setError(null);
    try {
      return await fn();
    } catch (e) {
      setError(errText(e, fallback));
      return null;
    } finally {
      setBusy(null);
    }
  };

  const close = () => {
    if (busy && !window.confirm("Your import is still running. Close anyway? It may not finish.")) return;
    onClose();
  };

  const take = (f: File | undefined) => {
    if (!f) return;
    f.arrayBuffer().then(
      (buf) => setFile({ name: f.name, content: api.toBase64(new Uint8Array(buf)) }),
      () => setError("Could not read the file."),
    );
  };

  const loadRows = async (id: string) => {
    const list = await api.stagedRows(id);
    setRows(list);
    setServer(Object.fromEntries(list.map((r) => [r.row_index, r.action])));
    setEdits({});
  };

  const uploadFile = async () => {
    if (!file) {
      setError("Please choose a file to upload.");
      return;
    }
    const j = await call("upload", "Upload failed.", () => api.upload(file.name, file.content, type));
    if (!j) return;
    setJob(j);
    setMap(Object.fromEntries(cfg.fields.map((f) => [f.key, j.column_map?.[f.key] ?? null])));
    setCheck(null);
    setStep(1);
  };

  const confirmMap = async () => {
    if (!job) return;
    const ok = await call("map", "Mapping failed.", async () => {
      await api.saveMap(job.id, map);
      setJob(await api.reconcile(job.id, cfg.location ? location || null : null));
      await loadRows(job.id);
      return true;
    });
    if (ok) setStep(2);
  };

  const analyse = () => job && void call("assist", "Could not analyse this file.", async () => setCheck(await api.assist(job.id)));
  const serverClean = () =>
    job &&
    check &&
    void call("clean", "Auto-clean failed.", async () => {
      const a = await api.autoClean(job.id, check.fixable_codes);
      const n = Object.values(a.changes ?? {}).reduce((s, x) => s + x, 0);
      setCleanNote(n > 0 ? `Cleaned ${n} value(s) across ${a.changed_rows} row(s). Your live data was not touched.` : "Nothing needed cleaning.");
      setCheck(a.analysis);
      if (step === 2) await loadRows(job.id);
    });

  const current = (r: StagedRow) => edits[r.row_index] ?? { normalized: r.normalized, action: r.action };
  const edit = (r: StagedRow, patch: Partial<{ normalized: Record<string, unknown>; action: StagedRow["action"] }>) =>
    setEdits((e) => ({ ...e, [r.row_index]: { ...current(r), ...patch } }));
  const saveRow = (r: StagedRow) =>
    job &&
    void call("row", "Could not save row edit.", async () => {
      const c = current(r);
      const saved = await api.saveRow(job.id, r.row_index, c.normalized, c.action);
      setRows((list) => list.map((x) => (x.row_index === r.row_index ? saved : x)));
      setEdits((e) => {
        const { [r.row_index]: _, ...rest } = e;
        return rest;
      });
    });

  const clientClean = async () => {
    if (!job) return;
    const results = rows.map((r) => ({ r, c: cleanRow(current(r).normalized, currency) }));
    const changed = results.filter((x) => x.c.fixes.length > 0);
    if (changed.length === 0) {
      setCleanNote(cleanSummary([]));
      return;
    }
    setError(null);
    try {
      for (let i = 0; i < changed.length; i++) {
        setBusy(`Cleaning ${i}/${changed.length}…`);
        const { r, c } = changed[i]!;
        await api.saveRow(job.id, r.row_index, { ...r.normalized, ...c.normalized }, current(r).action);
      }
      setCleanNote(cleanSummary(results.map((x) => x.c)));
    } catch {
      setError("Auto-clean hit an error — your data is unchanged for unprocessed rows.");
    } finally {
      setBusy(null);
      await loadRows(job.id).catch(() => {});
    }
  };

  const resolve = (label: string, resolution: string) =>
    job &&
    void call("category", "Could not resolve category.", async () => {
      await api.resolveCategory(job.id, label, resolution);
      await loadRows(job.id);
    });

  const importNow = async () => {
    if (!job) return;
    const j = await call("import", "Import failed.", () => api.runImport(job.id, skipErrors));
    if (!j) return;
    setResult(j);
    setRound((n) => n + 1);
    onImported();
  };

  const figures = reviewFigures(rows.map((r) => ({ ...r, action: current(r).action })));
  const withIssues = rows.filter((r) => r.issues.length > 0);
  const shown = onlyIssues ? withIssues : rows;
  const cats = newCategories(rows);
  const guideText = GUIDES[type];

  let body: ReactNode = null;
  if (step === 0) {
    body = (
      <>
        <h3>Upload your file</h3>
        <p className="vek-muted">Supported formats: CSV, Excel (.xlsx), or JSON. We'll auto-detect your columns next.</p>
        <button type="button" onClick={() => { const t = templateFile(type, currency); downloadText(t.text, t.name, t.type); }}>
          Download CSV template
        </button>
        <div
          className={`vek-imp-drop${dragging ? " vek-imp-drag" : ""}`}
          role="button"
          tabIndex={0}
          onClick={() => input.current?.click()}
          onKeyDown={(e) => (e.key === "Enter" || e.key === " ") && input.current?.click()}
          onDragOver={(e) => {
            e.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={(e) => {
            e.preventDefault();
            setDragging(false);
            take(e.dataTransfer.files[0]);
          }}
        >
          {file ? (
            <>
              <strong>{file.name}</strong>
              <small>Click or drop a file to replace</small>
            </>
          ) : (
            <>
              <strong>{dragging ? "Drop it here" : "Drag & drop, or click to choose a file"}</strong>
              <small>.csv, .xlsx or .json — up to 2,000 rows · however messy, we'll help you clean it</small>
            </>
          )}
          <input
            ref={input}
            type="file"
            hidden
            aria-label="File to import"
            accept=".csv,.xlsx,.xls,.json,text/csv,application/json"
            onChange={(e) => take(e.target.files?.[0])}
          />
        </div>
        {cfg.location ? (
          <label>
            {cfg.location.label}{" "}
            <select value={location} onChange={(e) => setLocation(e.target.value)}>
              {locations.length === 0 ? <option value="">No locations available</option> : null}
              {locations.map((l) => (
                <option key={l.id} value={l.id}>{l.label}</option>
              ))}
            </select>
            <small className="vek-muted">{cfg.location.hint}</small>
          </label>
        ) : null}
        {busy === "upload" ? (
          <UploadProgress name={file?.name ?? null} />
        ) : null}
        <div className="vek-row vek-end">
          <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => void uploadFile()}>
            {busy === "upload" ? "Working…" : "Upload & detect columns"}
          </button>
        </div>
        <h4>Recent imports</h4>
        {recent && recent.length === 0 ? <p className="vek-muted">No previous imports yet.</p> : null}
        <ul className="vek-plain">
          {(recent ?? []).slice(0, 5).map((r) => (
            <li key={r.id} className="vek-row vek-between">
              <span>{r.filename}</span>
              <span className="vek-muted">{`${r.created_count} created · ${r.updated_count} updated · ${r.row_count} rows`}</span>
              <span className="vek-muted">{r.created_at.slice(0, 10)}</span>
              <span>{r.status}</span>
            </li>
          ))}
        </ul>
      </>
    );
  } else if (step === 1 && job) {
    body = (
      <>
        <h3>Map your columns</h3>
        <p className="vek-muted">{`${job.row_count} rows detected. We pre-filled the mapping below — adjust if needed.`}</p>
        <FileCheckPanel check={check} busy={busy} onAnalyse={analyse} onClean={serverClean} note={cleanNote} />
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
                value={map[f.key] === null || map[f.key] === undefined ? "" : String(map[f.key])}
                onChange={(e) => setMap((m) => ({ ...m, [f.key]: e.target.value === "" ? null : Number(e.target.value) }))}
              >
                <option value="">— skip —</option>
                {job.headers.map((h, i) => (
                  <option key={i} value={i}>{`[${i}] ${h}`}</option>
                ))}
              </select>
            </label>
          ))}
        </div>
        {busy === "map" ? <Progress title="Checking every row" detail="Matching customers, amounts and dates against your books, so nothing lands twice." /> : null}
        <div className="vek-row vek-end">
          <button type="button" onClick={() => setStep(0)}>Back</button>
          <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => void confirmMap()}>
            {busy === "map" ? "Checking…" : "Confirm mapping & review"}
          </button>
        </div>
      </>
    );
  } else if (step === 2) {
    const cols = REVIEW_COLUMNS[type];
    body = (
      <>
        <p className="vek-muted">We matched your data against your existing records. Resolve categories and fix any flagged rows.</p>
        <div className="vek-imp-figures">
          <Fig label="Total rows" n={figures.total} />
          {type === "products" ? (
            <>
              <Fig label="New products" n={figures.created} />
              <Fig label="Will update" n={figures.updated} />
            </>
          ) : (
            <>
              <Fig label={cfg.newLabel} n={figures.created} />
              <Fig label="Duplicates" n={figures.duplicates} />
            </>
          )}
          <Fig label="Errors" n={figures.errors} />
        </div>
        {cats.length > 0 ? (
          <section>
            <h4>New categories detected</h4>
            {cats.map((c) => (
              <div key={c.label} className="vek-row">
                <span>{`"${c.label}" (${c.count} row(s))`}</span>
                {c.suggestion ? (
                  <button type="button" onClick={() => resolve(c.label, `use_existing:${c.suggestion!.id}`)}>Use existing: {c.suggestion.name}</button>
                ) : null}
                <button type="button" onClick={() => resolve(c.label, "create_new")}>Create new category</button>
              </div>
            ))}
          </section>
        ) : null}
        <FileCheckPanel check={check} busy={busy} onAnalyse={analyse} onClean={serverClean} note={cleanNote} />
        <div className="vek-row vek-wrap">
          <label>
            <input type="checkbox" checked={onlyIssues} onChange={(e) => setOnlyIssues(e.target.checked)} /> {`Show only rows with issues (${withIssues.length})`}
          </label>
          {withIssues.length > 0 ? (
            <button type="button" onClick={() => { const r = issuesReport(type, rows); downloadText(r.text, r.name); }}>Download issues report</button>
          ) : null}
          <button
            type="button"
            title="Fix whitespace, casing, Excel artifacts, phone/email formatting and blank currencies in one click"
            disabled={busy !== null}
            onClick={() => void clientClean()}
          >
            {busy?.startsWith("Cleaning") ? busy : "🧹 Auto-clean data"}
          </button>
        </div>
        <div className="vek-imp-scroll">
          <table className="vek-imp-table">
            <thead>
              <tr>
                {cols.map(([h]) => (
                  <th key={h}>{h}</th>
                ))}
                <th>Action</th>
                <th>Status</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {shown.map((r) => {
                const c = current(r);
                const cur = rowCurrency(c.normalized, currency);
                const st = rowStatus(r);
                return (
                  <tr key={r.row_index}>
                    {cols.map(([h, key]) => {
                      const choices = SELECT_CELLS[`${type}.${key}`];
                      const set = (v: unknown) => edit(r, { normalized: { ...c.normalized, [key]: v } });
                      return (
                        <td key={h}>
                          {choices ? (
                            <select aria-label={`${h} ${r.row_index + 1}`} value={String(c.normalized[key] ?? "")} onChange={(e) => set(e.target.value)}>
                              <option value="" />
                              {choices.map(([label, value]) => (
                                <option key={value} value={value}>{label}</option>
                              ))}
                            </select>
                          ) : (
                            <input
                              aria-label={`${h} ${r.row_index + 1}`}
                              type={key.endsWith("_at") || key === "hire_date" ? "date" : "text"}
                              value={cellText(key, c.normalized[key], cur)}
                              onChange={(e) => set(cellValue(key, e.target.value, cur))}
                            />
                          )}
                        </td>
                      );
                    })}
                    <td>
                      <select aria-label={`Action ${r.row_index + 1}`} value={c.action} onChange={(e) => edit(r, { action: e.target.value as StagedRow["action"] })}>
                        {actionChoices(type, r, server[r.row_index] ?? r.action).map(([label, value]) => (
                          <option key={value} value={value}>{label}</option>
                        ))}
                      </select>
                    </td>
                    <td title={st.hover} className={st.text === "Error" ? "vek-danger" : undefined}>{st.text}</td>
                    <td>
                      <button type="button" disabled={!edits[r.row_index] || busy !== null} onClick={() => saveRow(r)}>Save</button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
        <div className="vek-row vek-end">
          <button type="button" onClick={() => setStep(1)}>Back</button>
          <button type="button" className="vek-primary" onClick={() => setStep(3)}>Continue to import</button>
        </div>
      </>
    );
  } else if (step === 3) {
    body = (
      <>
        <h3>Confirm & import</h3>
        <p className="vek-muted">Review the summary, then commit the import.</p>
        <div className="vek-imp-figures">
          {type === "products" ? (
            <>
              <Fig label="Will create" n={figures.created} />
              <Fig label="Will update" n={figures.updated} />
            </>
          ) : (
            <Fig label={cfg.createLabel} n={figures.created} />
          )}
          <Fig label="Will skip" n={figures.skipped} />
          {type === "products" ? null : <Fig label="Duplicates" n={figures.duplicates} />}
          <Fig label="Errors" n={figures.errors} />
        </div>
        <label>
          <input type="checkbox" role="switch" checked={skipErrors} onChange={(e) => setSkipErrors(e.target.checked)} /> Skip rows with unresolved errors
        </label>
        {busy === "import" ? <Progress title="Writing your rows into the books" detail="Each row is posted and checked. You will see the result here when it is done." /> : null}
        {result ? (
          <div className="vek-imp-result" role="status">
            <strong>{resultSummary(type, result)}</strong>
            <div className="vek-row">
              <button type="button" onClick={() => { const r = importReport(type, result.id, result.result_rows ?? []); downloadText(r.text, r.name, "text/csv"); }}>
                Download report
              </button>
              <button type="button" className="vek-primary" onClick={onClose}>{cfg.done}</button>
            </div>
          </div>
        ) : (
          <div className="vek-row vek-end">
            <button type="button" onClick={() => setStep(2)}>Back</button>
            <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => void importNow()}>
              {busy === "import" ? "Importing…" : "Import now"}
            </button>
          </div>
        )}
      </>
    );
  }

  return (
    <div className="vek-imp-modal" role="dialog" aria-label={cfg.title}>
      <div className="vek-imp-card">
        <header className="vek-row vek-between">
          <div>
            <h2>{cfg.title}</h2>
            <p className="vek-muted">{cfg.description}</p>
          </div>
          <div className="vek-row">
            <button type="button" onClick={() => setGuide((g) => !g)}>📖 Guide</button>
            <button type="button" aria-label="Close" onClick={close}>×</button>
          </div>
        </header>
        {guide && guideText ? (
          <section className="vek-imp-guide">
            <h4>Migration guide</h4>
            <ol>
              {guideText.steps.map((s) => (
                <li key={s}>{s}</li>
              ))}
            </ol>
            <h4>Watch out for</h4>
            <ul>
              {guideText.cautions.map((s) => (
                <li key={s}>{s}</li>
              ))}
            </ul>
          </section>
        ) : null}
        <ol className="vek-imp-steps">
          {STEPS.map((s, i) => (
            <li key={s} className={i === step ? "vek-imp-now" : i < step ? "vek-imp-done" : undefined}>
              {i < step ? "✓ " : ""}
              {s}
            </li>
          ))}
        </ol>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        {body}
      </div>
    </div>
  );
}

function UploadProgress({ name }: { name: string | null }) {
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

function Fig({ label, n }: { label: string; n: number }) {
  return (
    <div className="vek-imp-fig">
      <small>{label}</small>
      <strong>{n}</strong>
    </div>
  );
}

function FileCheckPanel({ check, busy, onAnalyse, onClean, note }: {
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
