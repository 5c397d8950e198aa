// The stored-file preview over a page: images fitted, PDFs in a frame, text
// and CSV as text nodes only, other kinds a sentence and "Download to open".
import { useEffect, useMemo, useState } from "react";
import { getWebToken } from "../api/web-token";
import { apiBase } from "../start/web-session";
import {
  blobType,
  DOWNLOAD_FAILED,
  loadPreview,
  noneSentence,
  previewAddress,
  previewKind,
  previewSubtitle,
  type PreviewContent,
  type PreviewFetch,
  type PreviewTarget,
} from "./file-preview";
import "./file-preview-overlay.css";

export interface FilePreviewProps {
  target: PreviewTarget;
  onClose: () => void;
  // The fetch the file comes through (the page's own by default).
  fetch?: PreviewFetch;
}

const pageFetch: PreviewFetch = (url, init) => fetch(url, init);

// The file's bytes for a download, typed from its kind like the shown object.
async function fetchFile(target: PreviewTarget, get: PreviewFetch): Promise<Blob> {
  const address = previewAddress(apiBase(), target.url);
  if (!address) throw new Error(DOWNLOAD_FAILED);
  const token = getWebToken();
  const res = await get(address, { headers: token ? { Authorization: `Bearer ${token}` } : {} });
  if (!res.ok) throw new Error(DOWNLOAD_FAILED);
  return new Blob([await res.arrayBuffer()], { type: blobType(previewKind(target.fileName, target.mimeType), target.fileName) });
}

export function FilePreviewOverlay({ target, onClose, fetch: get = pageFetch }: FilePreviewProps) {
  const [content, setContent] = useState<PreviewContent | null>(null);
  const [failed, setFailed] = useState<string | null>(null);

  // Another file starts from nothing, not from the last one's content.
  const [contentFor, setContentFor] = useState({ target, get });
  if (contentFor.target !== target || contentFor.get !== get) {
    setContentFor({ target, get });
    setContent(null);
  }

  useEffect(() => {
    let live = true;
    void loadPreview(target, { apiBase: apiBase(), token: getWebToken(), fetch: get }).then((c) => live && setContent(c));
    return () => {
      live = false;
    };
  }, [target, get]);

  // The object address lives while the overlay shows it.
  const objectUrl = useMemo(
    () => (content && (content.kind === "image" || content.kind === "pdf") ? URL.createObjectURL(content.blob) : null),
    [content],
  );
  useEffect(() => () => void (objectUrl && URL.revokeObjectURL(objectUrl)), [objectUrl]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && onClose();
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);

  const download = async () => {
    setFailed(null);
    try {
      let address = objectUrl;
      if (!address) {
        address = URL.createObjectURL(await fetchFile(target, get));
      }
      const link = document.createElement("a");
      link.href = address;
      link.download = target.fileName;
      document.body.append(link);
      link.click();
      link.remove();
    } catch {
      setFailed(DOWNLOAD_FAILED);
    }
  };

  return (
    <div className="fp-backdrop" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <section className="fp" role="dialog" aria-label={target.title || target.fileName}>
        <header className="fp-head">
          <div>
            <h2>{target.title || target.fileName}</h2>
            <p className="fp-muted">{previewSubtitle(target.fileName, target.sizeBytes)}</p>
          </div>
          <button type="button" onClick={() => void download()}>
            Download
          </button>
          <button type="button" onClick={onClose}>
            Close
          </button>
        </header>
        {failed && <p className="fp-error">{failed}</p>}
        <div className="fp-body">
          {content === null && <p className="fp-muted">Opening…</p>}
          {content?.kind === "error" && <p className="fp-error">{content.message}</p>}
          {content?.kind === "image" && objectUrl && <img className="fp-image" src={objectUrl} alt={target.fileName} />}
          {content?.kind === "pdf" && objectUrl && <iframe className="fp-pdf" sandbox="" src={objectUrl} title={target.fileName} />}
          {content?.kind === "text" && (
            <pre className="fp-text">
              {content.preview.text}
              {content.preview.note && `\n\n${content.preview.note}`}
            </pre>
          )}
          {content?.kind === "table" && (
            <>
              {content.preview.header.length > 0 && (
                <table className="fp-table">
                  <thead>
                    <tr>
                      {content.preview.header.map((h, i) => (
                        <th key={i}>{h}</th>
                      ))}
                    </tr>
                  </thead>
                  <tbody>
                    {content.preview.rows.map((row, i) => (
                      <tr key={i}>
                        {row.map((cell, j) => (
                          <td key={j}>{cell}</td>
                        ))}
                      </tr>
                    ))}
                  </tbody>
                </table>
              )}
              {content.preview.note && <p className="fp-muted">{content.preview.note}</p>}
            </>
          )}
          {content?.kind === "none" && (
            <div className="fp-none">
              <p>{noneSentence(target.fileName)}</p>
              <button type="button" onClick={() => void download()}>
                Download to open
              </button>
            </div>
          )}
        </div>
      </section>
    </div>
  );
}
