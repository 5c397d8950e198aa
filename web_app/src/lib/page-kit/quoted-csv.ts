// The bills pages' CSV: every cell in double quotes with inner quotes
// doubled, cells joined by ",", rows by a line feed.
export function quotedCsv(rows: readonly (readonly (string | number)[])[]): string {
  return rows.map((r) => r.map((c) => `"${String(c).replace(/"/g, '""')}"`).join(",")).join("\n");
}
