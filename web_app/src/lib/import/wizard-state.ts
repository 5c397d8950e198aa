// The import wizard's state as one reducer: the step, the chosen file, the
// job and its column map, the staged rows with the edits not yet saved, and
// what is running.
import type { FileCheck, ImportJob, RecentImport } from "./api";
import type { StagedRow } from "./files";

export type RowAction = StagedRow["action"];

export interface RowEdit {
  normalized: Record<string, unknown>;
  action: RowAction;
}

export interface WizardState {
  step: number;
  guide: boolean;
  error: string | null;
  // What is running ("upload", "map", "Cleaning 3/9…"), or null.
  busy: string | null;
  file: { name: string; content: string } | null;
  dragging: boolean;
  location: string;
  job: ImportJob | null;
  map: Record<string, number | null>;
  check: FileCheck | null;
  cleanNote: string | null;
  rows: StagedRow[];
  // Each row's action as the server last sent it.
  server: Record<number, RowAction>;
  edits: Record<number, RowEdit>;
  // What was typed into each edited cell ("{row}:{key}"), shown as typed.
  typed: Record<string, string>;
  onlyIssues: boolean;
  skipErrors: boolean;
  result: ImportJob | null;
  recent: RecentImport[] | null;
  // Counts finished imports, so the recent list is asked again.
  round: number;
}

export type WizardAction =
  | { type: "step"; step: number }
  | { type: "toggleGuide" }
  | { type: "busy"; label: string | null }
  // A call starts: it is what is running, and the last error goes.
  | { type: "start"; label: string }
  | { type: "error"; text: string | null }
  | { type: "file"; file: { name: string; content: string } }
  | { type: "dragging"; on: boolean }
  | { type: "location"; id: string }
  | { type: "uploaded"; job: ImportJob; map: Record<string, number | null> }
  | { type: "mapColumn"; key: string; column: number | null }
  | { type: "job"; job: ImportJob }
  | { type: "check"; check: FileCheck | null }
  | { type: "cleanNote"; text: string }
  | { type: "rows"; rows: StagedRow[] }
  | { type: "edit"; row: StagedRow; patch: Partial<RowEdit> }
  | { type: "typed"; key: string; text: string }
  | { type: "rowSaved"; row: StagedRow }
  | { type: "editsSaved"; rows: StagedRow[] }
  | { type: "onlyIssues"; on: boolean }
  | { type: "skipErrors"; on: boolean }
  | { type: "imported"; job: ImportJob }
  | { type: "recent"; list: RecentImport[] };

export function initialWizardState(location: string): WizardState {
  return {
    step: 0,
    guide: false,
    error: null,
    busy: null,
    file: null,
    dragging: false,
    location,
    job: null,
    map: {},
    check: null,
    cleanNote: null,
    rows: [],
    server: {},
    edits: {},
    typed: {},
    onlyIssues: false,
    skipErrors: true,
    result: null,
    recent: null,
    round: 0,
  };
}

// A row as edited here, or as staged when it has no edit.
export function currentRow(s: Pick<WizardState, "edits">, r: StagedRow): RowEdit {
  return s.edits[r.row_index] ?? { normalized: r.normalized, action: r.action };
}

export function wizardReducer(s: WizardState, a: WizardAction): WizardState {
  switch (a.type) {
    case "step":
      return { ...s, step: a.step };
    case "toggleGuide":
      return { ...s, guide: !s.guide };
    case "busy":
      return { ...s, busy: a.label };
    case "start":
      return { ...s, busy: a.label, error: null };
    case "error":
      return { ...s, error: a.text };
    case "file":
      return { ...s, file: a.file };
    case "dragging":
      return { ...s, dragging: a.on };
    case "location":
      return { ...s, location: a.id };
    case "uploaded":
      return { ...s, job: a.job, map: a.map, check: null, step: 1 };
    case "mapColumn":
      return { ...s, map: { ...s.map, [a.key]: a.column } };
    case "job":
      return { ...s, job: a.job };
    case "check":
      return { ...s, check: a.check };
    case "cleanNote":
      return { ...s, cleanNote: a.text };
    case "rows":
      return { ...s, rows: a.rows, server: Object.fromEntries(a.rows.map((r) => [r.row_index, r.action])), edits: {} };
    case "edit":
      return { ...s, edits: { ...s.edits, [a.row.row_index]: { ...currentRow(s, a.row), ...a.patch } } };
    case "typed":
      return { ...s, typed: { ...s.typed, [a.key]: a.text } };
    case "rowSaved": {
      const i = a.row.row_index;
      const { [i]: _, ...edits } = s.edits;
      return {
        ...s,
        rows: s.rows.map((x) => (x.row_index === i ? a.row : x)),
        edits,
        typed: Object.fromEntries(Object.entries(s.typed).filter(([k]) => !k.startsWith(`${i}:`))),
      };
    }
    case "editsSaved":
      return { ...s, rows: s.rows.map((x) => a.rows.find((r) => r.row_index === x.row_index) ?? x), edits: {}, typed: {} };
    case "onlyIssues":
      return { ...s, onlyIssues: a.on };
    case "skipErrors":
      return { ...s, skipErrors: a.on };
    case "imported":
      return { ...s, result: a.job, round: s.round + 1 };
    case "recent":
      return { ...s, recent: a.list };
  }
}
