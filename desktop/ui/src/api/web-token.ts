// The web bearer token, held in memory only: never in local storage, IndexedDB
// or a queued item, so nothing on disk can leak it. The main window sets it from
// the native session at every start; other windows never hold one.

type Listener = (token: string | null) => void;

let current: string | null = null;
const listeners = new Set<Listener>();

export function getWebToken(): string | null {
  return current;
}

export function setWebToken(token: string | null): void {
  const next = token === "" ? null : token;
  if (next === current) return;
  current = next;
  for (const fn of listeners) fn(current);
}

// Calls `fn` after every change; returns the function that stops it.
export function onWebTokenChange(fn: Listener): () => void {
  listeners.add(fn);
  return () => {
    listeners.delete(fn);
  };
}
