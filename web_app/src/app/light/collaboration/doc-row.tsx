// One of the business's documents on the documents tab.
import { DOCS, documentLine, documentState } from "./docs-tab-logic";
import type { DocumentFile } from "@web/lib/page-kit/documents-logic";

interface Props {
  doc: DocumentFile;
  onOpen: (d: DocumentFile) => void;
  onShare: (d: DocumentFile) => void;
  onRemove: ((d: DocumentFile) => void) | null;
}

export function DocumentRow({ doc: d, onOpen, onShare, onRemove }: Props) {
  const state = documentState(d);
  return (
    <li>
      <span className="vek-co-who">
        <button type="button" className="vek-co-link" onClick={() => onOpen(d)}>{d.title}</button>
        <small className="vek-muted">{documentLine(d)}</small>
      </span>
      {state.kind === "label" ? (
        <small className="vek-co-tag">{state.text}</small>
      ) : (
        <button type="button" aria-pressed={state.shared} onClick={() => onShare(d)}>{state.shared ? DOCS.shared : DOCS.share}</button>
      )}
      {onRemove ? (
        <button type="button" aria-label={DOCS.removeLabel(d.title)} title={DOCS.removeLabel(d.title)} onClick={() => onRemove(d)}>{DOCS.remove}</button>
      ) : null}
    </li>
  );
}
