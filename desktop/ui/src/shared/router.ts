// The window's client-side router: history entries, route listeners, and the
// rewrite the desktop frame installs to decide where a path really goes.

export interface NavigateOptions {
  replace?: boolean;
  // false keeps the scroll position (no "vek:navigated").
  scroll?: boolean;
}

// Gives the address to go to for a same-origin target ("/path?query#hash"), or
// null when the target is dealt with elsewhere and the window stays.
export type RouteRewrite = (target: string) => string | null;

type Listener = () => void;

const listeners = new Set<Listener>();
let rewrite: RouteRewrite | null = null;
let listeningToHistory = false;

function notify(): void {
  for (const fn of [...listeners]) fn();
}

// Calls `fn` after every change of address, the browser's back and forward included.
export function subscribeRoute(fn: Listener): () => void {
  if (!listeningToHistory) {
    listeningToHistory = true;
    window.addEventListener("popstate", notify);
  }
  listeners.add(fn);
  return () => {
    listeners.delete(fn);
  };
}

// Installs the frame's rewrite; the returned function removes it again.
export function setRouteRewrite(fn: RouteRewrite | null): () => void {
  rewrite = fn;
  return () => {
    if (rewrite === fn) rewrite = null;
  };
}

export function currentAddress(): string {
  const l = window.location;
  return l.pathname + l.search + l.hash;
}

export function navigate(path: string, options: NavigateOptions = {}): void {
  let url: URL;
  try {
    url = new URL(path, window.location.href);
  } catch {
    return;
  }
  if (url.origin !== window.location.origin) {
    window.open(url.href, "_blank", "noopener");
    return;
  }
  const target = url.pathname + url.search + url.hash;
  const next = rewrite ? rewrite(target) : target;
  if (next === null || next === currentAddress()) return;
  if (options.replace) window.history.replaceState(null, "", next);
  else window.history.pushState(null, "", next);
  notify();
  if (options.scroll !== false) window.dispatchEvent(new Event("vek:navigated"));
}

// A replace on the next tick (after the render that asked for it).
export function replaceSoon(path: string): void {
  setTimeout(() => navigate(path, { replace: true }), 0);
}

// Every page reloads its data.
export function refreshPages(): void {
  window.dispatchEvent(new Event("vek:refresh"));
}

export type QueryValue = string | number | boolean | null | undefined | readonly (string | number | boolean)[];

export type Href = string | { pathname: string; query?: Record<string, QueryValue> };

// The address text of a link target.
export function hrefText(href: Href): string {
  if (typeof href === "string") return href;
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(href.query ?? {})) {
    if (value === null || value === undefined) continue;
    if (Array.isArray(value)) for (const v of value) params.append(key, String(v));
    else params.append(key, String(value));
  }
  const query = params.toString();
  return query ? `${href.pathname}?${query}` : href.pathname;
}

export interface LinkClickFacts {
  href: string;
  target: string | null | undefined;
  origin: string;
  button: number;
  modifier: boolean;
  defaultPrevented: boolean;
}

const SYSTEM_LINK = /^(https?|mailto|tel):/i;

// Whether a click on a page link moves this window instead of loading a page.
export function linkNavigatesInWindow(click: LinkClickFacts): boolean {
  if (click.defaultPrevented || click.button !== 0 || click.modifier) return false;
  if (click.target && click.target !== "_self") return false;
  if (SYSTEM_LINK.test(click.href) && !click.href.startsWith(click.origin)) return false;
  return true;
}

function isUnder(path: string, root: string): boolean {
  return path === root || path.startsWith(root + "/");
}

// The people section's own path: without a leading "/light" ("/hr" when nothing is left).
export function peopleBase(path: string): string {
  if (!isUnder(path, "/light")) return path;
  const rest = path.slice("/light".length);
  return rest === "" ? "/hr" : rest;
}

// A people-section target ("/hr/leave") under the section the window is in.
export function peoplePath(currentPath: string, target: string): string {
  const tail = isUnder(target, "/hr") ? target.slice("/hr".length) : target;
  return currentPath.startsWith("/light/") ? `/light/hr${tail}` : `/hr${tail}`;
}
