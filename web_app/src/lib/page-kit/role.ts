// Who may see what on a page. A rule's data is asked for only when the
// member's role allows it, so a refused role makes no request at all.
import type { PageAccount } from "./data";

export type RoleRule = "owner" | "owner-or-accountant";

export function memberRole(account: PageAccount): string | null {
  const role = (account.session?.active_business as { membership_role?: unknown } | null | undefined)?.membership_role;
  return typeof role === "string" ? role : null;
}

export function roleAllows(role: string | null, rule: RoleRule): boolean {
  if (role === "owner") return true;
  return rule === "owner-or-accountant" && role === "accountant";
}

export interface PageRole {
  role: string | null;
  may(rule: RoleRule): boolean;
  // `path` when the role may see it, else null (for the page data hook)
  pathFor(rule: RoleRule, path: string | null): string | null;
}

export function usePageRole(account: PageAccount): PageRole {
  const role = memberRole(account);
  const may = (rule: RoleRule) => roleAllows(role, rule);
  return { role, may, pathFor: (rule, path) => (may(rule) ? path : null) };
}
