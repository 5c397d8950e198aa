// Hand-offs: a menu elsewhere asks a page to open a record or a form. The
// request is stored for 15 s under "vek.light.intent" and announced with
// "vek:light-intent"; the page clears it once used.

export const HAND_OFF_KEY = "vek.light.intent";
export const HAND_OFF_EVENT = "vek:light-intent";
export const HAND_OFF_MS = 15_000;
export const HAND_OFF_QUERY_KEYS = ["edit", "open", "new", "record", "transfer", "customer", "supplier"] as const;

interface StoredHandOff {
  href: string;
  at: number;
}

function storage(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

export function raiseHandOff(href: string, now: number = Date.now()): void {
  try {
    storage()?.setItem(HAND_OFF_KEY, JSON.stringify({ href, at: now } satisfies StoredHandOff));
  } catch {
    // storage full or refused: the event still goes out
  }
  setTimeout(() => window.dispatchEvent(new Event(HAND_OFF_EVENT)), 0);
}

function pathAndQuery(href: string): { path: string; query: URLSearchParams } {
  const at = href.indexOf("?");
  const path = at < 0 ? href : href.slice(0, at);
  return { path: path.split("#")[0] ?? path, query: new URLSearchParams(at < 0 ? "" : href.slice(at + 1).split("#")[0]) };
}

// The pending hand-off's query for the current address, or null. `keys` are
// the entry keys the page reads from its address, beyond the common ones.
export function readHandOff(
  stored: string | null,
  pathname: string,
  search: string,
  now: number,
  keys: readonly string[] = [],
): URLSearchParams | null {
  if (stored) {
    try {
      const rec = JSON.parse(stored) as Partial<StoredHandOff>;
      if (typeof rec.href === "string" && typeof rec.at === "number" && now - rec.at < HAND_OFF_MS) {
        const { path, query } = pathAndQuery(rec.href);
        if (path === pathname) return query;
      }
    } catch {
      // unreadable record: fall through to the address
    }
  }
  const query = new URLSearchParams(search);
  return [...HAND_OFF_QUERY_KEYS, ...keys].some((k) => query.has(k)) ? query : null;
}

export function currentHandOff(keys: readonly string[] = []): URLSearchParams | null {
  let stored: string | null = null;
  try {
    stored = storage()?.getItem(HAND_OFF_KEY) ?? null;
  } catch {
    stored = null;
  }
  return readHandOff(stored, window.location.pathname, window.location.search, Date.now(), keys);
}

// Removes the stored record and the hand-off keys from the address.
export function clearHandOff(keys: readonly string[] = []): void {
  try {
    storage()?.removeItem(HAND_OFF_KEY);
  } catch {
    // nothing stored
  }
  const url = new URL(window.location.href);
  let had = false;
  for (const k of [...HAND_OFF_QUERY_KEYS, ...keys]) {
    if (url.searchParams.has(k)) {
      url.searchParams.delete(k);
      had = true;
    }
  }
  if (had) window.history.replaceState(window.history.state, "", url.pathname + url.search + url.hash);
}
