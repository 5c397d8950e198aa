// A file name a server suggested, made safe to file the way the desktop's
// filing does: only the last path part, no characters a folder cannot hold,
// no leading dots or dashes, a short plain extension; "../../x.csv" is "x.csv".
const SEGMENT_CHARS = 80;
const EXT_CHARS = 10;
const RESERVED = /^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$/i;

function isUnsafe(c: string): boolean {
  const code = c.codePointAt(0) ?? 0;
  return code < 0x20 || (code >= 0x7f && code <= 0x9f) || '"*/:<>?\\|'.includes(c);
}

function safeSegment(text: string): string {
  let out = "";
  let gap = false;
  for (const ch of text) {
    const c = isUnsafe(ch) ? "-" : ch;
    if (/\s/u.test(c)) {
      gap = true;
      continue;
    }
    if (gap && out !== "") out += " ";
    gap = false;
    out += c;
  }
  out = out.replace(/^[ .-]+/, "").replace(/[ .-]+$/, "");
  let chars = Array.from(out);
  if (chars.length > SEGMENT_CHARS) chars = chars.slice(0, SEGMENT_CHARS);
  out = chars.join("").replace(/[. ]+$/, "");
  if (out !== "" && RESERVED.test(out.split(".")[0]!.trim())) return `_${out}`;
  return out;
}

export function safeFileName(name: string, fallback: string, defaultExt: string): string {
  const base = name.slice(Math.max(name.lastIndexOf("/"), name.lastIndexOf("\\")) + 1).trim();
  let ext = defaultExt.replace(/^\.+/, "").replace(/[^A-Za-z0-9]/g, "").slice(0, EXT_CHARS).toLowerCase() || "html";
  let stem = base;
  const dot = base.lastIndexOf(".");
  if (dot > 0) {
    const own = base.slice(dot + 1);
    if (own.length > 0 && own.length <= EXT_CHARS && /^[A-Za-z0-9]+$/.test(own)) {
      stem = base.slice(0, dot);
      ext = own.toLowerCase();
    }
  }
  return `${safeSegment(stem) || safeSegment(fallback) || "document"}.${ext}`;
}
