// What the business sees of one of the accountant's document requests: the
// files on it (the accountant's and the business's replies) and its messages.
import { ApiFail, bodyObject, notFound, ok, textField, type Context, type Route } from "../http.js";
import type { DocumentRequest } from "../seed-documents.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";

function requestOf(ctx: Context): DocumentRequest {
  const b = activeBusiness(ctx);
  const r = ctx.state.documents.requests.find((x) => x.business_id === b.id && x.id === ctx.params.id);
  if (!r) throw notFound("Document request");
  return r;
}

export const practiceDocumentRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/practice/document-requests/:id/files",
    handler: (ctx) => {
      const r = requestOf(ctx);
      const files = ctx.state.documents.documents
        .filter((d) => d.business_id === r.business_id && d.request_id === r.id)
        .map((d) => ({ id: d.id, file_name: d.file_name, mime_type: d.mime_type, size_bytes: d.size_bytes, uploaded_by_side: d.uploaded_by_side, created_at: d.created_at }));
      return ok(files);
    },
  },
  {
    method: "GET",
    pattern: "/practice/document-requests/:id/messages",
    handler: (ctx) => {
      const r = requestOf(ctx);
      return ok(ctx.state.external.requestMessages.filter((m) => m.request_id === r.id).map(({ request_id: _r, ...m }) => m));
    },
  },
  {
    method: "POST",
    pattern: "/practice/document-requests/:id/messages",
    handler: (ctx) => {
      const me = signedIn(ctx);
      const r = requestOf(ctx);
      const text = (textField(bodyObject(ctx), "body") ?? "").trim();
      if (text === "") throw new ApiFail(422, "Write a message first.");
      const m = { id: nextId(ctx.state, "drm"), request_id: r.id, author_name: me.display_name, author_side: "business" as const, body: text, created_at: nowText(ctx.state) };
      ctx.state.external.requestMessages.push(m);
      const { request_id: _r, ...out } = m;
      return ok(out, 201);
    },
  },
];
