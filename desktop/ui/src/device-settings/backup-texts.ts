// Texts of the local SQL backup section.
import type { BackupCounts } from "../start/native-types";

// "{n} B", "{x.x} KB" or "{x.xx} MB", in steps of 1024.
export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1048576).toFixed(2)} MB`;
}

export function countTexts(c: BackupCounts): string[] {
  const out = [
    `${c.products} products`,
    `${c.customers} customers`,
    `${c.sales} receipts`,
    `${c.snapshots} page snapshots`,
  ];
  const offline = c.queued_outbox + c.local_overrides;
  if (c.queued_outbox > 0 || c.local_overrides > 0) {
    out.push(`${offline} offline change${offline === 1 ? "" : "s"} protected in SQL`);
  }
  return out;
}

function fileName(path: string): string {
  const at = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return path.slice(at + 1);
}

// "{base}-{YYYY-MM-DD}.sql": the live file's name without "-live.sql", or
// "vek-backup" without a live file; the date is today's in UTC.
export function exportFileName(livePath: string | null | undefined, now: Date): string {
  const name = livePath ? fileName(livePath) : "";
  const base = name.endsWith("-live.sql") ? name.slice(0, -"-live.sql".length) : name;
  return `${base || "vek-backup"}-${now.toISOString().slice(0, 10)}.sql`;
}

export interface ImportCounts {
  products: number;
  customers: number;
  sales: number;
  snapshots: number;
}

export function importedText(c: ImportCounts): string {
  return `Imported ${c.products} products, ${c.customers} customers, ${c.sales} sales and ${c.snapshots} data snapshots from SQL.`;
}
