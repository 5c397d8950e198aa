// The wizard's server calls; none is queued offline (the job lives on the server).
import { apiRequest } from "@ui/api";
import { pageWriteAnswer } from "@web/lib/page-kit/write";
import type { ImportType } from "./import-types";
import type { ResultRow, StagedRow } from "./files";

export interface ImportJob {
  id: string;
  column_map: Record<string, number | null>;
  row_count: number;
  headers: string[];
  preview_rows: string[][];
  status?: string;
  created_count?: number;
  updated_count?: number;
  skipped_count?: number;
  error_count?: number;
  result_rows?: ResultRow[];
}

export interface FileCheck {
  ready: boolean;
  importable_rows: number;
  error_rows: number;
  skipped_rows: number;
  narrative: string;
  narrative_source: string;
  findings: Array<{ code: string; severity: "error" | "warning" | "info"; title: string; detail: string; affected_rows: number[]; count: number; auto_fixable: boolean }>;
  fixable_codes: string[];
}

export interface RecentImport {
  id: string;
  filename: string;
  created_count: number;
  updated_count: number;
  row_count: number;
  created_at: string;
  status: string;
}

const job = (id: string) => `/data-imports/${encodeURIComponent(id)}`;

export const upload = (filename: string, content: string, type: ImportType) =>
  pageWriteAnswer<ImportJob>("/data-imports", { queue: "never", method: "POST", body: { filename, content, import_type: type } });
export const assist = (id: string) => pageWriteAnswer<FileCheck>(`${job(id)}/assist`, { queue: "never", method: "POST" });
export const autoClean = (id: string, codes: string[]) =>
  pageWriteAnswer<{ analysis: FileCheck; changes: Record<string, number>; changed_rows: number }>(`${job(id)}/auto-clean`, { queue: "never", method: "POST", body: { codes } });
export const saveMap = (id: string, map: Record<string, number | null>) => pageWriteAnswer(`${job(id)}/map`, { queue: "never", method: "PATCH", body: { column_map: map } });
export const reconcile = (id: string, location: string | null) =>
  pageWriteAnswer<ImportJob>(`${job(id)}/reconcile`, { queue: "never", method: "POST", body: { default_money_location_id: location } });
export const stagedRows = async (id: string) => (await apiRequest<{ rows: StagedRow[] }>(`${job(id)}/staged-rows?page=1&page_size=500`)).rows ?? [];
export const saveRow = (id: string, index: number, normalized: Record<string, unknown>, action: StagedRow["action"]) =>
  pageWriteAnswer<StagedRow>(`${job(id)}/staged-rows/${index}`, { queue: "never", method: "PATCH", body: { normalized, action } });
export const resolveCategory = (id: string, source: string, resolution: string) =>
  pageWriteAnswer(`${job(id)}/resolve-category`, { queue: "never", method: "POST", body: { source_category: source, resolution } });
export const runImport = (id: string, skipErrors: boolean) => pageWriteAnswer<ImportJob>(`${job(id)}/import`, { queue: "never", method: "POST", body: { skip_errors: skipErrors } });
export const recent = async (type: ImportType, n: number) => {
  const a = await apiRequest<unknown>(`/data-imports?import_type=${type}&_r=${n}`);
  return (Array.isArray(a) ? a : []) as RecentImport[];
};

// The file's bytes in standard Base64.
export function toBase64(bytes: Uint8Array): string {
  let bin = "";
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(bin);
}
