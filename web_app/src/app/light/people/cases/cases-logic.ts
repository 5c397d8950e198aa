// The discipline page's rules: reading the answer, the filter's path, the
// search, each record's line and the page's texts.
import { recordKindWord } from "@web/lib/page-kit/staff-records";

export const CASES_PATH = "/hr/cases";
export const SITES_PATH = "/hr/sites";

export interface CaseRecord {
  id: string;
  kind: string;
  kind_label: string | null;
  title: string;
  occurred_on: string | null;
  employee_id: string | null;
  employee_name: string | null;
  site_name: string | null;
  details: string | null;
  outcome: string | null;
  status: string;
}

export interface CasesAnswer {
  open_count: number;
  kinds: Array<readonly [string, string]>;
  cases: CaseRecord[];
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const str = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

export function readCases(data: unknown): CasesAnswer {
  const d = obj(data);
  const cases = (Array.isArray(d.cases) ? d.cases : []).map((x): CaseRecord => {
    const c = obj(x);
    return {
      id: String(c.id ?? ""),
      kind: String(c.kind ?? ""),
      kind_label: str(c.kind_label),
      title: String(c.title ?? ""),
      occurred_on: str(c.occurred_on),
      employee_id: str(c.employee_id),
      employee_name: str(c.employee_name),
      site_name: str(c.site_name),
      details: str(c.details),
      outcome: str(c.outcome),
      status: String(c.status ?? "open"),
    };
  });
  const kinds = (Array.isArray(d.kinds) ? d.kinds : []).map((x) => {
    const k = obj(x);
    return [String(k.value ?? ""), String(k.label ?? k.value ?? "")] as const;
  });
  return { open_count: typeof d.open_count === "number" ? d.open_count : 0, kinds, cases };
}

export function readSites(data: unknown): Array<{ id: string; name: string }> {
  const list = obj(data).sites;
  return (Array.isArray(list) ? list : []).map(obj).map((s) => ({ id: String(s.id ?? ""), name: String(s.name ?? "") }));
}

export type CaseFilter = "open" | "closed" | "all";
export const FILTERS: ReadonlyArray<{ key: CaseFilter; label: string }> = [
  { key: "open", label: "Open" },
  { key: "closed", label: "Closed" },
  { key: "all", label: "All" },
];

export const casesPath = (filter: CaseFilter) => (filter === "all" ? CASES_PATH : `${CASES_PATH}?status=${filter}`);

export const kindWord = (c: CaseRecord) => c.kind_label || recordKindWord(c.kind);

export function shownCases(list: readonly CaseRecord[], kind: string, search: string): CaseRecord[] {
  const q = search.trim().toLowerCase();
  return list.filter((c) => (!kind || c.kind === kind) && (!q || [c.title, c.employee_name, c.site_name].some((t) => (t ?? "").toLowerCase().includes(q))));
}

export const headingDetail = (openCount: number) => (openCount > 0 ? `${openCount} open` : TEXT.detail);

export const emptyTitle = (filter: CaseFilter) => (filter === "open" ? "Nothing open" : "No records");

export const TEXT = {
  title: "Discipline and incidents",
  detail: "Warnings, suspensions, incidents on site, and commendations.",
  add: "New record",
  everyKind: "Every kind",
  search: "Search",
  closeIt: "Close with outcome",
  reopen: "Reopen",
  outcome: "Outcome: ",
  closedWord: "closed",
  recorded: "Recorded.",
  closed: "Closed.",
  reopened: "Reopened.",
  emptyDetail: "Record warnings, suspensions and incidents as they happen, with dates. Close each with its outcome.",
  loadWhat: "the records",
} as const;
