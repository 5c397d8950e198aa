// The stored-file preview: which kind a file is shown as, the type its Blob is
// given (from the kind and extension, never the server's header), and the
// text, table and size texts.

export type PreviewKind = "image" | "pdf" | "table" | "text" | "none";

const IMAGE_EXT = ["png", "jpg", "jpeg", "gif", "webp", "bmp", "tif", "tiff", "avif"];
const TEXT_EXT = ["txt", "md", "json", "log", "xml", "yml", "yaml"];

export function extensionOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return dot < 0 ? "" : fileName.slice(dot + 1).toLowerCase();
}

// First match: HEIC, image, pdf, csv table, text, else none.
export function previewKind(fileName: string, mimeType: string | null | undefined): PreviewKind {
  const ext = extensionOf(fileName);
  const mime = (mimeType ?? "").toLowerCase();
  if (ext === "heic" || mime === "image/heic") return "none";
  if (IMAGE_EXT.includes(ext) || mime.startsWith("image/")) return "image";
  if (ext === "pdf" || mime === "application/pdf") return "pdf";
  if (ext === "csv" || mime.includes("csv")) return "table";
  if (TEXT_EXT.includes(ext) || mime.startsWith("text/") || mime.startsWith("application/json")) return "text";
  return "none";
}

const IMAGE_TYPES: Record<string, string> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  webp: "image/webp",
  bmp: "image/bmp",
  tif: "image/tiff",
  tiff: "image/tiff",
  avif: "image/avif",
};

// The type of the object shown: a raster image type by extension (an image
// known only by its header stays an opaque octet stream, so a served SVG or
// HTML never renders as a document), PDF for the pdf kind.
export function blobType(kind: PreviewKind, fileName: string): string {
  if (kind === "pdf") return "application/pdf";
  if (kind === "image") return IMAGE_TYPES[extensionOf(fileName)] ?? "application/octet-stream";
  if (kind === "table") return "text/csv";
  if (kind === "text") return "text/plain";
  return "application/octet-stream";
}

export const TEXT_LIMIT = 200_000;
export const ROW_LIMIT = 200;

export interface TextPreview {
  text: string;
  note: string | null;
}

export function textPreview(body: string): TextPreview {
  if (body.length <= TEXT_LIMIT) return { text: body, note: null };
  return { text: body.slice(0, TEXT_LIMIT), note: "… truncated. Download the file for the rest." };
}

// One CSV line split at commas outside double quotes; a quote toggles quoting
// and is dropped.
export function splitCsvLine(line: string): string[] {
  const cells: string[] = [];
  let cell = "";
  let quoted = false;
  for (const c of line) {
    if (c === '"') quoted = !quoted;
    else if (c === "," && !quoted) {
      cells.push(cell);
      cell = "";
    } else cell += c;
  }
  cells.push(cell);
  return cells;
}

export interface TablePreview {
  header: string[];
  rows: string[][];
  note: string | null;
}

export function tablePreview(body: string): TablePreview {
  const lines = body
    .split(/\r?\n/)
    .filter((l) => l.trim() !== "")
    .slice(0, ROW_LIMIT);
  if (lines.length === 0) return { header: [], rows: [], note: "Nothing in this file." };
  const [first, ...rest] = lines.map(splitCsvLine);
  return {
    header: first!,
    rows: rest,
    note: lines.length >= ROW_LIMIT ? "First 200 rows. Download the file for the rest." : null,
  };
}

export function noneSentence(fileName: string): string {
  const ext = extensionOf(fileName);
  if (["doc", "docx", "odt", "rtf"].includes(ext)) return "Word documents open in Word, Pages or Google Docs.";
  if (["xls", "xlsx", "ods"].includes(ext)) return "Spreadsheets open in Excel, Numbers or Google Sheets.";
  if (ext === "heic") return "HEIC photos don't display in browsers — download it to view.";
  return "This format can't be shown in the browser.";
}

export function sizeText(bytes: number | null | undefined): string | null {
  if (bytes === null || bytes === undefined || !Number.isFinite(bytes)) return null;
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

// "{file name} · {size}", the name alone without a size.
export function previewSubtitle(fileName: string, bytes: number | null | undefined): string {
  const size = sizeText(bytes);
  return size ? `${fileName} · ${size}` : fileName;
}

export const OPEN_FAILED = "Could not open that file";
export const DOWNLOAD_FAILED = "Could not download that file";

export interface PreviewTarget {
  url: string;
  fileName: string;
  mimeType?: string | null;
  title?: string | null;
  sizeBytes?: number | null;
}

export type PreviewContent =
  | { kind: "none" }
  | { kind: "text"; preview: TextPreview }
  | { kind: "table"; preview: TablePreview }
  | { kind: "image" | "pdf"; blob: Blob }
  | { kind: "error"; message: string };

export interface PreviewFetchResponse {
  ok: boolean;
  text(): Promise<string>;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export type PreviewFetch = (url: string, init: { headers: Record<string, string> }) => Promise<PreviewFetchResponse>;

// The API base followed by the file's path. The path must be one of the API's
// own ("/…", not "//host" or a full address), and the result must stay on the
// API's origin, so the bearer token never leaves for another host.
export function previewAddress(apiBase: string, path: string): string | null {
  if (!path.startsWith("/") || path.startsWith("//") || path.startsWith("/\\")) return null;
  const joined = apiBase.replace(/\/+$/, "") + path;
  try {
    return new URL(joined).origin === new URL(apiBase).origin ? joined : null;
  } catch {
    return null;
  }
}

// Fetches the file for its kind: text and tables as text, images and PDFs as a
// Blob whose type comes from the kind, whatever the server said.
export async function loadPreview(
  target: PreviewTarget,
  o: { apiBase: string; token: string | null; fetch: PreviewFetch },
): Promise<PreviewContent> {
  const kind = previewKind(target.fileName, target.mimeType);
  if (kind === "none") return { kind: "none" };
  const address = previewAddress(o.apiBase, target.url);
  if (!address) return { kind: "error", message: OPEN_FAILED };
  try {
    const headers: Record<string, string> = o.token ? { Authorization: `Bearer ${o.token}` } : {};
    const res = await o.fetch(address, { headers });
    if (!res.ok) return { kind: "error", message: OPEN_FAILED };
    if (kind === "text") return { kind, preview: textPreview(await res.text()) };
    if (kind === "table") return { kind, preview: tablePreview(await res.text()) };
    return { kind, blob: new Blob([await res.arrayBuffer()], { type: blobType(kind, target.fileName) }) };
  } catch {
    return { kind: "error", message: OPEN_FAILED };
  }
}
