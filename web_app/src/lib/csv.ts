// The one CSV writer of the business pages: a field holding a double quote,
// comma or line feed is quoted with inner quotes doubled; lines end in "\n".

export type CsvCell = string | number | null | undefined;

export function csvField(cell: CsvCell): string {
  const text = cell === null || cell === undefined ? "" : String(cell);
  return /[",\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

export function csvText(header: readonly string[], rows: readonly (readonly CsvCell[])[]): string {
  return [header, ...rows].map((row) => row.map(csvField).join(",")).join("\n");
}

export const CSV_TYPE = "text/csv;charset=utf-8";

// Hands the text over as a download; the desktop files it.
export function downloadText(text: string, fileName: string, type: string = CSV_TYPE): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = fileName;
  a.rel = "noopener";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}
