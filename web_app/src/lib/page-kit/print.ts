// Printing from the pages. Server-supplied HTML is never written into the
// print window itself: it goes in a frame without scripts or an origin, inside
// a document of our own; lists print from the escaping table builder.
import { escapeHtml } from "@ui/printable/escape";

export function sandboxedPrintHtml(serverHtml: string, title: string): string {
  return (
    `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>` +
    "<style>html,body{margin:0;height:100%}iframe{display:block;border:0;width:100%;min-height:100vh}</style></head>" +
    `<body><iframe sandbox="" title="${escapeHtml(title)}" srcdoc="${escapeHtml(serverHtml)}"></iframe></body></html>`
  );
}

export interface PrintColumn<T> {
  label: string;
  value: (row: T) => string;
  // figures line up on the right
  numeric?: boolean;
}

// A plain printable table ("Print list"): every text escaped.
export function printableTable<T>(title: string, subtitle: string | null, columns: readonly PrintColumn<T>[], rows: readonly T[]): string {
  const cell = (tag: "th" | "td", c: PrintColumn<T>, text: string) => `<${tag}${c.numeric ? ' class="n"' : ""}>${escapeHtml(text)}</${tag}>`;
  const head = columns.map((c) => cell("th", c, c.label)).join("");
  const body = rows.map((r) => `<tr>${columns.map((c) => cell("td", c, c.value(r))).join("")}</tr>`).join("");
  return (
    `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(title)}</title><style>` +
    "body{font:12px/1.4 system-ui,sans-serif;margin:16mm}h1{font-size:18px;margin:0 0 4px}p{margin:0 0 12px;color:#555}" +
    "table{border-collapse:collapse;width:100%}th,td{border-bottom:1px solid #ddd;padding:4px 6px;text-align:left}" +
    "th{font-weight:600}.n{text-align:right;font-variant-numeric:tabular-nums}" +
    `</style></head><body><h1>${escapeHtml(title)}</h1>${subtitle ? `<p>${escapeHtml(subtitle)}</p>` : ""}` +
    `<table><thead><tr>${head}</tr></thead><tbody>${body}</tbody></table></body></html>`
  );
}
