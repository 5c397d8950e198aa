// Moving from QuickBooks: the server's preview and result, a row's class and
// code, and the file read as Base64.
import { amountText, formatMoneyMinor } from "@web/lib/page-helpers";
import { list, record, rows } from "@web/lib/page-kit/answer";

export type AccountClass = "asset" | "liability" | "equity" | "income" | "expense";
export const CLASSES: readonly AccountClass[] = ["asset", "liability", "equity", "income", "expense"];

export interface MappingRow {
  source_name: string;
  suggested_class: AccountClass | null;
  needs_class: boolean;
  suggested_code: string;
  debit_minor: number;
  credit_minor: number;
}

export interface Preview {
  can_proceed: boolean;
  source_total_debit_minor: number;
  source_total_credit_minor: number;
  resulting_total_debit_minor: number;
  resulting_total_credit_minor: number;
  blockers: string[];
  account_count: number;
  unplaced_accounts: unknown[];
  mapping: MappingRow[];
}

// The preview with its lists read safely: a missing list is empty, a row that
// is not a record is left out, and only a preview that says so can proceed.
export function readPreview(answer: Preview | null): Preview {
  const p = record(answer);
  return {
    ...p,
    can_proceed: p.can_proceed === true,
    blockers: list(p.blockers).filter((b): b is string => typeof b === "string"),
    unplaced_accounts: list(p.unplaced_accounts),
    mapping: rows(p.mapping),
  } as Preview;
}

export interface MigrationResult {
  journal_id: string;
  accounts_created: number;
  lines_posted: number;
  total_debit_minor: number;
  total_credit_minor: number;
}

// Lower case, runs of anything but a–z and 0–9 to "_", one "_" off each end,
// then the first 40 characters (a cut may end in "_").
export function slugOf(name: string): string {
  return name.toLowerCase().replace(/[^a-z0-9]+/g, "_").replace(/^_/, "").replace(/_$/, "").slice(0, 40);
}

export function withClass(row: MappingRow, cls: AccountClass): MappingRow {
  return { ...row, suggested_class: cls, needs_class: false, suggested_code: `${cls}_${slugOf(row.source_name)}` };
}

const SLICE = 32_768;

// Standard Base64 of the bytes, turned into text a slice at a time so a large
// file stays within the argument limits of the conversion.
export function base64Of(bytes: Uint8Array): string {
  let binary = "";
  for (let i = 0; i < bytes.length; i += SLICE) binary += String.fromCharCode(...bytes.subarray(i, i + SLICE));
  return btoa(binary);
}

export const canImport = (preview: Preview | null, asOf: string, busy: boolean) => !!preview?.can_proceed && asOf !== "" && !busy;

export const MIGRATION = {
  title: "Move from QuickBooks",
  subtitle: "Bring a set of books across, safely.",
  introA: "Export a ",
  introTb: "Trial Balance",
  introB: " from QuickBooks (Reports → Trial Balance → Export to CSV) as at the date you want to switch. We bring the balances across as one opening entry and check them against your QuickBooks totals — ",
  introCent: "to the cent",
  introC: ". If they do not match, we will not import anything.",
  firstClient: "Moving a firm’s first client?",
  checklist: "Use the pilot checklist before importing",
  checklistPath: "/guide/practice#your-first-practice-and-pilot-client",
  chooseTitle: "Choose your Trial Balance export",
  chooseDetail: "A CSV from QuickBooks. Nothing is written until you have seen exactly what it would do.",
  chooseFile: "Choose file",
  reading: "Reading…",
  ties: "This ties to QuickBooks.",
  notReady: "Not ready to import.",
  qbSays: "QuickBooks says",
  weImport: "We would import",
  debits: (m: string) => `Debits ${m}`,
  credits: (m: string) => `Credits ${m}`,
  accounts: "Your accounts",
  accountsFrom: (n: number, file: string) => `${n} from ${file}`,
  needCategory: (n: number) => `${n} need a category`,
  cols: { account: "Account", kind: "What kind", debit: "Debit", credit: "Credit" },
  choose: "Choose…",
  asOf: "The date these balances are as at",
  importIt: "Import these balances",
  importing: "Importing…",
  startOver: "Start over",
  fixFirst: "Fix the points above and this will unlock. We would rather refuse than give you books that do not tie.",
  balance: "The books balance.",
  resultLine: (accounts: number, lines: number, debit: string, credit: string) =>
    `${accounts} accounts created, ${lines} opening balances posted. Debits ${debit} and credits ${credit} — identical to your QuickBooks trial balance.`,
  verify: "Check a few balances against QuickBooks before you rely on this. While you are still verifying, you can remove the whole migration and start again — nothing else in these books is touched.",
  undo: "Undo this migration",
  removing: "Removing…",
  failed: {
    read: "That file could not be read.",
    recheck: "Could not re-check the mapping.",
    import: "The migration was not imported.",
    undo: "Could not roll it back.",
  },
};

// The money text in the business's base currency; without one (the session has
// no code) the same text with the code left out, never the raw minor units.
export function migrationMoney(minor: number, code: string): string {
  if (code.trim()) return formatMoneyMinor(minor, code);
  return amountText(minor, "").replace(/\.00$/, "");
}
