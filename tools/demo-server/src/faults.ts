// Scripted faults for tests: a route can be made to drop the connection, answer
// late, or refuse with any status and body, before its handler runs.
import type { Json } from "./http.js";

export type Fault =
  // The connection is closed without an answer.
  | { kind: "down" }
  // The real answer comes after `ms` milliseconds.
  | { kind: "slow"; ms: number }
  // A JSON refusal whose `detail` is given as is (any JSON, or absent).
  | { kind: "status"; status: number; detail?: Json }
  // Any status with a raw body, e.g. an HTML error page from a proxy.
  | { kind: "raw"; status: number; body: string; contentType?: string };

interface Entry {
  fault: Fault;
  // How many more requests it applies to; null = until cleared.
  remaining: number | null;
}

// Keys are "METHOD /path" with the route's pattern ("POST /pos/shifts/:id/close")
// or a concrete path ("GET /products"); a key without a method applies to every method.
export class Faults {
  private readonly entries = new Map<string, Entry>();

  set(key: string, fault: Fault, times: number | null = null): void {
    this.entries.set(normalise(key), { fault, remaining: times });
  }

  clear(key?: string): void {
    if (key === undefined) this.entries.clear();
    else this.entries.delete(normalise(key));
  }

  // The fault for one request, counted as used.
  take(method: string, pattern: string | null, path: string): Fault | null {
    const keys = [`${method} ${path}`, path];
    if (pattern !== null) keys.unshift(`${method} ${pattern}`, pattern);
    for (const key of keys) {
      const entry = this.entries.get(key);
      if (!entry) continue;
      if (entry.remaining !== null) {
        entry.remaining -= 1;
        if (entry.remaining <= 0) this.entries.delete(key);
      }
      return entry.fault;
    }
    return null;
  }
}

function normalise(key: string): string {
  const m = /^([A-Za-z]+)\s+(\/.*)$/.exec(key.trim());
  return m ? `${m[1]!.toUpperCase()} ${m[2]}` : key.trim();
}
