// One template in the editor: its title, kind, words (with the record's
// fields a tap away) and whether it needs a signature.
import { useState } from "react";
import { appendField, draftReady, editorHeading, TEXT, type Draft } from "./letters-logic";

export function TemplateEditor({ draft, kinds, fields, busy, onSave }: {
  draft: Draft;
  kinds: ReadonlyArray<readonly [string, string]>;
  fields: ReadonlyArray<{ name: string; label: string }>;
  busy: boolean;
  onSave: (d: Draft) => void;
}) {
  const [d, setD] = useState(draft);
  const set = (patch: Partial<Draft>) => setD((old) => ({ ...old, ...patch }));
  return (
    <form
      className="vek-pr-editor vek-kit-form"
      aria-label={editorHeading(d)}
      onSubmit={(e) => {
        e.preventDefault();
        onSave(d);
      }}
    >
      <h2>{editorHeading(d)}</h2>
      {d.builtIn ? <p className="vek-muted">{TEXT.builtInNote}</p> : null}
      <label>
        {TEXT.titleLabel}
        <input value={d.title} onChange={(e) => set({ title: e.target.value })} />
      </label>
      <label>
        {TEXT.kind}
        <select value={d.kind} onChange={(e) => set({ kind: e.target.value })}>
          {kinds.map(([k, w]) => (
            <option key={k} value={k}>
              {w}
            </option>
          ))}
        </select>
      </label>
      <label>
        {TEXT.words}
        <textarea rows={10} value={d.body} onChange={(e) => set({ body: e.target.value })} />
      </label>
      <p className="vek-muted">{TEXT.fromRecord}</p>
      <div className="vek-row vek-wrap">
        {fields.map((f) => (
          <button key={f.name} type="button" onClick={() => set({ body: appendField(d.body, f.name) })}>
            {f.label}
          </button>
        ))}
      </div>
      <p className="vek-muted">{TEXT.askedFor}</p>
      <label className="vek-row">
        <input type="checkbox" checked={d.requiresSignature} onChange={(e) => set({ requiresSignature: e.target.checked })} />
        {TEXT.signature}
      </label>
      <div className="vek-row">
        <button type="submit" className="vek-primary" disabled={busy || !draftReady(d)}>
          {TEXT.save}
        </button>
      </div>
    </form>
  );
}
