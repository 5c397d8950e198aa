// The one CSV writer of the business pages: a field holding a double quote,
// comma or line feed is quoted with inner quotes doubled
// (every field, for the sheets whose files quote all); lines end in "\n".
//
// A text cell that a spreadsheet would run as a formula (it begins with "=",
// "+", "-", "@", a tab or a carriage return) is written with a leading "'".
// A plain signed figure ("-12.50", "+3") is left as it is: the pages write
// their amounts that way and no spreadsheet runs one as a formula.

export type CsvCell = string | number | null | undefined;
export type CsvQuoting = "needed" | "all";

const NEEDS_QUOTES = /[",\n]/;
const FORMULA_START = /^[=+\-@\t\r]/;
const PLAIN_FIGURE = /^[+-]?(?:(?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d*)?|\.\d+)$/;

// The cell's text as a spreadsheet will read it, before quoting.
export function safeCellText(cell: CsvCell): string {
  if (typeof cell === "number") return Number.isFinite(cell) ? String(cell) : "";
  const text = cell ?? "";
  return FORMULA_START.test(text) && !PLAIN_FIGURE.test(text) ? `'${text}` : text;
}

export function csvField(cell: CsvCell, quoting: CsvQuoting = "needed"): string {
  const text = safeCellText(cell);
  return quoting === "all" || NEEDS_QUOTES.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// One pass over the rows, no array per row: exports run to 10,000 rows.
export function csvText(header: readonly string[], rows: readonly (readonly CsvCell[])[], quoting: CsvQuoting = "needed"): string {
  let out = "";
  for (let i = 0; i < header.length; i++) out += (i === 0 ? "" : ",") + csvField(header[i], quoting);
  for (const row of rows) {
    out += "\n";
    for (let i = 0; i < row.length; i++) out += (i === 0 ? "" : ",") + csvField(row[i], quoting);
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
