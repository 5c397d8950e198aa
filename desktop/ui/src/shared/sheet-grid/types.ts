// What a page hands the sheet grid, and what the grid hands back.
import type { ReactNode } from "react";
import type { Parsed } from "./parsers";

export interface SheetAggregate<R> {
  value: (row: R) => number | null;
  format: (n: number) => string;
}

export interface SheetColumn<R> {
  key: string;
  label: string;
  width: number;
  // Stays at the left while scrolling sideways, on wide windows.
  frozen?: boolean;
  sortable?: boolean;
  align?: "left" | "right" | "center";
  // The cell's text, or null when the cell does not apply to the row.
  text: (row: R) => string | null;
  display?: (row: R) => ReactNode;
  // A column without a reader is read-only.
  parse?: (text: string, row: R) => Parsed<unknown>;
  editable?: (row: R) => boolean;
  options?: (row: R) => string[];
  // Other header names that mean this column in a pasted block.
  aliases?: string[];
  hint?: string;
  aggregate?: SheetAggregate<R>;
}

export interface SheetChange {
  key: string;
  before: string;
  after: string;
  value: unknown;
}

export interface SheetRowChanges<R> {
  row: R;
  changes: SheetChange[];
}

export interface SheetCommitResult {
  rowId: string;
  ok: boolean;
  error?: string | null;
  // The keys that failed; all of the row's changes when absent.
  keys?: string[] | null;
}

export interface SheetCreateResult {
  created: number;
  errors: string[];
}

export type SheetMenuItem = { label: string; hint?: string; onSelect: () => void } | "separator";

export type SortDir = "asc" | "desc";

export interface SheetSort {
  key: string;
  dir: SortDir;
}

export interface SheetSelection {
  ids: ReadonlySet<string>;
  onChange: (ids: Set<string>) => void;
}

export interface SheetNoun {
  one: string;
  many: string;
}
