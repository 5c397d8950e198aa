// A record's panel beside its list: titled, closed by its button or Escape
// (through the page keys, so a dialog over it closes first).
import type { ReactNode } from "react";
import { usePageKeys } from "@ui/shared/page-keys";

export function SidePanel({ label, title, subtitle, onClose, className, children }: {
  // the panel's accessible name
  label: string;
  title?: ReactNode;
  subtitle?: ReactNode;
  onClose: () => void;
  className?: string;
  children?: ReactNode;
}) {
  usePageKeys({ escape: onClose });
  return (
    <aside className={`vek-side-panel${className ? ` ${className}` : ""}`} aria-label={label}>
      <header className="vek-side-panel-head">
        <div>
          {title ? <h2>{title}</h2> : null}
          {subtitle ? <div className="vek-muted">{subtitle}</div> : null}
        </div>
        <button type="button" onClick={onClose}>
          Close
        </button>
      </header>
      {children}
    </aside>
  );
}
