// The HR console's records: the documents and acknowledgements the workspace
// lists (the same records the employee file keeps), and a document's
// acknowledgement.
import { ApiFail, notFound, ok, type Context, type Route } from "../http.js";
import { staffOf } from "../state/staff.js";

export function consoleRecordLists(ctx: Context) {
  const { business, people } = staffOf(ctx);
  const nameOf = (id: string | null) => people.find((e) => e.id === id)?.full_name ?? null;
  const documents = ctx.state.employeeJob.documents
    .filter((d) => d.business_id === business.id)
    .sort((a, b) => b.created_at.localeCompare(a.created_at))
    .map((d) => ({
      id: d.id, employee_id: d.employee_id, employee_name: nameOf(d.employee_id), title: d.title, file_name: d.file_name, document_type: d.document_type,
      created_at: d.created_at, requires_acknowledgement: d.requires_acknowledgement, acknowledgement_status: d.acknowledgement_status, note: d.note ?? null,
    }));
  const document_acknowledgements = documents
    .filter((d) => d.requires_acknowledgement)
    .map((d) => ({ document_id: d.id, employee_id: d.employee_id, status: d.acknowledgement_status ?? "pending" }));
  return { documents, document_acknowledgements };
}

// Marking a document that asks for a signature as acknowledged.
function acknowledge(ctx: Context) {
  const { business } = staffOf(ctx);
  const d = ctx.state.employeeJob.documents.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!d) throw notFound("Document");
  if (!d.requires_acknowledgement) throw new ApiFail(409, "This document does not need acknowledging.");
  if (d.acknowledgement_status === "acknowledged") throw new ApiFail(409, "This document is already acknowledged.");
  d.acknowledgement_status = "acknowledged";
  return ok({ document_id: d.id, employee_id: d.employee_id, status: "acknowledged" });
}

export const hrConsoleRecordRoutes: Route[] = [{ method: "POST", pattern: "/hr/documents/:id/acknowledge", handler: acknowledge }];
