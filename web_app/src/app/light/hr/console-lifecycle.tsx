// People mode "Lifecycle and docs": the first checklist items, documents and
// asset assignments of the people in scope, each with its one action.
import { scoped, type ConsoleWorkspace } from "./console-logic";
import { assetWord, checklistWord, documentName, type ConsoleDocument, type RecordFormId } from "./console-records-logic";
import "./console-records.css";

export interface RecordActions {
  toggleChecklist: (id: string, done: boolean) => void;
  returnAsset: (id: string) => void;
  acknowledge: (id: string) => void;
  download: (d: ConsoleDocument) => void;
  addChecklist: () => void;
  open: (form: RecordFormId) => void;
  busy: ReadonlySet<string>;
}

export function Lifecycle({ w, ids, act }: { w: ConsoleWorkspace; ids: ReadonlySet<string>; act: RecordActions }) {
  const docs = scoped(w.documents as ConsoleDocument[], ids).slice(0, 8);
  return (
    <div className="vek-hrc-three">
      <section aria-label="Checklist items">
        <div className="vek-hrc-block-head">
          <h3>Checklists</h3>
          <button type="button" onClick={act.addChecklist}>
            Add checklist item
          </button>
        </div>
        <ul className="vek-hr-list">
          {scoped(w.checklists, ids)
            .slice(0, 8)
            .map((c) => {
              const done = c.status === "completed";
              return (
                <li key={c.id} className="vek-hr-row">
                  <span className="vek-hrc-stack-cell">
                    <span>{c.title}</span>
                    <small className="vek-muted">{c.employee_name ?? ""}</small>
                  </span>
                  <button type="button" aria-pressed={done} title={done ? "Reopen" : "Mark done"} disabled={act.busy.has(c.id)} onClick={() => act.toggleChecklist(c.id, !done)}>
                    {checklistWord(c.status)}
                  </button>
                </li>
              );
            })}
        </ul>
      </section>
      <section aria-label="Employee documents">
        <div className="vek-hrc-block-head">
          <h3>Documents</h3>
          <button type="button" onClick={() => act.open("upload")}>
            Upload employee document
          </button>
        </div>
        <ul className="vek-hr-list">
          {docs.map((d) => (
            <li key={d.id} className="vek-hr-row">
              <span className="vek-hrc-stack-cell">
                <span>{documentName(d)}</span>
                <small className="vek-muted">{d.employee_name ?? ""}</small>
              </span>
              <button type="button" disabled={act.busy.has(d.id)} onClick={() => act.download(d)}>
                Download
              </button>
            </li>
          ))}
        </ul>
      </section>
      <section aria-label="Asset assignments">
        <div className="vek-hrc-block-head">
          <h3>Assets</h3>
          <button type="button" onClick={() => act.open("asset")}>
            Issue asset to employee
          </button>
        </div>
        <ul className="vek-hr-list">
          {scoped(w.assets, ids)
            .slice(0, 6)
            .map((a) => (
              <li key={a.id} className="vek-hr-row">
                <span className="vek-hrc-stack-cell">
                  <span>{a.asset_label}</span>
                  <small className="vek-muted">{a.employee_name ?? ""}</small>
                </span>
                {a.status === "returned" ? (
                  <span className="vek-hr-badge">{assetWord(a.status)}</span>
                ) : (
                  <button type="button" disabled={act.busy.has(a.id)} onClick={() => act.returnAsset(a.id)}>
                    Return
                  </button>
                )}
              </li>
            ))}
        </ul>
      </section>
    </div>
  );
}
