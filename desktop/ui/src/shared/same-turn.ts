// Callers that ask within one task share one call: the screens that all reload
// the catalog on the same session change then fetch and parse it once. A caller
// in a later task starts a fresh call, so nobody gets an answer older than its ask.
export function sharedWithinTurn<T>(run: () => Promise<T>): () => Promise<T> {
  let current: Promise<T> | null = null;
  return () => {
    if (current) return current;
    const started = run();
    current = started;
    setTimeout(() => {
      if (current === started) current = null;
    }, 0);
    return started;
  };
}
