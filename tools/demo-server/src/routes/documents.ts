// The business's document store: uploads, sharing with the accountant,
// folders, names, removal and the files themselves; and the accountant's
// requests for documents with their replies.
import { ApiFail, bodyObject, invalid, noContent, notFound, ok, type Context, type Route } from "../http.js";
import { nextId, nowText, type Business } from "../state.js";
import { REQUESTED_FOLDER, type DocumentRecord } from "../seed-documents.js";
import { activeBusiness } from "./common.js";
import { EMPTY_FILE_TEXT, MAX_FILE_BYTES, NO_FILE_TEXT, TOO_BIG_TEXT } from "../state/documents.js";

export const NOT_OWNED_TEXT = "Only files you added yourself can be changed.";
export const BLANK_NAME_TEXT = "The name can't be blank.";
export const ANSWERED_TEXT = "This request is no longer open.";

const documentRecord = ({ business_id: _b, content_b64: _c, request_id: _r, ...d }: DocumentRecord) => d;

const owned = (d: DocumentRecord) => d.source !== "request" && d.uploaded_by_side !== "practice";

function ownBusiness(ctx: Context): Business {
  const b = activeBusiness(ctx);
  if (ctx.params.bid !== b.id) throw notFound("Business");
  return b;
}

function findDocument(ctx: Context, b: Business): DocumentRecord {
  const d = ctx.state.documents.documents.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!d) throw notFound("Document");
  return d;
}

function ownedDocument(ctx: Context): DocumentRecord {
  const d = findDocument(ctx, activeBusiness(ctx));
  if (!owned(d)) throw new ApiFail(403, NOT_OWNED_TEXT);
  return d;
}

// The one file of a multipart upload, or the refusal the page shows.
function uploadedFile(ctx: Context): { name: string; type: string; bytes: Buffer } {
  const part = ctx.parts?.find((p) => p.name === "file" && p.filename !== null);
  if (!part || !part.bytes) throw new ApiFail(422, NO_FILE_TEXT);
  if (part.size === 0) throw new ApiFail(422, EMPTY_FILE_TEXT);
  if (part.size > MAX_FILE_BYTES) throw new ApiFail(413, TOO_BIG_TEXT);
  const name = part.filename!.split(/[\\/]/).pop()!.trim() || "file";
  return { name, type: part.contentType || "application/octet-stream", bytes: part.bytes };
}

function folderText(v: unknown): string | null {
  if (v === undefined || v === null) return null;
  if (typeof v !== "string") throw invalid([["body", "folder"], "Input should be a valid string"]);
  const f = v.trim();
  if (f.length > 120) throw invalid([["body", "folder"], "String should have at most 120 characters"]);
  return f === "" ? null : f;
}

function store(ctx: Context, b: Business, file: { name: string; type: string; bytes: Buffer }, extra: Partial<DocumentRecord>): DocumentRecord {
  const d: DocumentRecord = {
    id: nextId(ctx.state, "doc"),
    business_id: b.id,
    title: file.name.replace(/\.[^.]*$/, "") || file.name,
    file_name: file.name,
    mime_type: file.type,
    size_bytes: file.bytes.length,
    folder: null,
    note: null,
    created_at: nowText(ctx.state),
    source: "upload",
    uploaded_by_side: "business",
    shared_with_practice: false,
    request_id: null,
    content_b64: file.bytes.toString("base64"),
    ...extra,
  };
  ctx.state.documents.documents.push(d);
  return d;
}

const fileReply = (d: DocumentRecord) => ({ status: 200, raw: { contentType: d.mime_type, text: Buffer.from(d.content_b64, "base64"), filename: d.file_name } });

export const documentRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/businesses/:bid/documents",
    handler: (ctx) => {
      const b = ownBusiness(ctx);
      const documents = ctx.state.documents.documents
        .filter((d) => d.business_id === b.id && (!ctx.query.get("folder") || d.folder === ctx.query.get("folder")))
        .sort((x, y) => y.created_at.localeCompare(x.created_at))
        .map(documentRecord);
      return ok({ documents });
    },
  },
  {
    method: "POST",
    pattern: "/businesses/:bid/documents",
    handler: (ctx) => {
      const b = ownBusiness(ctx);
      const file = uploadedFile(ctx);
      const folder = folderText(ctx.query.get("folder"));
      return ok(documentRecord(store(ctx, b, file, { folder, shared_with_practice: ctx.query.get("share") === "true" })), 201);
    },
  },
  {
    method: "GET",
    pattern: "/practice/my-document-requests",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const today = nowText(ctx.state).slice(0, 10);
      return ok(
        ctx.state.documents.requests
          .filter((r) => r.business_id === b.id)
          .map(({ business_id: _b, ...r }) => ({ ...r, overdue: r.status === "open" && r.due_date !== null && r.due_date < today })),
      );
    },
  },
  {
    method: "POST",
    pattern: "/practice/document-requests/:id/files",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const req = ctx.state.documents.requests.find((r) => r.business_id === b.id && r.id === ctx.params.id);
      if (!req) throw notFound("Document request");
      if (req.status !== "open" && req.status !== "submitted") throw new ApiFail(409, ANSWERED_TEXT);
      const file = uploadedFile(ctx);
      const d = store(ctx, b, file, { folder: REQUESTED_FOLDER, source: "request", shared_with_practice: true, request_id: req.id });
      req.status = "submitted";
      return ok(documentRecord(d), 201);
    },
  },
  {
    method: "POST",
    pattern: "/documents/:id/share",
    handler: (ctx) => {
      const d = ownedDocument(ctx);
      const shared = bodyObject(ctx).shared;
      if (typeof shared !== "boolean") throw invalid([["body", "shared"], "Input should be a valid boolean"]);
      d.shared_with_practice = shared;
      return ok(documentRecord(d));
    },
  },
  {
    method: "PATCH",
    pattern: "/documents/:id",
    handler: (ctx) => {
      const d = ownedDocument(ctx);
      const body = bodyObject(ctx);
      if ("title" in body) {
        if (typeof body.title !== "string") throw invalid([["body", "title"], "Input should be a valid string"]);
        const title = body.title.trim();
        if (title === "") throw new ApiFail(422, BLANK_NAME_TEXT);
        if (title.length > 200) throw invalid([["body", "title"], "String should have at most 200 characters"]);
        d.title = title;
      }
      if ("folder" in body) d.folder = folderText(body.folder);
      return ok(documentRecord(d));
    },
  },
  {
    method: "DELETE",
    pattern: "/documents/:id",
    handler: (ctx) => {
      const d = ownedDocument(ctx);
      ctx.state.documents.documents = ctx.state.documents.documents.filter((x) => x !== d);
      return noContent();
    },
  },
  {
    method: "GET",
    pattern: "/documents/:id/file",
    handler: (ctx) => {
      const d = findDocument(ctx, activeBusiness(ctx));
      if (d.source === "request") throw notFound("Document");
      return fileReply(d);
    },
  },
  {
    method: "GET",
    pattern: "/practice/document-files/:id",
    handler: (ctx) => {
      const d = findDocument(ctx, activeBusiness(ctx));
      if (d.source !== "request") throw notFound("Document");
      return fileReply(d);
    },
  },
];
