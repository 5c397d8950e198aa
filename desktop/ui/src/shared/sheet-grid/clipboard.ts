// The text spreadsheet programs exchange through the clipboard: rows end with
// a line feed, cells with a tab, and a cell holding either (or a quote) is
// wrapped in double quotes with its quotes doubled.

function quoteCell(cell: string): string {
  return /[\t\n"]/.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell;
}

export function writeClipboardText(rows: string[][]): string {
  return rows.map((row) => row.map(quoteCell).join("\t")).join("\n");
}

// Rows of cells from clipboard text. A quote at the start of a cell opens a
// quoted part; a trailing line feed adds no row.
export function readClipboardText(text: string): string[][] {
  const src = text.replace(/\r\n?/g, "\n");
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = "";
  let cellStarted = false;
  let i = 0;
  while (i < src.length) {
    const c = src[i]!;
    if (c === '"' && !cellStarted) {
      cellStarted = true;
      i++;
      while (i < src.length) {
        const q = src[i]!;
        if (q === '"') {
          if (src[i + 1] === '"') {
            cell += '"';
            i += 2;
            continue;
          }
          i++;
          break;
        }
        cell += q;
        i++;
      }
      continue;
    }
    if (c === "\t") {
      row.push(cell);
      cell = "";
      cellStarted = false;
    } else if (c === "\n") {
      row.push(cell);
      rows.push(row);
      row = [];
      cell = "";
      cellStarted = false;
    } else {
      cell += c;
      cellStarted = true;
    }
    i++;
  }
  if (row.length > 0 || cell !== "") {
    row.push(cell);
    rows.push(row);
  }
  return rows;
}
