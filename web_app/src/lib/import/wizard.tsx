// The import wizard: upload, map columns, review and resolve, import. This
// module runs the calls; the steps draw from the state in wizard-state.ts.
import { useEffect, useReducer, type ReactNode } from "react";
import { fileRefusal, MIB, type UploadLimit } from "../page-kit/upload-file";
import { errorText } from "../page-kit/write";
import * as api from "./api";
import { cleanRow, cleanSummary } from "./cleanup";
import { reviewFigures, type StagedRow } from "./files";
import { GUIDES, IMPORT_TYPES, type ImportType } from "./import-types";
import { ImportStep } from "./import-step";
import { MapStep } from "./map-step";
import { ReviewStep } from "./review-step";
import { UploadStep, type Location } from "./upload-step";
import { currentRow, initialWizardState, wizardReducer } from "./wizard-state";
import "./wizard.css";
import { STEPS, WIZARD } from "./wizard-texts";

export type { Location } from "./upload-step";

// The wizard reads the whole file before sending it: a spreadsheet of 2,000 rows is far below this.
const IMPORT_FILE: UploadLimit = {
  maxBytes: 10 * MIB,
  types: [".csv", ".xlsx", ".xls", ".json"],
  tooBig: "That file is over the 10 MB limit.",
  wrongType: "Choose a .csv, .xlsx or .json file.",
};

