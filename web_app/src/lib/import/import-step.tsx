// The wizard's last step: what the import will do, then what it did.
import type { Dispatch } from "react";
import { downloadText } from "../csv";
import { importReport, resultSummary, type ReviewFigures } from "./files";
import { IMPORT_TYPES, type ImportType } from "./import-types";
import { Fig, Progress } from "./wizard-parts";
import type { WizardAction, WizardState } from "./wizard-state";
import { IMPORT, WIZARD } from "./wizard-texts";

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
      <h3>{IMPORT.title}</h3>
      <p className="vek-muted">{IMPORT.intro}</p>
      <div className="vek-imp-figures">
        {type === "products" ? (
          <>
            <Fig label={IMPORT.willCreate} n={figures.created} />
            <Fig label={IMPORT.willUpdate} n={figures.updated} />
          </>
        ) : (
          <Fig label={cfg.createLabel} n={figures.created} />
        )}
        <Fig label={IMPORT.willSkip} n={figures.skipped} />
        {type === "products" ? null : <Fig label={IMPORT.duplicates} n={figures.duplicates} />}
        <Fig label={IMPORT.errors} n={figures.errors} />
      </div>
      <label>
        <input type="checkbox" role="switch" checked={s.skipErrors} onChange={(e) => send({ type: "skipErrors", on: e.target.checked })} /> {IMPORT.skipErrors}
      </label>
      {s.busy === "import" ? <Progress title={IMPORT.writingTitle} detail={IMPORT.writingDetail} /> : null}
      {result ? (
        <div className="vek-imp-result" role="status">
          <strong>{resultSummary(type, result)}</strong>
          <div className="vek-row">
            <button type="button" onClick={() => { const r = importReport(type, result.id, result.result_rows ?? []); downloadText(r.text, r.name, "text/csv"); }}>
              {IMPORT.report}
            </button>
            <button type="button" className="vek-primary" onClick={onClose}>{cfg.done}</button>
          </div>
        </div>
      ) : (
        <div className="vek-row vek-end">
          <button type="button" onClick={() => send({ type: "step", step: 2 })}>{WIZARD.back}</button>
          <button type="button" className="vek-primary" disabled={s.busy !== null} onClick={onImport}>
            {s.busy === "import" ? IMPORT.importing : IMPORT.importNow}
          </button>
        </div>
      )}
    </>
  );
}
