// Where the window goes when something navigates to a same-origin path: the
// desktop keeps its own screens and the business pages, and hands every other
// path to the web site in the browser.

export interface TargetParts {
  path: string;
  query: string; // "" or "?…"
  hash: string; // "" or "#…"
}

// Splits "/a/b?x=1#top" into its path, query and fragment.
export function splitTarget(target: string): TargetParts {
  const hashAt = target.indexOf("#");
  const beforeHash = hashAt < 0 ? target : target.slice(0, hashAt);
  const hash = hashAt < 0 ? "" : target.slice(hashAt);
  const queryAt = beforeHash.indexOf("?");
  if (queryAt < 0) return { path: beforeHash, query: "", hash };
  return { path: beforeHash.slice(0, queryAt), query: beforeHash.slice(queryAt), hash };
}

// True for `root` itself and anything below it ("/light", "/light/money"), not
// for a longer name that merely starts the same way ("/lightbox").
export function isUnder(path: string, root: string): boolean {
  return path === root || path.startsWith(root + "/");
}

export type Rewrite =
  | { kind: "navigate"; to: string }
  // The window stays; the web site opens at this path and query.
  | { kind: "browser"; path: string };

// "/index.html" is the document the window starts on.
const TO_HOME = new Set(["", "/", "/index.html", "/login", "/signup", "/register"]);

export function rewriteRoute(target: string): Rewrite {
  const { path, query, hash } = splitTarget(target);
  if (path === "/light/sell" || path === "/light/sell/") return { kind: "navigate", to: "/till" + query };
  if (TO_HOME.has(path)) return { kind: "navigate", to: "/light" };
  if (isUnder(path, "/light") || isUnder(path, "/till") || path === "/device" || path === "/logs") {
    return { kind: "navigate", to: path + query + hash };
  }
  return { kind: "browser", path: path + query };
}
