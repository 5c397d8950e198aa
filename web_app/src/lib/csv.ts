// The one CSV writer of the business pages: a field holding a double quote,
// comma or line feed is quoted with inner quotes doubled; lines end in "\n".

export type CsvCell = string | number | null | undefined;

const NEEDS_QUOTES = /[",\n]/;

export function csvField(cell: CsvCell): string {
  const text = typeof cell === "string" ? cell : cell === null || cell === undefined ? "" : String(cell);
  return NEEDS_QUOTES.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// One pass over the rows, no array per row: exports run to 10,000 rows.
export function csvText(header: readonly string[], rows: readonly (readonly CsvCell[])[]): string {
  let out = header.map(csvField).join(",");
  for (const row of rows) {
    out += "\n";
    for (let i = 0; i < row.length; i++) out += (i === 0 ? "" : ",") + csvField(row[i]);
  }
  return out;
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
