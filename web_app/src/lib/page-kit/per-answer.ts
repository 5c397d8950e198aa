// Work a page does on a kept answer (sorting, indexing a long list), done once
// per answer and argument rather than once per visit: opening the page again
// on the same kept copy finds the order it worked out before. The kept copy is
// shared and never changed in place (a change is a new answer), so the answer's
// identity is its version; an answer dropped from the cache takes its results
// with it. Results are shared between visits: callers treat them as read-only.
export function perAnswer<A extends object, K, R>(work: (answer: A, arg: K) => R, argKey: (arg: K) => string): (answer: A, arg: K) => R {
  const done = new WeakMap<A, Map<string, R>>();
  return (answer, arg) => {
    // an answer of another shape (a text, a number) is worked on but not remembered
    if (typeof answer !== "object" || answer === null) return work(answer, arg);
    let byArg = done.get(answer);
    if (!byArg) {
      byArg = new Map();
      done.set(answer, byArg);
    }
    const key = argKey(arg);
    const hit = byArg.get(key);
    if (hit !== undefined || byArg.has(key)) return hit as R;
    const result = work(answer, arg);
    byArg.set(key, result);
    return result;
  };
}
