// The collaboration settings page's server calls. Every write here shows the
// server's answer (or puts the screen back when refused), so none is kept for
// later: offline they are refused at once.
import { type WriteAnswer } from "@ui/api";
import type { Invite, NotificationPreference, RoutingRule, RuleDraft, SlaPolicy } from "./collab-types";
import { pageWrite } from "@web/lib/page-kit/write";

export const COLLABORATORS_PATH = "/collaborators";
export const SLA_PATH = "/collaborators/sla-policy";
export const RULES_PATH = "/collaborators/auto-routing-rules";
export const ANALYTICS_PATH = "/collaborators/analytics";

const now = <T>(path: string, method: "POST" | "PUT" | "PATCH" | "DELETE", body?: unknown): Promise<WriteAnswer<T>> =>
  pageWrite<T>(path, { method, body, queue: "never" });

export const invite = (body: object) => now<Invite>("/collaborators/invite", "POST", body);
export const inviteAction = (id: string, action: "resend" | "revoke") =>
  now<Invite>(`/collaborators/invites/${encodeURIComponent(id)}/${action}`, "POST", {});
export const savePreferences = (preferences: NotificationPreference[]) =>
  now<NotificationPreference[]>("/collaborators/notification-preferences", "PATCH", { preferences });
export const saveSla = (sla: SlaPolicy) => now<SlaPolicy>(SLA_PATH, "PUT", sla);
export const addRule = (body: RuleDraft & { is_active: true }) => now<RoutingRule>(RULES_PATH, "POST", body);
export const removeRule = (id: string) => now<null>(`${RULES_PATH}/${encodeURIComponent(id)}`, "DELETE");
