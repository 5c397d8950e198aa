// Who of the staff may open the HR console, with which grants, and the
// employee-code prefix each business gives new people.
export interface ConsoleGrant {
  module_key: string;
  permissions: string[];
  constraints?: Record<string, string>;
}
export interface ConsoleAccess {
  employee_id: string;
  dashboard_type: "employee" | "hybrid";
  grants: ConsoleGrant[];
  invited_at: string | null;
}
export interface HrConsoleBook {
  access: ConsoleAccess[];
  // business id → the employee code prefix
  codePrefix: Record<string, string>;
}

export const SELF: ConsoleGrant[] = [
  { module_key: "hr_self_service", permissions: ["view"], constraints: { scope: "self" } },
  { module_key: "payroll_self_service", permissions: ["view"], constraints: { scope: "self" } },
];

export function seedHrConsole(shop: string, cafe: string, now: Date): HrConsoleBook {
  const at = (days: number) => new Date(now.getTime() + days * 86_400_000).toISOString();
  return {
    access: [
      { employee_id: "emp-kla-001", dashboard_type: "hybrid", grants: [...SELF, { module_key: "pos", permissions: ["view", "sell"] }], invited_at: at(-40) },
      { employee_id: "emp-nbo-001", dashboard_type: "employee", grants: [...SELF], invited_at: at(-3) },
    ],
    codePrefix: { [shop]: "KD", [cafe]: "KC" },
  };
}
