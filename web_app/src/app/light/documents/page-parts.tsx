// The side list of views and folders, the search/type/sort/layout toolbar
// and the upload progress list.
import type { RefObject } from "react";
import { SearchBox } from "@web/lib/page-kit/list-toolbar";
import { SORTS, TEXTS, TYPE_FILTERS, uploadProgressTitle, uploadStateText, VIEWS, type Shown, type Sort, type TypeFilter, type UploadRow, type View } from "@web/lib/page-kit/documents-logic";

export function SideList({ counts, folders, shown, onShow }: {
  counts: Record<string, number>;
  folders: ReadonlyArray<{ name: string; count: number }>;
  shown: Shown;
  onShow: (next: Partial<Shown>) => void;
}) {
  return (
    <nav className="vek-doc-side" aria-label={TEXTS.title}>
      <ul>
        {VIEWS.map((v) => (
          <li key={v.key}>
            <button type="button" aria-current={shown.folder === null && shown.view === v.key} onClick={() => onShow({ view: v.key as View, folder: null })}>
              <span>{v.label}</span> <span className="vek-kit-count">{counts[v.key] ?? 0}</span>
            </button>
          </li>
        ))}
      </ul>
      {folders.length > 0 && (
        <>
          <h3>{TEXTS.folders}</h3>
          <ul>
            {folders.map((f) => (
              <li key={f.name}>
                <button type="button" aria-current={shown.folder === f.name} onClick={() => onShow({ view: "all", folder: f.name })}>
                  <span>{f.name}</span> <span className="vek-kit-count">{f.count}</span>
                </button>
              </li>
            ))}
          </ul>
        </>
      )}
    </nav>
  );
}

export function DocumentsToolbar({ shown, viewLabel, layout, searchRef, onShow, onLayout }: {
  shown: Shown;
  viewLabel: string;
  layout: "grid" | "list";
  searchRef: RefObject<HTMLInputElement | null>;
  onShow: (next: Partial<Shown>) => void;
  onLayout: (l: "grid" | "list") => void;
}) {
  return (
    <div className="vek-kit-toolbar">
      <SearchBox label={TEXTS.search(viewLabel)} value={shown.search} onChange={(search) => onShow({ search })} inputRef={searchRef} />
      <select aria-label="Type" value={shown.type} onChange={(e) => onShow({ type: e.target.value as TypeFilter })}>
        {TYPE_FILTERS.map((t) => (
          <option key={t.key} value={t.key}>{t.label}</option>
        ))}
      </select>
      <select aria-label="Sort" value={shown.sort} onChange={(e) => onShow({ sort: e.target.value as Sort })}>
        {SORTS.map((t) => (
          <option key={t.key} value={t.key}>{t.label}</option>
        ))}
      </select>
      <div className="vek-kit-tabs" role="tablist" aria-label="Layout">
        {(["grid", "list"] as const).map((l) => (
          <button key={l} type="button" role="tab" className="vek-kit-tab" aria-selected={layout === l} onClick={() => onLayout(l)}>
            {l === "grid" ? TEXTS.grid : TEXTS.list}
          </button>
        ))}
      </div>
    </div>
  );
}

export function UploadProgress({ rows }: { rows: readonly UploadRow[] }) {
  return (
    <section className="vek-doc-progress" aria-live="polite">
      <strong>{uploadProgressTitle(rows)}</strong>
      <ul>
        {rows.map((r, i) => (
          <li key={i} className={r.state.kind === "failed" ? "vek-doc-failed" : undefined}>
            <span>{r.name}</span> <span>{uploadStateText(r.state)}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}
