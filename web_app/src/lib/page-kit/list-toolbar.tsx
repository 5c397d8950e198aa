// The list toolbar of every page: tabs with counts (a tab whose count is not
// given shows none), a search applied after a
// pause, the period select and the Newer/Older pager, in the interface's look.
import { useEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import "./kit.css";

export const SEARCH_DELAY_MS = 300;

// The search as typed, and as applied 300 ms after the last key (trimmed);
// `onApplied` runs with each applied text (pages go back to page 1).
export function useDebouncedSearch(onApplied: () => void, delay = SEARCH_DELAY_MS) {
  const [typed, setTyped] = useState("");
  const [applied, setApplied] = useState("");
  const latest = useRef({ onApplied, applied });
  useEffect(() => {
    latest.current = { onApplied, applied };
  });
  useEffect(() => {
    const t = setTimeout(() => {
      const next = typed.trim();
      if (next === latest.current.applied) return;
      setApplied(next);
      latest.current.onApplied();
    }, delay);
    return () => clearTimeout(t);
  }, [typed, delay]);
  return { typed, setTyped, applied };
}

export function ListToolbar({ children }: { children: ReactNode }) {
  return <div className="vek-kit-toolbar">{children}</div>;
}

export function SearchBox({ label, placeholder, value, onChange, inputRef }: {
  label: string;
  placeholder?: string;
  value: string;
  onChange: (text: string) => void;
  inputRef?: RefObject<HTMLInputElement | null>;
}) {
  return (
    <input ref={inputRef} type="search" className="vek-kit-search" aria-label={label} placeholder={placeholder ?? label} value={value} onChange={(e) => onChange(e.target.value)} />
  );
}

export interface Tab<K extends string> {
  key: K;
  label: string;
}

export function ListTabs<K extends string>({ tabs, value, counts, onChange }: { tabs: readonly Tab<K>[]; value: K; counts?: Partial<Record<K, number>> | null; onChange: (key: K) => void }) {
  return (
    <div className="vek-kit-tabs" role="tablist">
      {tabs.map((t) => (
        <button key={t.key} type="button" role="tab" aria-selected={value === t.key} className="vek-kit-tab" onClick={() => onChange(t.key)}>
          {t.label}
          {counts?.[t.key] !== undefined ? (
            <>
              {" "}
              <span className="vek-kit-count">{counts[t.key]}</span>
            </>
          ) : null}
        </button>
      ))}
    </div>
  );
}

export function PeriodSelect<K extends string>({ label, options, value, onChange }: { label: string; options: readonly Tab<K>[]; value: K; onChange: (key: K) => void }) {
  return (
    <label className="vek-kit-field">
      {label}
      <select className="vek-kit-select" value={value} onChange={(e) => onChange(e.target.value as K)}>
        {options.map((o) => (
          <option key={o.key} value={o.key}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
}

// Shown only when there is more than one page.
export function Pager({ page, pages, onPage }: { page: number; pages: number; onPage: (page: number) => void }) {
  if (pages <= 1) return null;
  return (
    <nav className="vek-kit-pager" aria-label="Pages">
      <button type="button" className="vek-kit-button" disabled={page <= 1} onClick={() => onPage(page - 1)}>
        Newer
      </button>
      <span>{`Page ${page} of ${pages}`}</span>
      <button type="button" className="vek-kit-button" disabled={page >= pages} onClick={() => onPage(page + 1)}>
        Older
      </button>
    </nav>
  );
}
