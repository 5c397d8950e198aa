// Lists: pages of a list answer, every page for an export, and the CSV file.
import { csvText, downloadText, type CsvCell } from "@web/lib/csv";

export function pageCountOf(total: number, pageSize: number): number {
  return Math.max(1, Math.ceil(total / Math.max(1, pageSize)));
}

export interface ListPage<T> {
  items: T[];
  total?: number;
}

// Asks page after page until the list is whole (a short or empty page, or
// `total` reached); `maxPages` keeps a server that never stops from looping.
export async function fetchAllPages<T>(fetchPage: (page: number) => Promise<ListPage<T>>, pageSize: number, maxPages = 200): Promise<T[]> {
  const all: T[] = [];
  for (let page = 1; page <= maxPages; page++) {
    const answer = await fetchPage(page);
    all.push(...answer.items);
    if (answer.items.length < pageSize) break;
    if (typeof answer.total === "number" && all.length >= answer.total) break;
  }
  return all;
}

export function exportCsv(fileName: string, header: readonly string[], rows: readonly (readonly CsvCell[])[]): void {
  downloadText(csvText(header, rows), fileName.endsWith(".csv") ? fileName : `${fileName}.csv`);
}
