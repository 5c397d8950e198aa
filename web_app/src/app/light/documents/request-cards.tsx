// The accountant's open requests: each card takes files dropped on it or
// chosen from it as the request's reply.
import { useRef, useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { ACCEPT, requestLine, TEXTS, type DocumentRequest } from "@web/lib/page-kit/documents-logic";

const hasFiles = (e: React.DragEvent) => [...e.dataTransfer.types].includes("Files");

function RequestCard({ r, onFiles }: { r: DocumentRequest; onFiles: (r: DocumentRequest, files: File[]) => void }) {
  const picker = useRef<HTMLInputElement>(null);
  const [over, setOver] = useState(false);
  return (
    <li
      className={over ? "vek-doc-request over" : "vek-doc-request"}
      onDragOver={(e) => {
        if (!hasFiles(e)) return;
        e.preventDefault();
        e.stopPropagation();
        setOver(true);
      }}
      onDragLeave={() => setOver(false)}
      onDrop={(e) => {
        e.preventDefault();
        e.stopPropagation();
        setOver(false);
        onFiles(r, [...e.dataTransfer.files]);
      }}
    >
      <div>
        <strong>{r.title}</strong>
        {r.detail && <p>{r.detail}</p>}
        <p className={r.overdue ? "vek-doc-muted vek-doc-overdue" : "vek-doc-muted"}>{requestLine(r)}</p>
        <p className="vek-doc-muted">
          {TEXTS.dropOnCard} <PageLink href={TEXTS.collaborationPath}>{TEXTS.replyInConversation}</PageLink>
        </p>
      </div>
      <button type="button" className="vek-primary" onClick={() => picker.current?.click()}>
        {TEXTS.sendFile}
      </button>
      <input
        ref={picker}
        type="file"
        multiple
        hidden
        accept={ACCEPT}
        aria-label={`${TEXTS.sendFile}: ${r.title}`}
        onChange={(e) => {
          const files = [...(e.target.files ?? [])];
          e.target.value = "";
          onFiles(r, files);
        }}
      />
    </li>
  );
}

export function RequestCards({ requests, onFiles }: { requests: readonly DocumentRequest[]; onFiles: (r: DocumentRequest, files: File[]) => void }) {
  if (requests.length === 0) return null;
  return (
    <section className="vek-doc-requests">
      <h2>{TEXTS.waiting(requests.length)}</h2>
      <ul>
        {requests.map((r) => (
          <RequestCard key={r.id} r={r} onFiles={onFiles} />
        ))}
      </ul>
    </section>
  );
}
