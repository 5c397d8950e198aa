// The wizard's third step: the figures, new categories to resolve, and the
// staged rows to correct before the import.
import type { Dispatch } from "react";
import { downloadText } from "../csv";
import { cellText, cellUnread, cellValue, rowCurrency } from "./cells";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import { actionChoices, issuesReport, newCategories, rowStatus, type ReviewFigures, type StagedRow } from "./files";
import { IMPORT_TYPES, REVIEW_COLUMNS, SELECT_CELLS, type ImportType } from "./import-types";
import { Fig, FileCheckPanel } from "./wizard-parts";
import { currentRow, type WizardAction, type WizardState } from "./wizard-state";
import { REVIEW, WIZARD } from "./wizard-texts";

export function ReviewStep(p: {
  type: ImportType;
  currency: string;
  figures: ReviewFigures;
  state: WizardState;
  send: Dispatch<WizardAction>;
  onAnalyse: () => void;
  onClean: () => void;
  onAutoClean: () => void;
  onResolve: (label: string, resolution: string) => void;
  onSaveRow: (r: StagedRow) => void;
  onContinue: () => void;
}) {
  const { type, currency, figures, state: s, send, onAnalyse, onClean, onAutoClean, onResolve, onSaveRow, onContinue } = p;
  const cfg = IMPORT_TYPES[type];
  const cols = REVIEW_COLUMNS[type];
  const withIssues = s.rows.filter((r) => r.issues.length > 0);
  const shown = s.onlyIssues ? withIssues : s.rows;
  const cats = newCategories(s.rows);
  // typed amounts that do not read keep their row (and the import) from being saved
  const unreadIn = (r: StagedRow) => {
    const cur = rowCurrency(currentRow(s, r).normalized, currency);
    return Object.entries(s.typed).some(([k, t]) => k.startsWith(`${r.row_index}:`) && cellUnread(k.slice(k.indexOf(":") + 1), t, cur));
  };
  const unreadRows = new Set(s.rows.filter(unreadIn).map((r) => r.row_index));
  return (
    <>
      <p className="vek-muted">{REVIEW.intro}</p>
      <div className="vek-imp-figures">
        <Fig label={REVIEW.totalRows} n={figures.total} />
        {type === "products" ? (
          <>
            <Fig label={REVIEW.newProducts} n={figures.created} />
            <Fig label={REVIEW.willUpdate} n={figures.updated} />
          </>
        ) : (
          <>
            <Fig label={cfg.newLabel} n={figures.created} />
            <Fig label={REVIEW.duplicates} n={figures.duplicates} />
          </>
        )}
        <Fig label={REVIEW.errors} n={figures.errors} />
      </div>
      {cats.length > 0 ? (
        <section>
          <h4>{REVIEW.newCategories}</h4>
          {cats.map((c) => (
            <div key={c.label} className="vek-row">
              <span>{REVIEW.category(c.label, c.count)}</span>
              {c.suggestion ? (
                <button type="button" onClick={() => onResolve(c.label, `use_existing:${c.suggestion!.id}`)}>{REVIEW.existingCategory(c.suggestion.name)}</button>
              ) : null}
              <button type="button" onClick={() => onResolve(c.label, "create_new")}>{REVIEW.createCategory}</button>
            </div>
          ))}
        </section>
      ) : null}
      <FileCheckPanel check={s.check} busy={s.busy} onAnalyse={onAnalyse} onClean={onClean} note={s.cleanNote} />
      <div className="vek-row vek-wrap">
        <label>
          <input type="checkbox" checked={s.onlyIssues} onChange={(e) => send({ type: "onlyIssues", on: e.target.checked })} /> {REVIEW.onlyIssues(withIssues.length)}
        </label>
        {withIssues.length > 0 ? (
          <button type="button" onClick={() => { const r = issuesReport(type, s.rows); downloadText(r.text, r.name); }}>{REVIEW.issuesReport}</button>
        ) : null}
        <button
          type="button"
          title={REVIEW.autoCleanHint}
          disabled={s.busy !== null}
          onClick={onAutoClean}
        >
          {s.busy?.startsWith("Cleaning") ? s.busy : REVIEW.autoClean}
        </button>
      </div>
      <div className="vek-imp-scroll">
        <table className="vek-imp-table">
          <thead>
            <tr>
              {cols.map(([h]) => (
                <th key={h}>{h}</th>
              ))}
              <th>{REVIEW.action}</th>
              <th>{REVIEW.status}</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {shown.map((r) => {
              const c = currentRow(s, r);
              const cur = rowCurrency(c.normalized, currency);
              const st = rowStatus(r);
              return (
                <tr key={r.row_index}>
                  {cols.map(([h, key]) => {
                    const choices = SELECT_CELLS[`${type}.${key}`];
                    const set = (v: unknown) => send({ type: "edit", row: r, patch: { normalized: { ...c.normalized, [key]: v } } });
                    return (
                      <td key={h}>
                        {choices ? (
                          <select aria-label={REVIEW.cell(h, r.row_index + 1)} value={String(c.normalized[key] ?? "")} onChange={(e) => set(e.target.value)}>
                            <option value="" />
                            {choices.map(([label, value]) => (
                              <option key={value} value={value}>{label}</option>
                            ))}
                          </select>
                        ) : (
                          <input
                            aria-label={REVIEW.cell(h, r.row_index + 1)}
                            type={key.endsWith("_at") || key === "hire_date" ? "date" : "text"}
                            value={s.typed[`${r.row_index}:${key}`] ?? cellText(key, c.normalized[key], cur)}
                            aria-invalid={cellUnread(key, s.typed[`${r.row_index}:${key}`] ?? "", cur) || undefined}
                            title={cellUnread(key, s.typed[`${r.row_index}:${key}`] ?? "", cur) ? AMOUNT_NOT_READ : undefined}
                            onChange={(e) => {
                              const text = e.target.value;
                              send({ type: "typed", key: `${r.row_index}:${key}`, text });
                              if (!cellUnread(key, text, cur)) set(cellValue(key, text, cur));
                            }}
                          />
                        )}
                      </td>
                    );
                  })}
                  <td>
                    <select aria-label={REVIEW.actionOf(r.row_index + 1)} value={c.action} onChange={(e) => send({ type: "edit", row: r, patch: { action: e.target.value as StagedRow["action"] } })}>
                      {actionChoices(type, r, s.server[r.row_index] ?? r.action).map(([label, value]) => (
                        <option key={value} value={value}>{label}</option>
                      ))}
                    </select>
                  </td>
                  <td title={st.hover} className={st.text === "Error" ? "vek-danger" : undefined}>{st.text}</td>
                  <td>
                    <button type="button" disabled={!s.edits[r.row_index] || unreadRows.has(r.row_index) || s.busy !== null} onClick={() => onSaveRow(r)}>{REVIEW.save}</button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {unreadRows.size > 0 ? <p role="alert">{AMOUNT_NOT_READ}</p> : null}
      <div className="vek-row vek-end">
        <button type="button" onClick={() => send({ type: "step", step: 1 })}>{WIZARD.back}</button>
        <button type="button" className="vek-primary" disabled={s.busy !== null || unreadRows.size > 0} onClick={onContinue}>{REVIEW.continue}</button>
      </div>
    </>
  );
}
