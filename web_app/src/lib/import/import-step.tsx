// The wizard's last step: what the import will do, then what it did.
import type { Dispatch } from "react";
import { downloadText } from "../csv";
import { importReport, resultSummary, type ReviewFigures } from "./files";
import { IMPORT_TYPES, type ImportType } from "./import-types";
import { Fig, Progress } from "./wizard-parts";
import type { WizardAction, WizardState } from "./wizard-state";

export function ImportStep({ type, figures, state: s, send, onImport, onClose }: {
  type: ImportType;
  figures: ReviewFigures;
  state: WizardState;
  send: Dispatch<WizardAction>;
  onImport: () => void;
  onClose: () => void;
}) {
  const cfg = IMPORT_TYPES[type];
  const result = s.result;
  return (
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
        <input type="checkbox" role="switch" checked={s.skipErrors} onChange={(e) => send({ type: "skipErrors", on: e.target.checked })} /> Skip rows with unresolved errors
      </label>
      {s.busy === "import" ? <Progress title="Writing your rows into the books" detail="Each row is posted and checked. You will see the result here when it is done." /> : null}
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
          <button type="button" onClick={() => send({ type: "step", step: 2 })}>Back</button>
          <button type="button" className="vek-primary" disabled={s.busy !== null} onClick={onImport}>
            {s.busy === "import" ? "Importing…" : "Import now"}
          </button>
        </div>
      )}
    </>
  );
}
