// Readers for server answers. A page reads what it draws through these, so an
// answer missing a list or a field (or of another shape altogether) draws an
// empty list or "—" instead of taking the page down.

// What a page shows for a figure the answer did not carry.
export const MISSING = "—";

function isRecord(x: unknown): x is Record<string, unknown> {
  return typeof x === "object" && x !== null && !Array.isArray(x);
}

// For the data hook's `accept`: an answer the page reads as a record is one
// (a list, a text or a number is not kept).
export const isRecordAnswer = (answer: unknown): boolean => isRecord(answer);

// The answer's record, else an empty one (a list, a text, a number or nothing).
export function record<T extends object>(x: T | null | undefined): Partial<T> {
  return isRecord(x) ? x : {};
}

// The list, else an empty one.
export function list<T>(x: readonly T[] | null | undefined): T[] {
  return Array.isArray(x) ? (x as T[]) : [];
}

// The list's records; anything else in it (null, a text, a number) is left out.
// A list of records only comes back as itself, so work kept per answer still finds it.
export function rows<T extends object>(x: readonly T[] | null | undefined): T[] {
  const all = list(x);
  return all.every(isRecord) ? all : (all.filter(isRecord) as T[]);
}

// A text the answer carries; a number is written out; anything else gives `fallback`.
export function text(x: unknown, fallback = ""): string {
  if (typeof x === "string") return x;
  if (typeof x === "number" && Number.isFinite(x)) return String(x);
  return fallback;
}

// A whole number (amounts in minor units, counts), else null.
export function whole(x: unknown): number | null {
  return typeof x === "number" && Number.isSafeInteger(x) ? x : null;
}

// A whole number, else 0: for sums and sorting, never for what is shown.
export function wholeOr0(x: unknown): number {
  return whole(x) ?? 0;
}

// An amount written by `format`, or "—" when the answer has none.
export function shownAmount(x: unknown, format: (minor: number) => string): string {
  const minor = whole(x);
  return minor === null ? MISSING : format(minor);
}

// A count as text, or "—".
export function shownCount(x: unknown): string {
  const n = whole(x);
  return n === null ? MISSING : String(n);
}
