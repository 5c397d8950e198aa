// The new-transfer form: from, to, the products and quantities, a note.
import { useId, useState } from "react";
import { DRAFT, draftBody, emptyDraft, type BranchOption, type DraftBody, type DraftForm as Form, type ProductOption } from "./transfers-logic";

export interface DraftFormProps {
  branches: BranchOption[];
  products: ProductOption[];
  start: string;
  // resolves true when the draft was saved
  onSave: (body: DraftBody) => Promise<boolean>;
  onCancel: () => void;
}

export function DraftForm({ branches, products, start, onSave, onCancel }: DraftFormProps) {
  const [form, setForm] = useState<Form>(() => emptyDraft(start));
  const [saving, setSaving] = useState(false);
  const fromId = useId();
  const toId = useId();
  const noteId = useId();
  const setLine = (i: number, patch: Partial<Form["lines"][number]>) => setForm((f) => ({ ...f, lines: f.lines.map((l, j) => (j === i ? { ...l, ...patch } : l)) }));

  const save = async () => {
    const body = draftBody(form);
    if (!body || saving) return;
    setSaving(true);
    const done = await onSave(body);
    setSaving(false);
    if (done) setForm(emptyDraft(start));
  };
  const branchSelect = (id: string, label: string, value: string, set: (v: string) => void) => (
    <div className="vek-st-field">
      <label htmlFor={id}>{label}</label>
      <select id={id} value={value} onChange={(e) => set(e.target.value)}>
        <option value="">{DRAFT.chooseBranch}</option>
        {branches.map((b) => (
          <option key={b.id} value={b.id}>
            {b.name}
          </option>
        ))}
      </select>
    </div>
  );

  return (
    <form
      className="vek-st-form"
      aria-label={DRAFT.title}
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <h2>{DRAFT.title}</h2>
      <p className="vek-muted">{DRAFT.intro}</p>
      <div className="vek-st-branches">
        {branchSelect(fromId, DRAFT.from, form.from, (from) => setForm((f) => ({ ...f, from })))}
        {branchSelect(toId, DRAFT.to, form.to, (to) => setForm((f) => ({ ...f, to })))}
      </div>
      <ul className="vek-st-lines">
        {form.lines.map((l, i) => (
          <li key={i}>
            <select aria-label={`${DRAFT.chooseProduct} ${i + 1}`} value={l.productId} onChange={(e) => setLine(i, { productId: e.target.value })}>
              <option value="">{DRAFT.chooseProduct}</option>
              {products.map((p) => (
                <option key={p.id} value={p.id}>
                  {p.name}
                </option>
              ))}
            </select>
            <input aria-label={`${DRAFT.qty} ${i + 1}`} placeholder={DRAFT.qty} inputMode="decimal" value={l.qty} onChange={(e) => setLine(i, { qty: e.target.value })} />
            {form.lines.length >= 2 ? (
              <button type="button" aria-label={`Remove line ${i + 1}`} onClick={() => setForm((f) => ({ ...f, lines: f.lines.filter((_, j) => j !== i) }))}>
                {DRAFT.remove}
              </button>
            ) : null}
          </li>
        ))}
      </ul>
      <div>
        <button type="button" onClick={() => setForm((f) => ({ ...f, lines: [...f.lines, { productId: "", qty: "" }] }))}>
          {DRAFT.addLine}
        </button>
      </div>
      <div className="vek-st-field">
        <label htmlFor={noteId}>{DRAFT.note}</label>
        <input id={noteId} value={form.note} onChange={(e) => setForm((f) => ({ ...f, note: e.target.value }))} />
      </div>
      <div className="vek-row">
        <button type="submit" className="vek-primary" disabled={!form.from || !form.to || saving}>
          {saving ? DRAFT.saving : DRAFT.save}
        </button>
        <button type="button" onClick={onCancel}>
          {DRAFT.cancel}
        </button>
      </div>
    </form>
  );
}
