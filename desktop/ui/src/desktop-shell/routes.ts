// The workspace's routes: which desktop screen a path shows, and the table of
// business pages built from the page modules' source paths.

export interface RouteEntry<M> {
  path: string; // e.g. "/light/people/[employeeId]"
  segments: readonly string[];
  load: () => Promise<M>;
  dynamic: number; // segments in square brackets
}

export type RouteParams = Record<string, string>;

export interface RouteMatch<M> {
  route: RouteEntry<M>;
  params: RouteParams;
}

const APP_DIR = "/src/app/";

// The route of a page module's source path ("…/src/app/light/(x)/bills/page.tsx"
// → "/light/bills"), or null when the file is not a page under an app folder.
export function routePathFromSource(source: string): string | null {
  const at = source.indexOf(APP_DIR);
  if (at < 0) return null;
  const parts = source.slice(at + APP_DIR.length).split("/");
  const file = parts.pop() ?? "";
  if (file !== "page" && !file.startsWith("page.")) return null;
  const kept = parts.filter((s) => s !== "" && !(s.startsWith("(") && s.endsWith(")")));
  return "/" + kept.join("/");
}

function isBracketed(segment: string): boolean {
  return segment.startsWith("[") && segment.endsWith("]");
}

function splitPath(path: string): string[] {
  const trimmed = path.endsWith("/") ? path.slice(0, -1) : path;
  const body = trimmed.startsWith("/") ? trimmed.slice(1) : trimmed;
  return body === "" ? [] : body.split("/");
}

// The page table in matching order: fewer bracketed segments first, then more
// segments first; otherwise the modules' own order. Files that are not pages
// are left out.
export function buildRouteTable<M>(modules: Record<string, () => Promise<M>>): RouteEntry<M>[] {
  const table: RouteEntry<M>[] = [];
  for (const [source, load] of Object.entries(modules)) {
    const path = routePathFromSource(source);
    if (path === null) continue;
    const segments = splitPath(path);
    table.push({ path, segments, load, dynamic: segments.filter(isBracketed).length });
  }
  return table.sort((a, b) => a.dynamic - b.dynamic || b.segments.length - a.segments.length);
}

// A malformed escape keeps the segment as written rather than failing the match.
function decodeSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

function matchOne<M>(route: RouteEntry<M>, parts: readonly string[]): RouteParams | null {
  const params: RouteParams = {};
  for (let i = 0; i < route.segments.length; i++) {
    const seg = route.segments[i] as string;
    const part = parts[i];
    if (part === undefined) return null;
    if (isBracketed(seg)) {
      const name = seg.slice(1, -1);
      if (name.startsWith("...")) {
        params[name.slice(3)] = parts.slice(i).map(decodeSegment).join("/");
        return params;
      }
      params[name] = decodeSegment(part);
    } else if (seg !== part) {
      return null;
    }
  }
  return parts.length === route.segments.length ? params : null;
}

// The first route of the table that matches a pathname (no query), with its
// parameters; null when the path is not on the desktop.
export function matchRoute<M>(table: readonly RouteEntry<M>[], pathname: string): RouteMatch<M> | null {
  const parts = splitPath(pathname);
  for (const route of table) {
    const params = matchOne(route, parts);
    if (params) return { route, params };
  }
  return null;
}

// The document the window first loads; it stands for the root.
export const START_DOCUMENT = "/index.html";

// What the signed-in workspace shows for a pathname. "home" is the business
// page "/light" shown while the address stays as it is.
export type WorkspaceScreen = "home" | "till" | "till-receipts" | "device" | "logs" | "page";

export function workspaceScreen(pathname: string): WorkspaceScreen {
  switch (pathname) {
    case "":
    case "/":
    case START_DOCUMENT:
      return "home";
    case "/till":
    case "/till/":
    case "/light/sell":
    case "/light/sell/":
      return "till";
    case "/till/receipts":
      return "till-receipts";
    case "/device":
      return "device";
    case "/logs":
      return "logs";
    default:
      return "page";
  }
}

// In kiosk mode the window starts on the till instead of the home page: the
// address to replace the current one with, or null to leave it.
export function kioskStartPath(pathname: string): string | null {
  return pathname === "/" || pathname === START_DOCUMENT || pathname === "/light" ? "/till" : null;
}
