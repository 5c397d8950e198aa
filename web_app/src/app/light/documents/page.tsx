// The documents page: the business's files on the server, kept private or
// shared with the accountant, sorted into folders, and the accountant's open
// requests answered with files.
import { useMemo, useRef, useState } from "react";
import { FilePreviewOverlay } from "@ui/printable/file-preview-overlay";
import type { PreviewTarget } from "@ui/printable/file-preview";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { usePageKeys } from "@ui/shared/page-keys";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { businessId, useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { runRefusable } from "@web/lib/page-kit/refusal";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { documentIdOf, documentsPath, downloadDocument, moveDocument, removeDocument, renameDocument, REQUESTS_PATH, setShared } from "@web/lib/page-kit/documents-api";
import { DocumentGrid, DocumentList, type DocumentActions } from "./document-views";
import { EditDialog, type EditKind } from "./edit-dialog";
import {
  ACCEPT, emptyTexts, filePath, folderList, inView, openRequests, replyPath, shownDocuments, subtitle, TEXTS, uploadNotice, uploadPath, VIEWS,
  type DocumentFile, type DocumentRequest, type Shown,
} from "@web/lib/page-kit/documents-logic";
import { DocumentsToolbar, SideList, UploadProgress } from "./page-parts";
import { RequestCards } from "./request-cards";
import { useUploads } from "./uploads";
import "./documents.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

const hasFiles = (e: React.DragEvent) => [...e.dataTransfer.types].includes("Files");

export default function DocumentsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const bid = businessId(auth);
  const list = useBusinessData<{ documents?: DocumentFile[] }>(auth, bid ? documentsPath(bid) : null);
  const asked = useBusinessData<unknown>(auth, REQUESTS_PATH);
  const waiting = useWaitingIds(auth.token, documentIdOf);
  const [shown, setShown] = useState<Shown>({ view: "all", folder: null, search: "", type: "all", sort: "newest" });
  const [layout, setLayout] = useState<"grid" | "list">("grid");
  const [notice, showNotice, faded] = useNotice();
  const [error, setError] = useState<string | null>(null);
  const [preview, setPreview] = useState<PreviewTarget | null>(null);
  const [editing, setEditing] = useState<{ kind: EditKind; doc: DocumentFile } | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [dragging, setDragging] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const picker = useRef<HTMLInputElement>(null);
  const uploads = useUploads();

  const docs = useMemo(() => list.data?.documents ?? [], [list.data]);
  // A failed request list reads as none.
  const requests = openRequests(Array.isArray(asked.data) ? (asked.data as DocumentRequest[]) : []);
  const folders = useMemo(() => folderList(docs), [docs]);
  const visible = useMemo(() => shownDocuments(docs, shown), [docs, shown]);

  const openPicker = () => picker.current?.click();
  usePageKeys({ search: preview ? undefined : searchRef, letters: preview ? undefined : { u: openPicker } });

  if (!auth.token) return null;

  const viewLabel = shown.folder ?? VIEWS.find((v) => v.key === shown.view)!.label;
  const write = async (send: Parameters<typeof runRefusable>[0], failed: string, done: string) => {
    setError(null);
    const out = await runRefusable(send, failed);
    if (out.kind === "failed") {
      setError(out.error);
      return false;
    }
    showNotice(out.kind === "queued" ? out.notice : done);
    list.reload();
    return true;
  };

  const upload = async (files: File[], request: DocumentRequest | null) => {
    if (!bid || files.length === 0) return;
    setError(null);
    const folder = request ? null : shown.folder;
    const filed = await uploads.send(files, request ? replyPath(request.id) : uploadPath(bid, folder));
    if (filed > 0) {
      showNotice(uploadNotice(filed, folder, request !== null));
      list.reload();
      if (request) asked.reload();
    }
  };

  const actions: DocumentActions = {
    open: (d) => setPreview({ url: filePath(d), fileName: d.file_name, mimeType: d.mime_type, title: d.title, sizeBytes: d.size_bytes }),
    share: (d) => void write(() => setShared(d), TEXTS.shareFailed, d.shared_with_practice ? TEXTS.private(d.title) : TEXTS.shared(d.title)),
    download: (d) => {
      setError(null);
      void downloadDocument(d).then((ok) => ok || setError(TEXTS.openFailed));
    },
    rename: (d) => setEditing({ kind: "rename", doc: d }),
    move: (d) => setEditing({ kind: "move", doc: d }),
    remove: (d) =>
      setConfirm({
        title: TEXTS.removeTitle(d.title),
        message: d.shared_with_practice ? TEXTS.removeShared : TEXTS.removePrivate,
        confirmLabel: TEXTS.removeIt,
        tone: "danger",
        onConfirm: () => write(() => removeDocument(d), TEXTS.removeFailed, TEXTS.removed(d.title)),
      }),
  };

  const saveEdit = (kind: EditKind, d: DocumentFile, value: string) =>
    kind === "rename"
      ? write(() => renameDocument(d, value), TEXTS.saveFailed, TEXTS.renamed(value))
      : write(() => moveDocument(d, value), TEXTS.saveFailed, value ? TEXTS.moved(value) : TEXTS.takenOut);

  const counts = Object.fromEntries(VIEWS.map((v) => [v.key, docs.filter((d) => inView(d, v.key)).length]));
  const empty = emptyTexts(docs, shown);
  const head = list.data ? subtitle(docs) : (list.error ?? TEXTS.loading);

  return (
    <PageHeader
      title={TEXTS.title}
      subtitle={head}
      actions={[
        { label: TEXTS.upload, icon: "upload", primary: true, onClick: openPicker },
        { label: TEXTS.collaboration, href: TEXTS.collaborationPath },
      ]}
    >
      <div
        className="vek-doc-page"
        onDragOver={(e) => {
          if (!hasFiles(e)) return;
          e.preventDefault();
          setDragging(true);
        }}
        onDragLeave={(e) => {
          if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setDragging(false);
        }}
        onDrop={(e) => {
          e.preventDefault();
          setDragging(false);
          void upload([...e.dataTransfer.files], null);
        }}
      >
        <input
          ref={picker}
          type="file"
          multiple
          hidden
          accept={ACCEPT}
          aria-label={TEXTS.chooseFiles}
          onChange={(e) => {
            const files = [...(e.target.files ?? [])];
            e.target.value = "";
            void upload(files, null);
          }}
        />
        <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={TEXTS.loadWhat} />
        {error && (
          <div className="vek-doc-error" role="alert">
            <span>{error}</span>
            <button type="button" onClick={() => setError(null)}>{TEXTS.dismiss}</button>
          </div>
        )}
        <NoticeLine notice={notice} faded={faded} className="vek-doc-notice" />
        <RequestCards requests={requests} onFiles={(r, files) => void upload(files, r)} />
        <div className="vek-doc-body">
          <SideList counts={counts} folders={folders} shown={shown} onShow={(next) => setShown((s) => ({ ...s, ...next }))} />
          <div className="vek-doc-main">
            <DocumentsToolbar shown={shown} viewLabel={viewLabel} layout={layout} searchRef={searchRef} onShow={(next) => setShown((s) => ({ ...s, ...next }))} onLayout={setLayout} />
            {uploads.rows && <UploadProgress rows={uploads.rows} />}
            {list.data && visible.length === 0 ? (
              <button type="button" className="vek-doc-empty" onClick={openPicker}>
                <strong>{empty.title}</strong>
                <span>{empty.detail}</span>
              </button>
            ) : layout === "grid" ? (
              <DocumentGrid docs={visible} actions={actions} waiting={waiting} />
            ) : (
              <DocumentList docs={visible} actions={actions} waiting={waiting} />
            )}
          </div>
        </div>
        {dragging && (
          <div className="vek-doc-drop" aria-hidden="true">
            <strong>
              {TEXTS.dropTo}
              {TEXTS.dropWhere(shown.folder)}
            </strong>
            <span>{TEXTS.dropHint}</span>
          </div>
        )}
      </div>
      {editing && (
        <EditDialog
          kind={editing.kind}
          doc={editing.doc}
          folders={folders.map((f) => f.name)}
          onSave={(v) => saveEdit(editing.kind, editing.doc, v)}
          onClose={() => setEditing(null)}
        />
      )}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
      {preview && <FilePreviewOverlay target={preview} onClose={() => setPreview(null)} />}
    </PageHeader>
  );
}

