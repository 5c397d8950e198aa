// The rules of downloads and pop-up windows that need no page to decide.

// File extension for a media type; the first row that matches wins.
const EXTENSIONS: [string[], string][] = [
  [["pdf"], "pdf"],
  [["csv"], "csv"],
  [["spreadsheetml", "xlsx"], "xlsx"],
  [["excel", "xls"], "xls"],
  [["json"], "json"],
  [["png"], "png"],
  [["jpeg", "jpg"], "jpg"],
  [["svg"], "svg"],
  [["html"], "html"],
  [["plain"], "txt"],
];

export function extensionForType(mediaType: string): string {
  const t = mediaType.toLowerCase();
  for (const [needles, ext] of EXTENSIONS) if (needles.some((n) => t.includes(n))) return ext;
  return "bin";
}

// The suggested name trimmed, else "document-YYYY-MM-DD.ext" in UTC. The name
// comes from a page or a server (an applicant's file, say), so only its last
// path segment is kept, without control characters or leading dots: it can
// neither point the save dialog at another folder nor name a hidden file.
export function downloadName(suggested: string | null | undefined, ext: string, now: Date = new Date()): string {
  const segments = (suggested ?? "").split(/[/\\]/);
  const name = (segments[segments.length - 1] ?? "").replace(/[\u0000-\u001f\u007f]/g, "").trim().replace(/^\.+/, "").trim();
  if (name) return name;
  return `document-${now.toISOString().slice(0, 10)}.${ext}`;
}

const SYSTEM_SCHEMES = /^(mailto|tel|sms|whatsapp):/i;
const OPENABLE = /^(https?|mailto|tel|sms|whatsapp):/i;

// An address the system should open rather than the window.
export function isOutsideAddress(address: string, pageOrigin: string): boolean {
  if (!address) return false;
  if (SYSTEM_SCHEMES.test(address)) return true;
  if (/^https?:/i.test(address)) {
    try {
      return new URL(address).origin !== pageOrigin;
    } catch {
      return true;
    }
  }
  return false;
}

// Addresses a failed download hands to the system instead.
export function isOpenableAddress(address: string): boolean {
  return OPENABLE.test(address);
}

// The number after "width=" / "height=" in window features, or null.
export function featureNumber(features: string | undefined, name: "width" | "height"): number | null {
  const m = new RegExp(`${name}\\s*=\\s*(\\d+)`, "i").exec(features ?? "");
  return m ? Number.parseInt(m[1]!, 10) : null;
}

export interface PreparedHtml {
  html: string;
  scriptPrinted: boolean;
  preparing: boolean;
}

const SCRIPT = /<script\b[^>]*>([\s\S]*?)<\/script\s*>/gi;
// A script element never closed runs to the end of the document.
const OPEN_SCRIPT = /<script\b[^>]*>[\s\S]*$/i;
const PRINT_CALL = /\.print\s*\(/;
const ROOTED_IMG = /(<img\b[^>]*?\ssrc\s*=\s*)(["'])(\/[^"']*)\2/gi;

// The preview gets the page without its scripts (they never run there), with
// images made absolute on the site, and is marked preparing while it is still a
// short placeholder.
export function prepareHtml(html: string, site: string): PreparedHtml {
  let scriptPrinted = false;
  // Until nothing changes: removing one script must not join the text around
  // it into another ("<scr<script></script>ipt>").
  let out = html;
  for (let before = ""; before !== out; ) {
    before = out;
    out = out.replace(SCRIPT, (_all, body: string) => {
      if (PRINT_CALL.test(body)) scriptPrinted = true;
      return "";
    });
    out = out.replace(OPEN_SCRIPT, (rest) => {
      if (PRINT_CALL.test(rest)) scriptPrinted = true;
      return "";
    });
  }
  out = out.replace(ROOTED_IMG, (_all, head: string, quote: string, path: string) => `${head}${quote}${site}${path}${quote}`);
  const lower = out.toLowerCase();
  const preparing = !lower.includes("<style") && !lower.includes("<table") && out.length < 400;
  return { html: out, scriptPrinted, preparing };
}
