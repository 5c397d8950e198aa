// The pieces every settings page is built from: the header with its way
// back, cards, labelled rows, switches, the one message line, the save bar
// and the owner's note for people who may only look.
import { useState, type ReactNode } from "react";
import { PageLink } from "@ui/shared/page-link";
import "./settings.css";

export const SAVE_FAILED = "That did not save.";
export const ownerOnly = (what: string) => `Only the owner can change ${what}. You can see it here.`;

export function SettingsHeader({ title, detail }: { title: string; detail: string }) {
  return (
    <header className="vek-set-head">
      <PageLink href="/light/settings" className="vek-set-back">
        ← Settings
      </PageLink>
      <h1>{title}</h1>
      <p className="vek-muted">{detail}</p>
    </header>
  );
}

export function SettingsCard({ title, detail, side, children }: { title: string; detail?: ReactNode; side?: ReactNode; children?: ReactNode }) {
  return (
    <section className="vek-set-card" aria-label={title}>
      <div className="vek-set-card-head">
        <div>
          <h2>{title}</h2>
          {detail ? <p className="vek-muted">{detail}</p> : null}
        </div>
        {side ? <div className="vek-set-side">{side}</div> : null}
      </div>
      {children}
    </section>
  );
}

export function SettingsRow({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  return (
    <div className="vek-set-row">
      <label>
        <span className="vek-set-label">{label}</span>
        {children}
      </label>
      {hint ? <small className="vek-muted">{hint}</small> : null}
    </div>
  );
}

export function SettingsSwitch(p: { label: string; hint?: string; checked: boolean; disabled?: boolean; onChange: (on: boolean) => void }) {
  return (
    <div className="vek-set-switch">
      <button type="button" role="switch" aria-checked={p.checked} aria-label={p.label} disabled={p.disabled} onClick={() => p.onChange(!p.checked)}>
        <span className="vek-set-knob" />
      </button>
      <div>
        <span>{p.label}</span>
        {p.hint ? <small className="vek-muted">{p.hint}</small> : null}
      </div>
    </div>
  );
}

// Either what failed or what just happened, never both.
export function StatusLine({ error, notice }: { error: string | null; notice: string | null }) {
  if (error)
    return (
      <p role="alert" className="vek-set-error">
        {error}
      </p>
    );
  if (notice)
    return (
      <p role="status" className="vek-set-notice">
        {notice}
      </p>
    );
  return null;
}

export function SaveBar(p: { dirty: boolean; saving: boolean; disabled?: boolean; label?: string; onUndo: () => void; onSave: () => void }) {
  if (!p.dirty) return null;
  return (
    <div className="vek-set-savebar" role="region" aria-label="Unsaved changes">
      <span>You have unsaved changes.</span>
      <button type="button" disabled={p.saving} onClick={p.onUndo}>
        Undo
      </button>
      <button type="button" className="vek-primary" disabled={p.saving || p.disabled} onClick={p.onSave}>
        {p.saving ? "Saving…" : (p.label ?? "Save changes")}
      </button>
    </div>
  );
}

export function OwnerNote({ owner, what }: { owner: boolean; what: string }) {
  if (owner) return null;
  return <p className="vek-set-owner">{ownerOnly(what)}</p>;
}

// A page's message line: a new notice clears the error and the other way round.
export function useStatusLine() {
  const [line, setLine] = useState<{ error: string | null; notice: string | null }>({ error: null, notice: null });
  return {
    ...line,
    fail: (error: string) => setLine({ error, notice: null }),
    tell: (notice: string) => setLine({ error: null, notice }),
    clear: () => setLine({ error: null, notice: null }),
  };
}
