// The documents tab: what the accountant has asked for, with files and
// messages per request, and the business's own documents with one-click
// sharing. Files go straight to the API as multipart uploads.
import { useRef, useState } from "react";
import { getWebToken, type WriteAnswer } from "@ui/api";
import { FilePreviewOverlay } from "@ui/printable/file-preview-overlay";
import type { PreviewTarget } from "@ui/printable/file-preview";
import { PageLink } from "@ui/shared/page-link";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, type PageAccount } from "@web/lib/page-kit/data";
import { uploadFile } from "@web/lib/page-kit/upload-file";
import { runWrite } from "@web/lib/page-kit/write";
import { removeDocument, REQUESTS_PATH, setShared } from "@web/lib/page-kit/documents-api";
import { ACCEPT, filePath, isOwned, refusedBeforeSending, type DocumentFile, type DocumentRequest } from "@web/lib/page-kit/documents-logic";
import { DocumentRow } from "./doc-row";
import { RequestCard } from "./doc-request-card";
import { addDocumentPath, DOCS, documentsListPath, folderNames, privateLine, splitRequests, uploadFailure } from "./docs-tab-logic";
import type { PageLines } from "./lines";
import { isRecordAnswer, record, rows } from "@web/lib/page-kit/answer";

function businessName(account: PageAccount): string | null {
  const b = account.session?.active_business as { name?: unknown } | null | undefined;
  return typeof b?.name === "string" ? b.name : null;
}

export function DocumentsTab({ account, lines }: { account: PageAccount; lines: PageLines }) {
  const token = getWebToken();
  const bid = businessId(account);
  const [folder, setFolder] = useState<string | null>(null);
  const requests = usePageData<DocumentRequest[]>(REQUESTS_PATH, token);
  const docs = usePageData<{ documents: DocumentFile[] }>(bid ? documentsListPath(bid, folder) : null, token, { accept: isRecordAnswer });
  const [preview, setPreview] = useState<PreviewTarget | null>(null);
  const [newFolder, setNewFolder] = useState("");
  const [adding, setAdding] = useState(false);
  const [folders, setFolders] = useState<string[]>([]);
  const picker = useRef<HTMLInputElement>(null);

  const list = rows(record(docs.data).documents);
  // The folder choice lists the folders of the whole cabinet, so it is read from the unfiltered list.
  const seen = folder === null && docs.data ? folderNames(list) : null;
  if (seen && seen.join("\n") !== folders.join("\n")) setFolders(seen);

  const split = splitRequests(Array.isArray(requests.data) ? requests.data : []);
  const business = businessName(account);

  const add = async (file: File | undefined) => {
    if (!file || !bid || adding) return;
    const refused = refusedBeforeSending(file.size);
    if (refused) return lines.fail(`${file.name}: ${refused}`);
    setAdding(true);
    const a = await uploadFile(addDocumentPath(bid, newFolder), file);
    setAdding(false);
    if (!a.ok) return lines.fail(uploadFailure(a, DOCS.storeFailed));
    lines.done(DOCS.stored(file.name));
    docs.reload();
  };
  const write = async <T,>(send: () => Promise<WriteAnswer<T>>, failed: string, done: string) => {
    const out = await runWrite(send, { failed });
    if (out.kind === "failed") return lines.fail(out.error);
    lines.done(out.kind === "queued" ? out.notice : done);
    docs.reload();
  };
  const share = (d: DocumentFile) =>
    void write(() => setShared(d), DOCS.shareFailed, d.shared_with_practice ? DOCS.noLongerShared(d.title) : DOCS.nowShared(d.title));
  const remove = (d: DocumentFile) => void write(() => removeDocument(d), DOCS.removeFailed, DOCS.removed(d.title));
  const open = (d: DocumentFile) => setPreview({ url: filePath(d), fileName: d.file_name, mimeType: d.mime_type, title: d.title, sizeBytes: d.size_bytes });

  const cards = (rs: DocumentRequest[]) => (
    <ul className="vek-co-docreqs">
      {rs.map((r) => (
        <RequestCard key={r.id} request={r} business={business} lines={lines} onPreview={setPreview} onSent={() => (requests.reload(), docs.reload())} />
      ))}
    </ul>
  );
  const priv = privateLine(list);

  return (
    <section className="vek-co-card vek-co-docs">
      <header className="vek-co-cardhead">
        <span>
          <p className="vek-co-eyebrow">{DOCS.eyebrow}</p>
          <h2>{DOCS.heading}</h2>
          <p className="vek-muted">{DOCS.detail}</p>
        </span>
        <span>
          <PageLink href={DOCS.cabinetPath}>{DOCS.openCabinet}</PageLink>
        </span>
      </header>
      {split.waiting.length > 0 ? (
        <>
          <h3>{DOCS.waitingOn}</h3>
          {cards(split.waiting)}
        </>
      ) : null}
      {split.answered.length > 0 ? (
        <>
          <h3>{DOCS.answered}</h3>
          {cards(split.answered)}
        </>
      ) : null}
      <h3>{DOCS.yours}</h3>
      <div className="vek-co-action">
        {folders.length > 0 ? (
          <label className="vek-co-tick">
            {DOCS.folderChoice}
            <select aria-label={DOCS.folderChoice} value={folder ?? ""} onChange={(e) => setFolder(e.target.value || null)}>
              <option value="">{DOCS.allFolders}</option>
              {folders.map((f) => <option key={f} value={f}>{f}</option>)}
            </select>
          </label>
        ) : null}
        <input aria-label={DOCS.folderField} placeholder={DOCS.folderField} value={newFolder} maxLength={120} onChange={(e) => setNewFolder(e.target.value)} />
        <button type="button" className="vek-primary" disabled={adding || !bid} onClick={() => picker.current?.click()}>{adding ? DOCS.adding : DOCS.add}</button>
        <input
          ref={picker}
          type="file"
          hidden
          accept={ACCEPT}
          aria-label={DOCS.add}
          onChange={(e) => {
            const file = e.target.files?.[0];
            e.target.value = "";
            void add(file);
          }}
        />
      </div>
      {docs.error ? (
        <p role="alert" className="vek-co-line vek-co-error">
          <span>{DOCS.loadFailed}</span>
          <button type="button" onClick={docs.reload}>{DOCS.retry}</button>
        </p>
      ) : null}
      {docs.data === null && docs.isLoading ? <p role="status" className="vek-muted">{DOCS.loading}</p> : null}
      {docs.data !== null && list.length === 0 ? <p className="vek-co-empty">{DOCS.empty}</p> : null}
      {priv ? <p className="vek-muted">{priv}</p> : null}
      <ul className="vek-co-members" aria-label={DOCS.yours}>
        {list.map((d) => (
          <DocumentRow key={d.id} doc={d} onOpen={open} onShare={share} onRemove={isOwned(d) ? remove : null} />
        ))}
      </ul>
      {preview ? <FilePreviewOverlay target={preview} onClose={() => setPreview(null)} /> : null}
    </section>
  );
}
