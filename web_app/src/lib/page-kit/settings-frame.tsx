// The pieces every settings page draws: the header with its back link, cards,
// the one line for the error or the notice, and the save bar shown while
// something changed.
import type { ReactNode } from "react";
import { PageLink } from "@ui/shared/page-link";
import "./settings-frame.css";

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
        {side ?? null}
      </div>
      {children}
    </section>
  );
}

// Either the error or the notice, never both.
export function SettingsMessage({ error, notice }: { error: string | null; notice: string | null }) {
  if (error) return <p className="vek-set-line vek-danger" role="alert">{error}</p>;
  if (notice) return <p className="vek-set-line vek-set-notice" role="status">{notice}</p>;
  return null;
}

export function SaveBar({ changed, saving, label = "Save changes", onUndo, onSave }: {
  changed: boolean;
  saving: boolean;
  label?: string;
  onUndo: () => void;
  onSave: () => void;
}) {
  if (!changed) return null;
  return (
    <div className="vek-set-save" role="region" aria-label="Unsaved changes">
      <span>You have unsaved changes.</span>
      <button type="button" onClick={onUndo} disabled={saving}>
        Undo
      </button>
      <button type="button" className="vek-primary" onClick={onSave} disabled={saving}>
        {saving ? "Saving…" : label}
      </button>
    </div>
  );
}
