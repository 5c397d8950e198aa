// The assistant's light markup, read into blocks the panel renders as React
// elements (never as HTML).

export type Inline =
  | { kind: "text"; text: string }
  | { kind: "bold"; text: string }
  | { kind: "link"; label: string; href: string };

export type Block =
  | { kind: "paragraph"; inlines: Inline[] }
  | { kind: "heading"; inlines: Inline[] }
  | { kind: "list"; ordered: boolean; items: Inline[][] };

const BULLET = /^\s*[-*•] (.*)$/;
const NUMBERED = /^\s*\d+[.)] (.*)$/;
const HEADING = /^\s*#{1,4} (.*)$/;
const INLINE = /\*\*(.+?)\*\*|\[([^\]\n]+)\]\(([^)\s]+)\)/g;

// A path inside the application: "/x", never "//host" or "/\host", which a
// browser reads as another site.
export function isAppPath(href: string): boolean {
  return href.startsWith("/") && !href.startsWith("//") && !href.startsWith("/\\");
}

export function parseInline(line: string): Inline[] {
  const out: Inline[] = [];
  let text = "";
  let last = 0;
  const flush = () => {
    if (text !== "") out.push({ kind: "text", text });
    text = "";
  };
  for (const m of line.matchAll(INLINE)) {
    const at = m.index ?? 0;
    text += line.slice(last, at);
    last = at + m[0].length;
    if (m[1] !== undefined) {
      flush();
      out.push({ kind: "bold", text: m[1] });
    } else if (m[2] !== undefined && m[3] !== undefined && isAppPath(m[3])) {
      flush();
      out.push({ kind: "link", label: m[2], href: m[3] });
    } else {
      text += m[0];
    }
  }
  text += line.slice(last);
  flush();
  return out;
}

export function parseLightMarkup(source: string): Block[] {
  const blocks: Block[] = [];
  for (const line of source.split(/\r?\n/)) {
    if (line.trim() === "") continue;
    const bullet = BULLET.exec(line);
    const numbered = bullet ? null : NUMBERED.exec(line);
    const item = bullet ?? numbered;
    if (item) {
      const ordered = numbered !== null;
      const prev = blocks.at(-1);
      const content = parseInline(item[1] ?? "");
      if (prev?.kind === "list" && prev.ordered === ordered) prev.items.push(content);
      else blocks.push({ kind: "list", ordered, items: [content] });
      continue;
    }
    const heading = HEADING.exec(line);
    if (heading) blocks.push({ kind: "heading", inlines: parseInline(heading[1] ?? "") });
    else blocks.push({ kind: "paragraph", inlines: parseInline(line) });
  }
  return blocks;
}
