// "New location": the kind, name, provider, currency and an optional opening balance.
import { useState } from "react";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { runWrite } from "@web/lib/page-kit/write";
import { createLocation } from "./api";
import { CREATE_TEXTS as T, createBody, currencyField, emptyCreateForm, KINDS, type CreateForm } from "./locations-logic";

export function NewLocation({ onCreated }: { onCreated: () => void }) {
  const [form, setForm] = useState<CreateForm>(emptyCreateForm);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const set = (patch: Partial<CreateForm>) => setForm((f) => ({ ...f, ...patch }));
  const kind = KINDS.find((k) => k.type === form.type)!;
  const body = createBody(form);

  const submit = async () => {
    if (!body || busy) return;
    setBusy(true);
    setError(null);
    const done = await runWrite(() => createLocation(body), { failed: T.failed });
    setBusy(false);
    if (done.kind === "failed") setError(done.error);
    else onCreated();
  };

  return (
    <section className="vek-loc-card vek-loc-new" aria-label={T.title}>
      <h2>{T.title}</h2>
      <strong>{T.subtitle}</strong>
      <p className="vek-muted">{T.intro}</p>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <div className="vek-loc-kinds" role="group" aria-label="Kind">
          {KINDS.map((k) => (
            <button key={k.type} type="button" aria-pressed={form.type === k.type} onClick={() => set({ type: k.type })}>
              {k.label}
            </button>
          ))}
        </div>
        <p className="vek-muted">{kind.hint}</p>
        <div className="vek-loc-fields">
          <label className="vek-loc-field">
            {T.name}
            <input value={form.label} placeholder={kind.name} onChange={(e) => set({ label: e.target.value })} />
          </label>
          <label className="vek-loc-field">
            {T.provider}
            <input value={form.provider} placeholder={kind.provider} onChange={(e) => set({ provider: e.target.value })} />
          </label>
          <label className="vek-loc-field">
            {T.currency}
            <input value={form.currency} placeholder={T.currencyPlaceholder} onChange={(e) => set({ currency: currencyField(e.target.value) })} />
          </label>
        </div>
        <label className="vek-loc-switch">
          <input type="checkbox" checked={form.withStart} onChange={(e) => set({ withStart: e.target.checked })} />
          <span>
            {T.start}
            <small className="vek-muted"> {T.startHint}</small>
          </span>
        </label>
        {form.withStart ? (
          <label className="vek-loc-field">
            {T.start}
            <input inputMode="decimal" value={form.start} placeholder="0.00" onChange={(e) => set({ start: e.target.value })} />
          </label>
        ) : null}
        <p className="vek-muted">{form.withStart && form.start.trim() !== "" ? T.withStart : T.noStart}</p>
        {form.withStart && amountUnread(form.start, form.currency || "USD") ? <p role="alert">{AMOUNT_NOT_READ}</p> : null}
        {error ? (
          <p role="alert" className="vek-loc-error">
            {error}
          </p>
        ) : null}
        <button type="submit" className="vek-primary" disabled={!body || busy}>
          {busy ? T.creating : T.create}
        </button>
      </form>
    </section>
  );
}
