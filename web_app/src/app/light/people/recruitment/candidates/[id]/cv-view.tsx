// The candidate's CV, fetched once with the bearer header: a PDF in a
// sandboxed frame, a text file as text, an image as an image, anything else
// to download under its own name.
import { useEffect, useMemo, useState } from "react";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { C, cvBlobType, cvKind, wordFileText } from "./candidate-logic";

export function CvView({ candidateId, fileName }: { candidateId: string; fileName: string | null }) {
  const [blob, setBlob] = useState<Blob | null>(null);
  const [text, setText] = useState<string | null>(null);
  const [failed, setFailed] = useState(false);
  const kind = cvKind(fileName);
  useEffect(() => {
    // a new candidate mounts a new view (keyed by id), so nothing is reset here
    let live = true;
    void apiFileRequest(`/hr/candidates/${encodeURIComponent(candidateId)}/cv`)
      .then(async (res) => {
        if (!res.ok) throw new Error(C.cvFailed);
        const bytes = await res.arrayBuffer();
        const b = new Blob([bytes], { type: cvBlobType(kind, fileName) });
        if (!live) return;
        setBlob(b);
        if (kind === "text") setText(new TextDecoder().decode(bytes));
      })
      .catch(() => live && setFailed(true));
    return () => {
      live = false;
    };
  }, [candidateId, kind, fileName]);
  const url = useMemo(() => (blob ? URL.createObjectURL(blob) : null), [blob]);
  useEffect(() => () => void (url && URL.revokeObjectURL(url)), [url]);

  if (failed) return <p role="alert" className="vek-danger">{C.cvFailed}</p>;
  if (!blob || !url) return <p className="vek-muted">{C.opening}</p>;
  const name = fileName || "cv";
  return (
    <div>
      <div className="vek-hiring-actions">
        {kind === "other" ? null : (
          <a href={url} target="_blank" rel="noopener noreferrer">
            {C.openFull}
          </a>
        )}
        <button type="button" onClick={() => saveBlob(blob, name)}>
          {C.download}
        </button>
      </div>
      {kind === "pdf" ? <iframe className="vek-hiring-cv" sandbox="" src={url} title={name} /> : null}
      {kind === "text" ? <pre className="vek-hiring-cv-text">{text}</pre> : null}
      {kind === "image" ? <img className="vek-hiring-cv-image" src={url} alt={name} /> : null}
      {kind === "other" ? <p className="vek-muted">{wordFileText(name)}</p> : null}
    </div>
  );
}
