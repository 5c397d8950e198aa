// The printable A4 document of the business pages (invoices, bills,
// statements, reports): one standalone HTML document, every field escaped,
// attributes included.
import { escapeHtml as e } from "./escape";

export type Cell = string | number | null | undefined;

export interface DocColumn {
  label: string;
  align?: "right" | "left" | null;
}

export interface DocTable {
  label: string;
  columns: DocColumn[];
  rows: Cell[][];
  total?: Cell[] | null;
  note?: string | null;
}

export interface PrintableDocument {
  title: string;
  heading: string;
  number?: string | null;
  facts?: { label: string; value: Cell }[];
  banner?: { tone: "warn" | "muted"; text: string } | null;
  parties?: { label: string; lines: (string | null | undefined)[] }[];
  columns?: DocColumn[];
  rows?: Cell[][];
  tables?: DocTable[];
  totals?: { label: string; value: Cell; strong?: boolean }[];
  sections?: { label: string; body: string | null | undefined }[];
  signatures?: string[];
  footer?: string | null;
  business: { name: string; phone?: string | null; vat_number?: string | null; branding?: { logo_url?: string | null } | null };
}

export const DOCUMENT_WINDOW = { width: 900, height: 1000 } as const;

const STYLE = `@page{size:A4;margin:16mm}
body{max-width:820px;margin:0 auto;font:12px/1.5 system-ui,-apple-system,"Segoe UI",sans-serif;color:#17211f}
.head{display:flex;justify-content:space-between;gap:16px;border-bottom:2px solid #17211f;padding-bottom:10px;margin-bottom:14px}
.logo{max-height:56px;max-width:200px;display:block;margin-bottom:4px}
.biz-name{font-weight:700}.right{text-align:right}.heading{font-size:24px;font-weight:700}
.banner{padding:8px 10px;border-radius:6px;margin:0 0 12px}
.banner.warn{background:#fdf3dc;border:1px solid #e0b252;color:#7a5410}
.banner.muted{background:#eef0ef;border:1px solid #c9cfcd;color:#4b5654}
.parties{display:grid;grid-template-columns:repeat(auto-fit,minmax(220px,1fr));gap:12px;margin-bottom:14px}
.plabel{font-size:10px;text-transform:uppercase;letter-spacing:.06em;color:#5b6b67}.pfirst{font-weight:700}
.scroll{overflow-x:auto}table{width:100%;border-collapse:collapse}
th,td{padding:5px 6px;text-align:left;vertical-align:top}th{border-bottom:1px solid #17211f}
th.r,td.r{text-align:right}tbody tr:nth-child(even){background:#f4f6f5}tfoot td{border-top:1px solid #17211f;font-weight:700}
@media (max-width:480px){.scroll table{min-width:480px}}
.totals{width:300px;margin:12px 0 0 auto}.totals .strong td{font-weight:700;border-top:1px solid #17211f}
h2{font-size:14px;margin:18px 0 6px}.note{color:#5b6b67;margin-top:4px}.body{white-space:pre-wrap}
.signs{display:grid;grid-template-columns:repeat(auto-fit,minmax(200px,1fr));gap:24px;margin-top:36px}
.sign{border-top:1px solid #17211f;padding-top:4px}.footer{margin-top:24px;color:#5b6b67}`;

function cell(value: Cell): string {
  return value === null || value === undefined ? "" : String(value);
}

function blank(value: string | null | undefined): boolean {
  return (value ?? "").trim() === "";
}

function alignClass(column: DocColumn | undefined): string {
  return column?.align === "right" ? ' class="r"' : "";
}

function table(columns: DocColumn[], rows: Cell[][], total?: Cell[] | null): string {
  const head = columns.map((c) => `<th${alignClass(c)}>${e(c.label)}</th>`).join("");
  const body =
    rows.length === 0
      ? `<tr><td colspan="${columns.length}">Nothing in this period.</td></tr>`
      : rows.map((r) => `<tr>${r.map((v, i) => `<td${alignClass(columns[i])}>${e(cell(v))}</td>`).join("")}</tr>`).join("");
  const foot = total ? `<tfoot><tr>${total.map((v, i) => `<td${alignClass(columns[i])}>${e(cell(v))}</td>`).join("")}</tr></tfoot>` : "";
  return `<div class="scroll"><table><thead><tr>${head}</tr></thead><tbody>${body}</tbody>${foot}</table></div>`;
}

export function buildDocumentHtml(doc: PrintableDocument): string {
  const out: string[] = [];
  const biz = doc.business;
  const logo = biz.branding?.logo_url;

  out.push('<div class="head"><div>');
  if (logo) out.push(`<img class="logo" src="${e(logo)}" alt="">`);
  out.push(`<div class="biz-name">${e(biz.name)}</div>`);
  if (biz.phone) out.push(`<div>${e(biz.phone)}</div>`);
  if (biz.vat_number) out.push(`<div>VAT / TIN ${e(biz.vat_number)}</div>`);
  out.push(`</div><div class="right"><div class="heading">${e(doc.heading)}</div>`);
  if (doc.number) out.push(`<div>${e(doc.number)}</div>`);
  for (const fact of doc.facts ?? []) out.push(`<div>${e(fact.label)} ${e(cell(fact.value))}</div>`);
  out.push("</div></div>");

  if (doc.banner) out.push(`<div class="banner ${doc.banner.tone === "warn" ? "warn" : "muted"}">${e(doc.banner.text)}</div>`);

  const parties = doc.parties ?? [];
  if (parties.length > 0) {
    out.push('<div class="parties">');
    for (const party of parties) {
      const lines = party.lines.filter((l): l is string => !blank(l));
      out.push(`<div><div class="plabel">${e(party.label)}</div>`);
      lines.forEach((l, i) => out.push(`<div${i === 0 ? ' class="pfirst"' : ""}>${e(l)}</div>`));
      out.push("</div>");
    }
    out.push("</div>");
  }

  if (doc.columns && doc.columns.length > 0) out.push(table(doc.columns, doc.rows ?? []));

  for (const t of doc.tables ?? []) {
    out.push(`<section><h2>${e(t.label)}</h2>${table(t.columns, t.rows, t.total)}`);
    if (t.note) out.push(`<div class="note">${e(t.note)}</div>`);
    out.push("</section>");
  }

  const totals = doc.totals ?? [];
  if (totals.length > 0) {
    out.push('<table class="totals">');
    for (const t of totals) {
      out.push(`<tr${t.strong ? ' class="strong"' : ""}><td>${e(t.label)}</td><td class="r">${e(cell(t.value))}</td></tr>`);
    }
    out.push("</table>");
  }

  for (const s of doc.sections ?? []) {
    if (blank(s.body)) continue;
    out.push(`<section><h2>${e(s.label)}</h2><div class="body">${e(s.body)}</div></section>`);
  }

  const signatures = doc.signatures ?? [];
  if (signatures.length > 0) out.push(`<div class="signs">${signatures.map((s) => `<div class="sign">${e(s)}</div>`).join("")}</div>`);
  if (doc.footer) out.push(`<div class="footer">${e(doc.footer)}</div>`);

  return (
    `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>${e(doc.title)}</title>` +
    `<style>${STYLE}</style></head><body>${out.join("")}</body></html>`
  );
}
