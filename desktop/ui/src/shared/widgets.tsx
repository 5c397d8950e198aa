// The standard load-error banner and empty state of every screen.
import type { CSSProperties, ReactNode } from "react";
import { PageLink } from "./page-link";

const banner: CSSProperties = {
  border: "1px solid #e7c3bd",
  background: "#fdf1ef",
  color: "#7a2418",
  borderRadius: 8,
  padding: "10px 14px",
  display: "flex",
  gap: 12,
  alignItems: "center",
};

export interface LoadErrorProps {
  error: string | null | undefined;
  isAuthError?: boolean;
  onRetry?: () => void;
  // Older data is still on screen.
  stale?: boolean;
  what?: string;
}

export function LoadError({ error, isAuthError, onRetry, stale, what = "this page" }: LoadErrorProps) {
  if (!error) return null;
  if (isAuthError) {
    return (
      <div role="alert" style={banner}>
        <span>Your session has ended. Sign in again to carry on.</span>
        <PageLink href="/login">Sign in</PageLink>
      </div>
    );
  }
  return (
    <div role="alert" style={banner}>
      <span>
        {error}
        {stale ? " Showing the figures from before." : ""}
      </span>
      {onRetry ? (
        <button type="button" aria-label={`Try loading ${what} again`} onClick={onRetry}>
          Try again
        </button>
      ) : null}
    </div>
  );
}

export interface LoadSource {
  error: string | null | undefined;
  isAuthError?: boolean;
  reload?: () => void;
  data?: unknown;
}

// LoadError for a data source: its data, when there is some, is the stale view.
export function SourceLoadError({ source, what }: { source: LoadSource; what?: string }) {
  return (
    <LoadError
      error={source.error}
      isAuthError={source.isAuthError}
      onRetry={source.reload}
      stale={source.data !== null && source.data !== undefined}
      what={what}
    />
  );
}

export interface EmptyStateProps {
  title: ReactNode;
  detail?: ReactNode;
  action?: ReactNode;
}

export function EmptyState({ title, detail, action }: EmptyStateProps) {
  return (
    <section style={{ textAlign: "center", padding: "40px 16px", color: "#5c544a" }}>
      <h2 style={{ fontSize: 16, margin: "0 0 6px", color: "#1f1b16" }}>{title}</h2>
      {detail ? <p style={{ margin: "0 0 14px" }}>{detail}</p> : null}
      {action ?? null}
    </section>
  );
}
