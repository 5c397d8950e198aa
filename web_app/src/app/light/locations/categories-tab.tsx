// The "Categories" tab: income and expense categories, each switched on or
// off, and a small form to add one.
import { useState } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { createCategory, setCategoryActive } from "./api";
import {
  activeLine, categoriesFor, categoryBody, categoryCode, CATEGORY_TEXTS as T, namePlaceholder, noCategories, type Direction, type TxCategory,
} from "./locations-logic";

interface Props {
  categories: TxCategory[] | null;
  loading: boolean;
  onChanged: () => void;
}

export function CategoriesTab({ categories, loading, onChanged }: Props) {
  const [form, setForm] = useState<Direction | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const all = categories ?? [];

  const toggle = async (c: TxCategory) => {
    if (busy) return;
    setBusy(c.id);
    const done = await runWrite(() => setCategoryActive(c.id, !c.is_active), { failed: "" });
    setBusy(null);
    // a refusal leaves the list as it was
    if (done.kind !== "failed") onChanged();
  };

  return (
    <section className="vek-loc-card" aria-label={T.title}>
      <p className="vek-loc-eyebrow">{T.eyebrow}</p>
      <h2>{T.title}</h2>
      <p className="vek-muted">{T.intro}</p>
      {form ? (
        <CategoryForm
          direction={form}
          error={error}
          onError={setError}
          onCancel={() => setForm(null)}
          onCreated={() => {
            setForm(null);
            onChanged();
          }}
        />
      ) : null}
      {loading && !categories ? <p className="vek-muted">{T.loading}</p> : null}
      <div className="vek-loc-columns">
        {(["income", "expense"] as const).map((d) => {
          const list = categoriesFor(all, d);
          return (
            <section key={d} aria-label={d === "income" ? T.income : T.expense}>
              <div className="vek-loc-listhead">
                <h3>{d === "income" ? T.income : T.expense}</h3>
                <span className="vek-muted">{activeLine(list)}</span>
                <button type="button" onClick={() => (setError(null), setForm(d))}>
                  {T.add}
                </button>
              </div>
              {list.length === 0 ? (
                <p className="vek-muted">{noCategories(d)}</p>
              ) : (
                <ul className="vek-loc-cats">
                  {list.map((c) => (
                    <li key={c.id} className={c.is_active ? "" : "vek-loc-off"}>
                      <span>{c.name}</span> <code>{c.code}</code>
                      <button type="button" disabled={busy === c.id} onClick={() => void toggle(c)}>
                        {c.is_active ? T.disable : T.enable}
                      </button>
                    </li>
                  ))}
                </ul>
              )}
            </section>
          );
        })}
      </div>
    </section>
  );
}

function CategoryForm(p: { direction: Direction; error: string | null; onError: (t: string | null) => void; onCancel: () => void; onCreated: () => void }) {
  const [direction, setDirection] = useState<Direction>(p.direction);
  const [name, setName] = useState("");
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const body = categoryBody(name, direction, code);
  const submit = async () => {
    if (!body || busy) return;
    setBusy(true);
    p.onError(null);
    const done = await runWrite(() => createCategory(body), { failed: T.failed });
    setBusy(false);
    if (done.kind === "failed") p.onError(done.error);
    else p.onCreated();
  };
  return (
    <form
      className="vek-loc-catform"
      aria-label={T.form}
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <h3>{T.form}</h3>
      <div className="vek-loc-fields">
        <label className="vek-loc-field">
          {T.direction}
          <select value={direction} onChange={(e) => setDirection(e.target.value as Direction)}>
            <option value="expense">Expense</option>
            <option value="income">Income</option>
          </select>
        </label>
        <label className="vek-loc-field">
          {T.name}
          <input value={name} placeholder={namePlaceholder(direction)} onChange={(e) => setName(e.target.value)} />
        </label>
        <label className="vek-loc-field">
          {T.code}
          <input value={code} placeholder={T.codePlaceholder} onChange={(e) => setCode(categoryCode(e.target.value))} />
        </label>
      </div>
      {p.error ? (
        <p role="alert" className="vek-loc-error">
          {p.error}
        </p>
      ) : null}
      <div className="vek-loc-actions">
        <button type="button" onClick={p.onCancel}>
          Cancel
        </button>
        <button type="submit" className="vek-primary" disabled={!body || busy}>
          {busy ? T.saving : T.create}
        </button>
      </div>
    </form>
  );
}
