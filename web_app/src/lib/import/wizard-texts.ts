// The import wizard's fixed texts: its steps, its figures, its running notes
// and its refusals. Texts that depend on the kind of import live in
// import-types.ts with the kind.
import { plural } from "@web/lib/page-kit/count-text";

export const STEPS = ["Upload", "Map columns", "Review & resolve", "Import"] as const;

export const WIZARD = {
  stillRunning: "Your import is still running. Close anyway? It may not finish.",
  unreadable: "Could not read the file.",
  chooseFile: "Please choose a file to upload.",
  uploadFailed: "Upload failed.",
  mapFailed: "Mapping failed.",
  analyseFailed: "Could not analyse this file.",
  cleanFailed: "Auto-clean failed.",
  cleaned: (values: number, rows: number) => `Cleaned ${plural(values, "value")} across ${plural(rows, "row")}. Your live data was not touched.`,
  nothingToClean: "Nothing needed cleaning.",
  rowFailed: "Could not save row edit.",
  cleanStopped: "Auto-clean hit an error — your data is unchanged for unprocessed rows.",
  categoryFailed: "Could not resolve category.",
  importFailed: "Import failed.",
  guide: "📖 Guide",
  close: "Close",
  guideTitle: "Migration guide",
  cautions: "Watch out for",
  done: "✓ ",
  back: "Back",
} as const;

export const UPLOAD = {
  title: "Upload your file",
  formats: "Supported formats: CSV, Excel (.xlsx), or JSON. We'll auto-detect your columns next.",
  template: "Download CSV template",
  replace: "Click or drop a file to replace",
  dropHere: "Drop it here",
  choose: "Drag & drop, or click to choose a file",
  limits: ".csv, .xlsx or .json — up to 2,000 rows · however messy, we'll help you clean it",
  fileLabel: "File to import",
  noLocations: "No locations available",
  working: "Working…",
  upload: "Upload & detect columns",
  recent: "Recent imports",
  noRecent: "No previous imports yet.",
  recentFigures: (created: number, updated: number, rows: number) => `${created} created · ${updated} updated · ${rows} rows`,
  sending: (name: string | null) => `Sending and reading ${name || "your file"}`,
  slow: "Still working — larger files and slower connections take longer. Keep this window open; it moves to the next step by itself.",
  onItsWay: "Your file is on its way. Next we read every row and match your columns — usually a few seconds.",
} as const;

export const MAP = {
  title: "Map your columns",
  detected: (rows: number) => `${rows} rows detected. We pre-filled the mapping below — adjust if needed.`,
  column: (i: number, header: string) => `[${i}] ${header}`,
  required: " *",
  skip: "— skip —",
  checkingTitle: "Checking every row",
  checkingDetail: "Matching customers, amounts and dates against your books, so nothing lands twice.",
  checking: "Checking…",
  confirm: "Confirm mapping & review",
} as const;

export const REVIEW = {
  intro: "We matched your data against your existing records. Resolve categories and fix any flagged rows.",
  totalRows: "Total rows",
  newProducts: "New products",
  willUpdate: "Will update",
  duplicates: "Duplicates",
  errors: "Errors",
  newCategories: "New categories detected",
  category: (label: string, count: number) => `"${label}" (${count} row(s))`,
  existingCategory: (name: string) => `Use existing: ${name}`,
  createCategory: "Create new category",
  onlyIssues: (n: number) => `Show only rows with issues (${n})`,
  issuesReport: "Download issues report",
  autoCleanHint: "Fix whitespace, casing, Excel artifacts, phone/email formatting and blank currencies in one click",
  autoClean: "🧹 Auto-clean data",
  action: "Action",
  status: "Status",
  cell: (header: string, row: number) => `${header} ${row}`,
  actionOf: (row: number) => `Action ${row}`,
  save: "Save",
  continue: "Continue to import",
} as const;

export const IMPORT = {
  title: "Confirm & import",
  intro: "Review the summary, then commit the import.",
  willCreate: "Will create",
  willUpdate: "Will update",
  willSkip: "Will skip",
  duplicates: "Duplicates",
  errors: "Errors",
  skipErrors: "Skip rows with unresolved errors",
  writingTitle: "Writing your rows into the books",
  writingDetail: "Each row is posted and checked. You will see the result here when it is done.",
  report: "Download report",
  importing: "Importing…",
  importNow: "Import now",
} as const;

export const CHECK = {
  severity: { error: "Blocks import", warning: "Check this", info: "For information" } as Record<string, string>,
  title: "Wendari migration assistant",
  included: "Included for every plan",
  reading: "Reading your file…",
  recheck: "Re-check",
  analyse: "Analyze my file",
  cleaning: "Cleaning…",
  autoClean: "Auto-clean",
  ready: "Ready to import",
  attention: "Needs attention",
  figures: (importable: number, blocked: number, skipped: number) => ` · ${importable} importable · ${blocked} blocked · ${skipped} skipped`,
  offline: "Offline guidance — the checks below always run",
  fixable: " Auto-clean can fix this",
} as const;
