// Sharing the careers page or a role: the share answer as the page reads it,
// the QR file's name, and the poster printed from it (every text escaped; the
// QR goes in as an image, never as markup).
import { escapeHtml } from "@ui/printable/escape";

export interface ShareLinks {
  url: string;
  title: string;
  text: string;
  whatsapp: string;
  facebook: string;
  linkedin: string;
  x: string;
  email: string;
}

export const SHARE = {
  careersLabel: "Your careers page",
  roleLabel: "This role's link",
  copy: "Copy",
  copied: "Copied ✓",
  open: "Open",
  copyMessage: "Copy the message",
  qrHint: "Put the QR code on a notice board, a shop window or a flyer — people scan and apply.",
  downloadQr: "Download QR",
  poster: "Print a poster",
  posterTag: "We are hiring",
  posterScan: "Scan to see the job and apply on your phone",
  posterWaiting: "Preparing the poster…",
  loading: "Loading…",
  failed: "That did not work.",
} as const;

// How long "Copied ✓" stays.
export const COPIED_MS = 1_800;

export const SHARE_LINKS = [
  ["whatsapp", "WhatsApp"],
  ["facebook", "Facebook"],
  ["linkedin", "LinkedIn"],
  ["x", "X"],
  ["email", "Email"],
] as const;

export function readShare(answer: unknown): ShareLinks | null {
  const a = (answer ?? null) as Partial<ShareLinks> | null;
  if (!a || typeof a.url !== "string") return null;
  const s = (v: unknown) => (typeof v === "string" ? v : "");
  return { url: a.url, title: s(a.title), text: s(a.text), whatsapp: s(a.whatsapp), facebook: s(a.facebook), linkedin: s(a.linkedin), x: s(a.x), email: s(a.email) };
}

// Only web and mail links are followed; anything else the server sent is dropped.
export const safeLink = (href: string) => (/^(https?:|mailto:)/i.test(href) ? href : null);

// "{title}-qr.svg": the title lower-cased, each run of other characters than letters, digits and "_" made "-".
export const qrFileName = (title: string) => `${title.toLowerCase().replace(/[^\p{L}\p{N}_]+/gu, "-")}-qr.svg`;

export const sharePaths = (roleId: string | null) =>
  roleId
    ? { share: `/hr/roles/${encodeURIComponent(roleId)}/share`, qr: `/hr/roles/${encodeURIComponent(roleId)}/qr.svg` }
    : { share: "/hr/careers/share", qr: "/hr/careers/qr.svg" };

export const POSTER_WINDOW = { width: 800, height: 1000 };
// the poster page prints itself this long after it has loaded
export const POSTER_PRINT_AFTER_MS = 400;

// The poster: the tag, the title, the line, the QR as an image and the link.
export function posterHtml(s: ShareLinks, qrDataUrl: string): string {
  const e = escapeHtml;
  return (
    `<!doctype html><html><head><meta charset="utf-8"><title>${e(s.title)}</title>` +
    "<style>body{font-family:sans-serif;text-align:center;padding:48px}.tag{font-size:20px;letter-spacing:.1em;text-transform:uppercase;color:#1b6d64}h1{font-size:40px;margin:12px 0 24px}img{width:320px;height:320px}p{font-size:18px}</style></head>" +
    `<body><div class="tag">${e(SHARE.posterTag)}</div><h1>${e(s.title)}</h1><p>${e(SHARE.posterScan)}</p>` +
    `<img alt="QR code" src="${e(qrDataUrl)}"><p>${e(s.url)}</p></body></html>`
  );
}
