// One of the accountant's document requests: its files (opened in the file
// preview), a drop zone for one file at a time, and its conversation.
import { useRef, useState } from "react";
import { getWebToken } from "@ui/api";
import type { PreviewTarget } from "@ui/printable/file-preview";
import { usePageData } from "@web/lib/page-frame/page-data";
import { shortDateTime } from "@web/lib/page-helpers";
import { uploadFile } from "@web/lib/page-kit/upload-file";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { ACCEPT, refusedBeforeSending, replyPath, type DocumentRequest } from "@web/lib/page-kit/documents-logic";
import {
  DOCS, isWaiting, requestFileLine, requestFilePath, requestFilesPath, requestMessagesPath, requestMeta, uploadFailure,
  type RequestFile, type RequestMessage,
} from "./docs-tab-logic";
import type { PageLines } from "./lines";

const hasFiles = (e: React.DragEvent) => [...e.dataTransfer.types].includes("Files");

interface Props {
  request: DocumentRequest;
  business: string | null;
  lines: PageLines;
  onPreview: (t: PreviewTarget) => void;
  onSent: () => void;
}

export function RequestCard({ request: r, business, lines, onPreview, onSent }: Props) {
  const token = getWebToken();
  const files = usePageData<RequestFile[]>(requestFilesPath(r.id), token);
  const messages = usePageData<RequestMessage[]>(requestMessagesPath(r.id), token);
  const picker = useRef<HTMLInputElement>(null);
  const [over, setOver] = useState(false);
  const [sending, setSending] = useState(false);
  const [reply, setReply] = useState("");
  const [replying, setReplying] = useState(false);
  const [replyError, setReplyError] = useState<string | null>(null);
  const list = Array.isArray(files.data) ? files.data : [];
  const talk = Array.isArray(messages.data) ? messages.data : [];

  const send = async (file: File | undefined) => {
    if (!file || sending) return;
    const refused = refusedBeforeSending(file.size);
    if (refused) return lines.fail(`${file.name}: ${refused}`);
    setSending(true);
    const a = await uploadFile(replyPath(r.id), file);
    setSending(false);
    if (!a.ok) return lines.fail(uploadFailure(a, DOCS.sendFailed));
    lines.done(DOCS.fileSent(file.name));
    files.reload();
    onSent();
  };
  const post = async () => {
    const text = reply.trim();
    if (!text || replying) return;
    setReplying(true);
    const out = await runWrite(() => pageWrite(requestMessagesPath(r.id), { method: "POST", body: { body: text }, queue: "never" }), { failed: DOCS.replyFailed });
    setReplying(false);
    if (out.kind === "failed") return setReplyError(out.error);
    setReplyError(null);
    setReply("");
    messages.reload();
  };

  return (
    <li className="vek-co-docreq" aria-label={r.title}>
      <header className="vek-co-cardhead">
        <span>
          <strong>{r.title}</strong>
          {r.detail ? <p className="vek-muted">{r.detail}</p> : null}
          <small className={r.overdue ? "vek-danger" : "vek-muted"}>{requestMeta(r, business)}</small>
        </span>
        <span className={isWaiting(r) ? "vek-co-tag vek-co-late" : "vek-co-tag"}>{isWaiting(r) ? DOCS.waiting : DOCS.sent}</span>
      </header>
      {list.length > 0 ? (
        <ul className="vek-co-docfiles">
          {list.map((f) => (
            <li key={f.id}>
              <button
                type="button"
                className="vek-co-link"
                onClick={() => onPreview({ url: requestFilePath(f), fileName: f.file_name, mimeType: f.mime_type ?? null, title: f.file_name, sizeBytes: f.size_bytes })}
              >
                {f.file_name}
              </button>{" "}
              <small className="vek-muted">{requestFileLine(f)}</small>
            </li>
          ))}
        </ul>
      ) : null}
      <button
        type="button"
        className={over ? "vek-co-drop over" : "vek-co-drop"}
        disabled={sending}
        onClick={() => picker.current?.click()}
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
          void send(e.dataTransfer.files[0]);
        }}
      >
        {sending ? DOCS.sending : list.length > 0 ? DOCS.addAnother : DOCS.drop}
      </button>
      <input
        ref={picker}
        type="file"
        hidden
        accept={ACCEPT}
        aria-label={`${DOCS.drop}: ${r.title}`}
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          void send(file);
        }}
      />
      {talk.length > 0 ? (
        <ul className="vek-co-history">
          {talk.map((m) => (
            <li key={m.id}>
              <strong>{m.author_name || (m.author_side === "practice" ? DOCS.fromAccountant : DOCS.youSent)}</strong> <small className="vek-muted">{shortDateTime(m.created_at)}</small>
              <p>{m.body}</p>
            </li>
          ))}
        </ul>
      ) : null}
      {replyError ? <p role="alert" className="vek-danger">{replyError}</p> : null}
      <div className="vek-co-newcomment">
        <input
          aria-label={`${DOCS.reply} ${r.title}`}
          placeholder={DOCS.reply}
          value={reply}
          onChange={(e) => setReply(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              void post();
            }
          }}
        />
        <button type="button" disabled={replying || !reply.trim()} onClick={() => void post()}>{DOCS.send}</button>
      </div>
    </li>
  );
}
