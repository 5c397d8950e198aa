// What a click on a link does inside the desktop window, and the mapping of the
// web edition's short paths ("/invoices", "/home") to desktop pages.

import { oldPathMapping } from "../shared/server-paths";

export { oldPathMapping };

export interface LinkClick {
  href: string; // the anchor's resolved address
  page: string; // the window's own address
  target: string; // the anchor's target attribute, "" when absent
}

export type LinkAction =
  // Not ours to handle: the webview's own handling (downloads, unknown schemes).
  | { kind: "leave" }
  // Handed to the operating system (mail, phone, other sites).
  | { kind: "system"; url: string }
  // The web site at this path and query, in the browser.
  | { kind: "browser"; path: string }
  // Navigate the window (through the router's rewrite).
  | { kind: "navigate"; to: string };

const SYSTEM_SCHEMES = new Set(["mailto:", "tel:", "sms:", "whatsapp:"]);
const DOWNLOAD_SCHEMES = new Set(["blob:", "data:"]);

// Compared by scheme and host rather than `URL.origin`, which is "null" for the
// app's own custom scheme in some engines.
function sameOrigin(url: URL, page: string): boolean {
  try {
    const own = new URL(page);
    return url.protocol === own.protocol && url.host === own.host;
  } catch {
    return false;
  }
}

// Decides a plain left click on an anchor with an href and no download attribute.
export function linkClickAction(click: LinkClick): LinkAction {
  let url: URL;
  try {
    url = new URL(click.href);
  } catch {
    return { kind: "leave" };
  }
  if (SYSTEM_SCHEMES.has(url.protocol)) return { kind: "system", url: click.href };
  if (DOWNLOAD_SCHEMES.has(url.protocol)) return { kind: "leave" };
  if (!sameOrigin(url, click.page)) {
    // Only web addresses go to the system opener; a javascript: or file: link
    // is never handed to it.
    return url.protocol === "http:" || url.protocol === "https:" ? { kind: "system", url: click.href } : { kind: "leave" };
  }
  if (click.target !== "" && click.target !== "_self") return { kind: "browser", path: url.pathname + url.search };
  const mapped = oldPathMapping(url.pathname, url.search);
  return { kind: "navigate", to: mapped ?? url.pathname + url.search + url.hash };
}

export interface ClickLike {
  button: number;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  defaultPrevented: boolean;
}

// Only a left click without modifier keys that nothing else handled is ours.
export function isPlainLeftClick(e: ClickLike): boolean {
  return e.button === 0 && !e.ctrlKey && !e.metaKey && !e.shiftKey && !e.altKey && !e.defaultPrevented;
}
