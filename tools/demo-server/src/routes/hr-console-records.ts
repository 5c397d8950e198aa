// The HR console's records: the documents and acknowledgements the workspace
// lists (the same records the employee file keeps), and a document's
// acknowledgement.
import { ApiFail, notFound, ok, type Context, type Route } from "../http.js";
import { staffOf } from "../state/staff.js";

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
