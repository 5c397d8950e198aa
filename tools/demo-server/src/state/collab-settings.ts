// Each business's collaboration settings: who is told of what, the days each
// kind of task may take, the routing rules and the notifications sent.
import { ApiFail, type Context } from "../http.js";
import type { CollabBook } from "../seed-collab-settings.js";
import { activeBusiness, signedIn } from "../routes/common.js";

export const OWNER_ONLY = "Only the business owner can change collaboration settings.";

export function collabBook(ctx: Context): CollabBook {
  const business = activeBusiness(ctx);
  let book = ctx.state.collab.find((b) => b.business_id === business.id);
  if (!book) {
    book = { business_id: business.id, preferences: [], sla: { owner_approval_days: 2, accountant_review_days: 3, evidence_request_days: 5, follow_up_days: 3 }, rules: [], notifications: [] };
    ctx.state.collab.push(book);
  }
  return book;
}

export function requireOwner(ctx: Context, businessId: string): void {
  if (signedIn(ctx).memberships[businessId] !== "owner") throw new ApiFail(403, OWNER_ONLY);
}