export function ImportWizard({ type, currency, locations, onClose, onImported }: {
  type: ImportType;
  currency: string;
  locations: Location[];
  onClose: () => void;
  onImported: () => void;
}) {
  const cfg = IMPORT_TYPES[type];
  const [state, send] = useReducer(wizardReducer, locations[0]?.id ?? "", initialWizardState);
  const { step, busy, job, rows, edits, check } = state;

  useEffect(
    () =>
      void api.recent(type, state.round).then(
        (list) => send({ type: "recent", list }),
        () => send({ type: "recent", list: [] }),
      ),
    [type, state.round],
  );

  const call = async <T,>(label: string, fallback: string, fn: () => Promise<T>): Promise<T | null> => {
    send({ type: "start", label });
    try {
      return await fn();
    } catch (e) {
      send({ type: "error", text: errorText(e, fallback) });
      return null;
    } finally {
      send({ type: "busy", label: null });
    }
  };

  const close = () => {
    if (busy && !window.confirm(WIZARD.stillRunning)) return;
    onClose();
  };

  const take = (f: File | undefined) => {
    if (!f) return;
    const refused = fileRefusal(f, IMPORT_FILE);
    if (refused) {
      send({ type: "error", text: refused });
      return;
    }
    f.arrayBuffer().then(
      (buf) => send({ type: "file", file: { name: f.name, content: api.toBase64(new Uint8Array(buf)) } }),
      () => send({ type: "error", text: WIZARD.unreadable }),
    );
  };

  const loadRows = async (id: string) => send({ type: "rows", rows: await api.stagedRows(id) });

  const uploadFile = async () => {
    const file = state.file;
    if (!file) {
      send({ type: "error", text: WIZARD.chooseFile });
      return;
    }
    const j = await call("upload", WIZARD.uploadFailed, () => api.upload(file.name, file.content, type));
    if (!j) return;
    send({ type: "uploaded", job: j, map: Object.fromEntries(cfg.fields.map((f) => [f.key, j.column_map?.[f.key] ?? null])) });
  };

  const confirmMap = async () => {
    if (!job) return;
    const ok = await call("map", WIZARD.mapFailed, async () => {
      await api.saveMap(job.id, state.map);
      send({ type: "job", job: await api.reconcile(job.id, cfg.location ? state.location || null : null) });
      await loadRows(job.id);
      return true;
    });
    if (ok) send({ type: "step", step: 2 });
  };

  const analyse = () => job && void call("assist", WIZARD.analyseFailed, async () => send({ type: "check", check: await api.assist(job.id) }));
  const serverClean = () =>
    job &&
    check &&
    void call("clean", WIZARD.cleanFailed, async () => {
      const a = await api.autoClean(job.id, check.fixable_codes);
      const n = Object.values(a.changes ?? {}).reduce((s, x) => s + x, 0);
      send({
        type: "cleanNote",
        text: n > 0 ? WIZARD.cleaned(n, a.changed_rows) : WIZARD.nothingToClean,
      });
      send({ type: "check", check: a.analysis });
      if (step === 2) await loadRows(job.id);
    });

  const current = (r: StagedRow) => currentRow(state, r);
  const saveRow = (r: StagedRow) =>
    job &&
    void call("row", WIZARD.rowFailed, async () => {
      const c = current(r);
      send({ type: "rowSaved", row: await api.saveRow(job.id, r.row_index, c.normalized, c.action) });
    });

  const clientClean = async () => {
    if (!job) return;
    const results = rows.map((r) => ({ r, c: cleanRow(current(r).normalized, currency) }));
    const changed = results.filter((x) => x.c.fixes.length > 0);
    if (changed.length === 0) {
      send({ type: "cleanNote", text: cleanSummary([]) });
      return;
    }
    send({ type: "error", text: null });
    try {
      for (let i = 0; i < changed.length; i++) {
        send({ type: "busy", label: `Cleaning ${i}/${changed.length}…` });
        const { r, c } = changed[i]!;
        await api.saveRow(job.id, r.row_index, { ...r.normalized, ...c.normalized }, current(r).action);
      }
      send({ type: "cleanNote", text: cleanSummary(results.map((x) => x.c)) });
    } catch {
      send({ type: "error", text: WIZARD.cleanStopped });
    } finally {
      send({ type: "busy", label: null });
      await loadRows(job.id).catch(() => {});
    }
  };

  const resolve = (label: string, resolution: string) =>
    job &&
    void call("category", WIZARD.categoryFailed, async () => {
      await api.resolveCategory(job.id, label, resolution);
      await loadRows(job.id);
    });

  // Row edits not yet saved are saved first, so the figures and the import agree.
  const saveEdits = async (): Promise<boolean> => {
    if (!job) return false;
    const pending = Object.entries(edits);
    if (pending.length === 0) return true;
    const ok = await call("row", WIZARD.rowFailed, async () => {
      const saved: StagedRow[] = [];
      for (const [index, c] of pending) saved.push(await api.saveRow(job.id, Number(index), c.normalized, c.action));
      return saved;
    });
    if (!ok) return false;
    send({ type: "editsSaved", rows: ok });
    return true;
  };

  const continueToImport = async () => {
    if (await saveEdits()) send({ type: "step", step: 3 });
  };

  const importNow = async () => {
    if (!job) return;
    if (!(await saveEdits())) return;
    const j = await call("import", WIZARD.importFailed, () => api.runImport(job.id, state.skipErrors));
    if (!j) return;
    send({ type: "imported", job: j });
    onImported();
  };

  const figures = reviewFigures(rows.map((r) => ({ ...r, action: current(r).action })));
  const guideText = GUIDES[type];

  let body: ReactNode = null;
  if (step === 0) {
    body = (
      <UploadStep
        type={type}
        currency={currency}
        locations={locations}
        state={state}
        send={send}
        onFile={take}
        onUpload={() => void uploadFile()}
      />
    );
  } else if (step === 1 && job) {
    body = <MapStep type={type} job={job} state={state} send={send} onAnalyse={analyse} onClean={serverClean} onConfirm={() => void confirmMap()} />;
  } else if (step === 2) {
    body = (
      <ReviewStep
        type={type}
        currency={currency}
        figures={figures}
        state={state}
        send={send}
        onAnalyse={analyse}
        onClean={serverClean}
        onAutoClean={() => void clientClean()}
        onResolve={resolve}
        onSaveRow={saveRow}
        onContinue={() => void continueToImport()}
      />
    );
  } else if (step === 3) {
    body = <ImportStep type={type} figures={figures} state={state} send={send} onImport={() => void importNow()} onClose={onClose} />;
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
            <button type="button" onClick={() => send({ type: "toggleGuide" })}>{WIZARD.guide}</button>
            <button type="button" aria-label={WIZARD.close} onClick={close}>×</button>
          </div>
        </header>
        {state.guide && guideText ? (
          <section className="vek-imp-guide">
            <h4>{WIZARD.guideTitle}</h4>
            <ol>
              {guideText.steps.map((s) => (
                <li key={s}>{s}</li>
              ))}
            </ol>
            <h4>{WIZARD.cautions}</h4>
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
              {i < step ? WIZARD.done : ""}
              {s}
            </li>
          ))}
        </ol>
        {state.error ? <p role="alert" className="vek-danger">{state.error}</p> : null}
        {body}
      </div>
    </div>
  );
}
