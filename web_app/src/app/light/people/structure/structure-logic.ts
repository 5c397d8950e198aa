// The org chart's rules: the reporting tree laid out as rows, the department
// and role groups, the notices of each move and the add/edit dialog's body.

export const STRUCTURE_PATH = "/hr/structure";
export const employeePath = (id: string) => `/hr/employees/${encodeURIComponent(id)}`;
export const DEPARTMENTS_PATH = "/hr/departments";
export const ROLES_PATH = "/hr/job-roles";

export interface Department {
  id: string;
  name: string;
  description: string | null;
}

export interface JobRole {
  id: string;
  title: string;
  description: string | null;
}

export interface OrgEmployee {
  employee_id: string;
  employee_name: string;
  role_title: string | null;
  department_id: string | null;
  department_name: string | null;
  job_role_id: string | null;
  manager_employee_id: string | null;
}

export interface Structure {
  summary: { department_count: number; role_count: number; unassigned_count: number };
  departments: Department[];
  job_roles: JobRole[];
  employees: OrgEmployee[];
}

export function readStructure(answer: unknown): Structure {
  const a = (answer ?? {}) as Partial<Structure>;
  return {
    summary: a.summary ?? { department_count: 0, role_count: 0, unassigned_count: 0 },
    departments: Array.isArray(a.departments) ? a.departments : [],
    job_roles: Array.isArray(a.job_roles) ? a.job_roles : [],
    employees: Array.isArray(a.employees) ? a.employees : [],
  };
}

export function headingDetail(s: Structure, loaded: boolean): string {
  const { department_count: d, role_count: r, unassigned_count: u } = s.summary;
  if (!loaded || (d === 0 && r === 0 && u === 0)) return "Departments, roles, and who reports to whom.";
  return `${d} departments · ${r} roles${u > 0 ? ` · ${u} nobody has placed` : ""}`;
}

export interface TreeRow {
  person: OrgEmployee;
  depth: number;
}

// The tree from the people without a manager (or whose manager is not on the
// list), each followed by the people who report to them; one pass over the
// people, so a big staff lays out in linear time. Anybody caught in a loop of
// managers is shown at the top rather than lost.
export function treeRows(people: readonly OrgEmployee[]): TreeRow[] {
  const ids = new Set(people.map((p) => p.employee_id));
  const reports = new Map<string, OrgEmployee[]>();
  const tops: OrgEmployee[] = [];
  for (const p of people) {
    const m = p.manager_employee_id;
    if (m && m !== p.employee_id && ids.has(m)) {
      const list = reports.get(m);
      if (list) list.push(p);
      else reports.set(m, [p]);
    } else tops.push(p);
  }
  const rows: TreeRow[] = [];
  const seen = new Set<string>();
  const walk = (start: OrgEmployee) => {
    const stack: TreeRow[] = [{ person: start, depth: 0 }];
    while (stack.length > 0) {
      const row = stack.pop()!;
      if (seen.has(row.person.employee_id)) continue;
      seen.add(row.person.employee_id);
      rows.push(row);
      const under = reports.get(row.person.employee_id) ?? [];
      for (let i = under.length - 1; i >= 0; i--) stack.push({ person: under[i]!, depth: row.depth + 1 });
    }
  };
  for (const p of tops) walk(p);
  for (const p of people) if (!seen.has(p.employee_id)) walk(p);
  return rows;
}

export const nobodyHasManager = (people: readonly OrgEmployee[]) => people.every((p) => !p.manager_employee_id);

export function personLine(p: OrgEmployee): string {
  return `${p.role_title || "No role set"}${p.department_name ? ` · ${p.department_name}` : ""}`;
}

const nameOf = (people: readonly OrgEmployee[], id: string | null) => (id === null ? null : (people.find((p) => p.employee_id === id)?.employee_name ?? null));

export const SELF_MANAGER = "Somebody cannot report to themselves.";

export function managerNotice(people: readonly OrgEmployee[], id: string, managerId: string | null): string {
  const name = nameOf(people, id) ?? "They";
  if (managerId === null) return `${name} reports to nobody.`;
  return `${name} now reports to ${nameOf(people, managerId) ?? "them"}.`;
}

export function departmentNotice(s: Structure, id: string, departmentId: string | null): string {
  const name = nameOf(s.employees, id) ?? "They";
  const dept = departmentId === null ? null : s.departments.find((d) => d.id === departmentId)?.name;
  return `${name} moved to ${dept ?? "no department"}.`;
}

export function roleNotice(people: readonly OrgEmployee[], id: string, title: string | null): string {
  const name = nameOf(people, id) ?? "Their";
  return title === null ? `${name} role cleared.` : `${name} assigned as ${title}.`;
}

export const peopleCount = (n: number) => `${n} ${n === 1 ? "person" : "people"}`;

export interface Group<T> {
  id: string | null;
  name: string;
  description: string | null;
  record: T | null;
  people: OrgEmployee[];
}

export const NO_DEPARTMENT_GROUP = "Nobody has placed them";
export const NO_ROLE_GROUP = "No formal role linked";

export function departmentGroups(s: Structure): Group<Department>[] {
  const by = new Map<string, OrgEmployee[]>(s.departments.map((d) => [d.id, []]));
  const none: OrgEmployee[] = [];
  for (const p of s.employees) {
    const group = p.department_id === null ? undefined : by.get(p.department_id);
    if (group) group.push(p);
    else none.push(p);
  }
  return [
    ...s.departments.map((d) => ({ id: d.id, name: d.name, description: d.description, record: d, people: by.get(d.id)! })),
    { id: null, name: NO_DEPARTMENT_GROUP, description: null, record: null, people: none },
  ];
}

export function roleGroups(s: Structure): Group<JobRole>[] {
  const by = new Map<string, OrgEmployee[]>(s.job_roles.map((r) => [r.id, []]));
  const none: OrgEmployee[] = [];
  for (const p of s.employees) {
    const group = p.job_role_id === null ? undefined : by.get(p.job_role_id);
    if (group) group.push(p);
    else none.push(p);
  }
  return [
    ...s.job_roles.map((r) => ({ id: r.id, name: r.title, description: r.description, record: r, people: by.get(r.id)! })),
    { id: null, name: NO_ROLE_GROUP, description: null, record: null, people: none },
  ];
}

export function roleBody(s: Structure, roleId: string | null): { job_role_id: string | null; role_title: string | null } {
  const role = roleId === null ? null : s.job_roles.find((r) => r.id === roleId);
  return { job_role_id: role ? role.id : null, role_title: role ? role.title : null };
}

export type DialogKind = "department" | "role";

export const canSaveName = (name: string) => name.trim().length >= 2;

export function dialogBody(kind: DialogKind, name: string, description: string): Record<string, string | null> {
  const d = description.trim() === "" ? null : description.trim();
  return kind === "department" ? { name: name.trim(), description: d } : { title: name.trim(), description: d };
}
