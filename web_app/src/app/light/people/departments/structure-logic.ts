// Departments and roles: one page design for two kinds. The kinds' texts,
// the heading, the shown items, the people in each, notices and bodies.

export interface KindConfig {
  key: "departments" | "roles";
  route: string;
  heading: string;
  one: string;
  many: string;
  path: string;
  field: "name" | "title";
  fieldLabel: string;
  detail: string;
  example: string;
  personKey: "department_id" | "job_role_id";
  descriptionPlaceholder: string;
}

export const DEPARTMENTS: KindConfig = {
  key: "departments",
  route: "/light/people/departments",
  heading: "Departments",
  one: "department",
  many: "departments",
  path: "/hr/departments",
  field: "name",
  fieldLabel: "Name",
  detail: "The parts of the business people belong to.",
  example: "Operations, Armed response, Control room",
  personKey: "department_id",
  descriptionPlaceholder: "What it does",
};

export const ROLES: KindConfig = {
  key: "roles",
  route: "/light/people/roles",
  heading: "Roles",
  one: "role",
  many: "roles",
  path: "/hr/job-roles",
  field: "title",
  fieldLabel: "Title",
  detail: "The jobs people hold. A person's title comes from their role.",
  example: "Security guard, Supervisor, Dog handler",
  personKey: "job_role_id",
  descriptionPlaceholder: "What the job involves",
};

export const STRUCTURE_PATH = "/hr/structure";

export const TEXT = {
  searchMin: 4,
  description: "Description",
  save: "Save",
  saving: "Saving…",
  cancel: "Cancel",
  edit: "Edit",
  retire: "Retire",
  restore: "Restore",
  retired: "retired",
  people: "People",
  hidePeople: "Hide people",
  whoReports: "Who reports to whom",
  structurePath: "/light/people/structure",
  saved: "Saved.",
  loadWhat: "the structure",
  remove: "×",
} as const;

export interface StructureItem {
  id: string;
  label: string;
  description: string | null;
  is_active: boolean;
  headcount: number;
}

export interface StructurePerson {
  employee_id: string;
  employee_name: string;
  department_id: string | null;
  department_name: string | null;
  job_role_id: string | null;
  role_title: string | null;
}

function list(v: unknown): Record<string, unknown>[] {
  return Array.isArray(v) ? (v as Record<string, unknown>[]) : [];
}

const text = (v: unknown) => (typeof v === "string" ? v : null);

export function readStructure(data: unknown, kind: KindConfig): { items: StructureItem[]; people: StructurePerson[] } {
  const d = (data ?? {}) as Record<string, unknown>;
  const raw = list(kind.key === "departments" ? d.departments : d.job_roles);
  return {
    items: raw
      .filter((x) => typeof x.id === "string")
      .map((x) => ({
        id: x.id as string,
        label: text(x[kind.field]) ?? "",
        description: text(x.description),
        is_active: x.is_active !== false,
        headcount: typeof x.headcount === "number" ? x.headcount : 0,
      })),
    people: list(d.employees)
      .filter((p) => typeof p.employee_id === "string")
      .map((p) => ({
        employee_id: p.employee_id as string,
        employee_name: text(p.employee_name) ?? "",
        department_id: text(p.department_id),
        department_name: text(p.department_name),
        job_role_id: text(p.job_role_id),
        role_title: text(p.role_title),
      })),
  };
}

export const peopleWord = (n: number) => `${n} ${n === 1 ? "person" : "people"}`;

export function headingLine(items: readonly StructureItem[], people: readonly StructurePerson[], kind: KindConfig): string {
  const active = items.filter((i) => i.is_active).length;
  const without = people.filter((p) => !p[kind.personKey]).length;
  const base = `${active} ${kind.many}`;
  if (without === 0) return base;
  return `${base} · ${without} ${without === 1 ? "person has" : "people have"} no ${kind.one}`;
}

export function shownItems(items: readonly StructureItem[], showRetired: boolean, search: string): StructureItem[] {
  const q = search.trim().toLowerCase();
  return items.filter(
    (i) => (showRetired || i.is_active) && (q === "" || i.label.toLowerCase().includes(q) || (i.description ?? "").toLowerCase().includes(q)),
  );
}

export const peopleIn = (people: readonly StructurePerson[], item: StructureItem, kind: KindConfig) => people.filter((p) => p[kind.personKey] === item.id);

export function retiredToggle(showRetired: boolean, kind: KindConfig): string {
  return `${showRetired ? "Hide" : "Show"} retired ${kind.many}`;
}

export function retireNotice(item: StructureItem, inIt: number): string {
  if (!item.is_active) return `${item.label} is back.`;
  return `${item.label} retired.${inIt > 0 ? ` The ${inIt} in it keep it until you move them.` : ""}`;
}

export const removeLabel = (person: string, item: string) => `Remove ${person} from ${item}`;
export const removedNotice = (person: string, item: string) => `${person} removed from ${item}.`;
export const assignedNotice = (person: string, item: string) => `${person} assigned to ${item}.`;
export const assignPrompt = (item: string) => `+ Assign somebody to ${item}…`;
export const nobodyIn = (item: string) => `Nobody in ${item} yet.`;
export const addedNotice = (label: string) => `${label} added.`;
export const editTitle = (label: string) => `Edit ${label}`;
export const newTitle = (kind: KindConfig) => `New ${kind.one}`;
export const findLabel = (kind: KindConfig) => `Find a ${kind.one}`;
export const emptyTitle = (kind: KindConfig) => `No ${kind.many} yet`;
export const emptyDetail = (kind: KindConfig) => `${kind.detail} For example: ${kind.example}.`;
export const addFirst = (kind: KindConfig) => `Add a ${kind.one}`;

export function removeBody(kind: KindConfig): Record<string, null> {
  return kind.key === "departments" ? { department_id: null } : { job_role_id: null, role_title: null };
}

export function assignBody(kind: KindConfig, item: StructureItem): Record<string, string> {
  return kind.key === "departments" ? { department_id: item.id } : { job_role_id: item.id, role_title: item.label };
}

// The people who could join an item: everybody else, with where they are now.
export function assignChoices(people: readonly StructurePerson[], item: StructureItem, kind: KindConfig): Array<{ id: string; label: string; name: string }> {
  return people
    .filter((p) => p[kind.personKey] !== item.id)
    .map((p) => {
      const now = kind.key === "departments" ? p.department_name : p.role_title;
      return { id: p.employee_id, name: p.employee_name, label: now ? `${p.employee_name} (currently ${now})` : p.employee_name };
    });
}

// The form's body: null until the name has 2 characters. A new item leaves an
// empty description out as null; an edit sends it trimmed, even when empty.
export function formBody(kind: KindConfig, label: string, description: string, isNew: boolean): Record<string, string | null> | null {
  const l = label.trim();
  if (Array.from(l).length < 2) return null;
  const d = description.trim();
  return { [kind.field]: l, description: isNew && d === "" ? null : d };
}
